#include "ControlTips.h"

#include <QLineEdit>
#include <QPushButton>

#include "DeviceForm.h"

void SetControlTip(QWidget* widget, ControlTip tip) {
  if (widget) widget->setToolTip(ControlTipText(tip));
}

void ApplyFrameTips(TDeviceForm& form, const QString& language) {
  ControlTipStrings().Translate(language);
  SetControlTip(form.tagEdit, ControlTip::Tag);
  SetControlTip(form.openFileButton, ControlTip::OpenFile);
  SetControlTip(form.saveDatasetButton, ControlTip::SaveDataset);
  SetControlTip(form.loadFromDeviceButton, ControlTip::LoadFromDevice);
  SetControlTip(form.saveInDeviceButton, ControlTip::SaveInDevice);
}
