// Every field and button of every model window says in a tooltip what it
// sets or does, in the window's language: a control added without one, or a
// tooltip that stays in the previous language after a switch, fails here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <memory>

#include "DeviceForm.h"
#include "DevicesTestEnv.h"
#include "ModelWindows.h"
#include "RadioGroup.h"

namespace {

bool IsInputControl(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// The tooltip the user sees on `w`: its own, or for a radio button its
// group's (Qt hands the tooltip event of a button without one to its parent).
QString ShownTip(const QWidget* w) {
  if (!w->toolTip().isEmpty() || !qobject_cast<const QRadioButton*>(w)) return w->toolTip();
  const auto* group = qobject_cast<const TRadioGroup*>(w->parentWidget());
  return group ? group->toolTip() : QString();
}

// Tooltip of every input control of the window by a name that tells the
// control, leaving out the parts of composite controls (a spin box's edit).
std::map<QString, QString> ControlTips(const TDeviceForm& form) {
  std::map<QString, QString> tips;
  for (QWidget* w : form.client->findChildren<QWidget*>()) {
    if (!IsInputControl(w) || IsInputControl(w->parentWidget())) continue;
    QString name = w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); name.isEmpty() && button)
      name = w->parentWidget()->objectName() + "/" + button->text();
    tips[name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name] = ShownTip(w);
  }
  return tips;
}

}  // namespace

TEST(ControlTips, EveryFieldAndButtonOfEveryModelWindowHasOneInEachLanguage) {
  TDevicesTestEnv env;
  for (int row = 0; row < 7; ++row) {
    State().SelectedDevice = row;
    std::unique_ptr<QDialog> window(
        CreateModelWindow(row, env.program->Session, *env.program, nullptr));
    auto* form = qobject_cast<TDeviceForm*>(window.get());
    ASSERT_NE(form, nullptr) << row;
    form->onStartupTick();
    std::map<QString, QString> english;
    for (const int language : {1, 2, 0}) {  // English, French, back to German
      form->onLanguageChosen(language);
      const auto tips = ControlTips(*form);
      EXPECT_GE(tips.size(), 9u) << form->objectName().toStdString();
      for (const auto& [control, tip] : tips) {
        SCOPED_TRACE(form->objectName().toStdString() + " " + control.toStdString() + " language " +
                     std::to_string(language));
        EXPECT_FALSE(tip.trimmed().isEmpty());
        EXPECT_FALSE(tip.contains(QLatin1Char('?'))) << tip.toStdString();  // "?key?"
      }
      if (language == 1) english = tips;  // compared with German below
      if (language != 0) continue;
      for (const auto& [control, tip] : tips) {
        EXPECT_NE(tip, english[control])
            << form->objectName().toStdString() << " " << control.toStdString()
            << " did not follow the language: " << tip.toStdString();
      }
    }
    State().FileModified = false;  // no save prompt when the window goes
    State().DeviceModified = false;
  }
}
