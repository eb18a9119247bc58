#pragma once
// The seven windows that live for the whole run, created at start in this
// order: selection, communication settings (owner of the Modbus master),
// progress popup, question dialog, diagnosis, About, report page.
// Each library includes the concrete header of the window it needs.

class TCoreForm;
class TModbusForm;
class TPopupForm;
class TDialogForm;
class TFormDiag;
class TAboutForm;

struct TForms {
  TCoreForm* CoreForm = nullptr;
  TModbusForm* ModbusForm = nullptr;
  TPopupForm* PopupForm = nullptr;
  TDialogForm* DialogForm = nullptr;
  TFormDiag* FormDiag = nullptr;
  TAboutForm* AboutForm = nullptr;
};

TForms& Forms();
