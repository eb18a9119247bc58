#pragma once
// The teach-in window of the KR71100: the device's drag pointer finds the
// smallest and largest input value (or, in manual mode, takes the present
// value as an end point at each "SET"), the window shows the live value and
// the two end points, and "Speichern" makes them the range start and end of
// the device and of the record. Opened modally by the KR71100 window for the
// sensors with codes 5 to 8 and freed afterwards; while shown it owns the
// master's completion handler. The conversation itself is TTeachInSteps.

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "TaggedTimer.h"
#include "TeachInSteps.h"

class IWindowServices;
class QLabel;
class QPushButton;
class TDeviceSession;

class TTeachInForm : public QDialog {
  Q_OBJECT
 public:
  // Colours of the end-point panels: unchanged by the last reading, changed.
  static constexpr QRgb k3DLight = 0xFFE3E3E3;
  static constexpr QRgb kChanged = 0xFF00FF00;

  TTeachInForm(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr);
  ~TTeachInForm() override;

  // --- Components (the design names are their objectNames) ------------------
  QLabel* Label5 = nullptr;        // "TeachIN"
  QLabel* Label1 = nullptr;        // the sensor's name
  QLabel* Panel3 = nullptr;        // live value
  QLabel* Panel1 = nullptr;        // minimum
  QLabel* Panel2 = nullptr;        // maximum
  QLabel* Label2 = nullptr;        // "min"
  QLabel* Label3 = nullptr;        // "max"
  QPushButton* BitBtn1 = nullptr;  // "MAN" / "SET"
  QLabel* Label4 = nullptr;        // "Schleppzeiger" / "Manuelle Endpunkte"
  QPushButton* Button1 = nullptr;  // "Speichern"
  QPushButton* Button2 = nullptr;  // "Abbrechen"
  TTaggedTimer<TTeachTick>* TeachTimer = nullptr;

  // --- Set by the caller before showing ----------------------------------------
  uint8_t ExpectedCodeLo = 2;
  uint8_t ExpectedCodeHi = 0;
  int32_t ExpectedExt = -1;
  QString ModelName = QStringLiteral("kr71100");  // cleared when the window hides
  // The KR71100 window's teach-in button: teach-in only while it is offered.
  QPointer<QWidget> TeachInButton;

  TTeachInSteps Steps;

  // Whether a panel shows the colour of a changed value.
  static bool ShowsChanged(const QLabel* panel);

  // --- Event handlers -------------------------------------------------------
  void FormShow();
  void FormHide();
  void FormCloseQuery();
  void TeachTimerTimer();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();
  void OnTeachInResponse(const uint8_t* frame, uint32_t flags, int length);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ApplyTexts();
  void Apply(const TTeachInAction& action);
  void ApplyTimer();
  void Refuse(TTeachRefusal refusal);
  // Stops polling and waits until the poll under way has finished, at the
  // latest until the tag-103 tick, and then until the master is free.
  void WaitForBus();
  // The leave command, waited for.
  void CancelAction();
  void ColourPanel(QLabel* panel, bool changed);

  bool handlerInstalled_ = false;
  bool checking_ = false;
  bool closing_ = false;
  bool waiting_ = false;
  TDeviceSession& session_;
  IWindowServices& services_;
};
