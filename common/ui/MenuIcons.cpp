/*
 * Turns a menu image number into a picture name, and the name into an icon that is drawn when
 * needed.
 */
#include "MenuIcons.h"

#include "LazyIcon.h"

// These names are the keys handed to LazyBitmapIcon(), so a new index needs its entry both in the
// enum and here.
QString MenuIconName(int index) {
  switch (index) {
    case kIconOpen:
      return QStringLiteral("ICON_OPEN");
    case kIconSave:
      return QStringLiteral("ICON_SAVE");
    case kIconSaveAs:
      return QStringLiteral("ICON_SAVEAS");
    case kIconPdf:
      return QStringLiteral("ICON_PDF");
    case kIconPrint:
      return QStringLiteral("ICON_PRINT");
    case kIconDiagnosis:
      return QStringLiteral("ICON_DIAG");
    case kIconHelp:
      return QStringLiteral("ICON_HELP");
    case kIconAbout:
      return QStringLiteral("ICON_ABOUT");
    case kIconWebsite:
      return QStringLiteral("ICON_WEB");
    case kIconGerman:
      return QStringLiteral("ICON_DE");
    case kIconEnglish:
      return QStringLiteral("ICON_EN");
    case kIconLoadFromDevice:
      return QStringLiteral("ICON_LOADDEV");
    case kIconSaveToDevice:
      return QStringLiteral("ICON_SAVEDEV");
    case kIconSimulation:
      return QStringLiteral("ICON_SIM");
    case kIconFrench:
      return QStringLiteral("ICON_FR");
    // Gaps in the numbering, such as 6 to 8, end here with an empty name.
    default:
      return {};
  }
}

QIcon MenuIcon(int index) {
  const QString name = MenuIconName(index);
  // Returns a null icon before an engine is created for an empty name.
  if (name.isEmpty()) return {};
  return LazyBitmapIcon(name);
}
