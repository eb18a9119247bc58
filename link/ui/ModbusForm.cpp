#include "ModbusForm.h"

#include "Forms.h"

TModbusForm::TModbusForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ModbusForm");
  Forms().ModbusForm = this;
}
