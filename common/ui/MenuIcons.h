#pragma once
// The menu pictures shared by the selection window and the model windows,
// addressed by their place in the program's menu image list:
// open 1, save 2, save as 3, PDF 4, print 5, diagnosis 9, online help 10,
// about 11, website 14, German 17, English 18, load from device 22,
// save to device 23, simulation 24, French 25. Other indices give no icon.
#include <QIcon>
#include <QString>

enum MenuIconIndex : int {
  kIconOpen = 1,
  kIconSave = 2,
  kIconSaveAs = 3,
  kIconPdf = 4,
  kIconPrint = 5,
  kIconDiagnosis = 9,
  kIconHelp = 10,
  kIconAbout = 11,
  kIconWebsite = 14,
  kIconGerman = 17,
  kIconEnglish = 18,
  kIconLoadFromDevice = 22,
  kIconSaveToDevice = 23,
  kIconSimulation = 24,
  kIconFrench = 25,
};

// Picture name of an index ("ICON_OPEN"), empty when the list has none.
QString MenuIconName(int index);
QIcon MenuIcon(int index);
