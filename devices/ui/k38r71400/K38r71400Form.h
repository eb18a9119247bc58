#pragma once
// The window of the temperature transmitter K38R71400: five choices, a start
// and an end temperature from fixed lists and the tag, which together make
// the 20-bit configuration word. The same word is the setting of the device's
// switch banks S1 and S2, so the window shows both banks for setting a
// device by hand, and reads and writes the word over the link. Its data are
// in K38r71400Tables.h; the drawing parts live in K38r71400Views.cpp, the
// report in K38r71400Report.cpp.

#include <QPoint>

#include "DeviceForm.h"
#include "DiagramGeometry.h"
#include "K38r71400Tables.h"
#include "K38r71400Transfer.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class TRadioGroup;

class TK38R71400Form : public TDeviceForm {
  Q_OBJECT
 public:
  TK38R71400Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr);
  ~TK38R71400Form() override;

  // --- Components (design names are their objectNames) ---------------------
  TRadioGroup* sensorGroup = nullptr;
  TRadioGroup* compensationGroup = nullptr;
  QGroupBox* rangeBox = nullptr;
  QLabel* rangeStartLabel = nullptr;  // "Messbereichsanfang"
  QComboBox* rangeStartList = nullptr;
  QLabel* rangeEndLabel = nullptr;  // "Messbereichsende"
  QComboBox* rangeEndList = nullptr;
  QLabel* spanErrorLabel = nullptr;
  QFrame* viewsFrame = nullptr;
  TRadioGroup* outputGroup = nullptr;
  TRadioGroup* characteristicGroup = nullptr;
  TRadioGroup* errorBehaviourGroup = nullptr;
  QLabel* diagramPicture = nullptr;  // 301 x 173
  QLabel* readoutLabel = nullptr;     // readout under the mouse
  QLabel* s1Label = nullptr;         // "S1"
  QLabel* dipS1Picture = nullptr;     // 116 x 40
  QLabel* s2Label = nullptr;         // "S2"
  QLabel* dipS2Picture = nullptr;     // 116 x 40
  QLabel* terminalPicture = nullptr;         // terminal block, 125 x 140
  QLabel* terminalHighlight = nullptr;  // terminal numbers over the block
  QLabel* wiringPicture = nullptr;

  // What the diagram readout needs from the last drawing.
  TDiagramGeometry DiagramGeometry;

  // --- Window operations ----------------------------------------------------
  void ApplyLanguage() override;
  // Shows the switch word when any switch is ON, else the configuration word.
  void ShowRecord() override;
  // Span check, connection picture, diagram, switch pictures.
  void UpdateViews() override;
  TReportPage BuildReportPage() const override;  // K38r71400Report.cpp

  // What the controls hold, and its configuration word.
  TK38Selection Selection() const;
  uint32_t ComputeConfigWord() const;
  // Refills both range lists for the selected sensor, keeping the selected
  // texts where the new lists have them (else the first entry).
  void FillRangeLists();
  // The span check of UpdateViews; true when the range is wide enough.
  bool CheckSpan();

  // --- Drawing (K38r71400Views.cpp) -----------------------------------------
  void UpdateConnectionPicture();
  void UpdateDiagram();
  void UpdateDipPictures();
  void LoadTerminalPictures() override;
  void onTerminalHover(const QPoint& pos) override;
  void onDiagramHover(const QPoint& pos) override;
  void onDiagramLeft() override;

  // --- Event handlers -------------------------------------------------------
  void onSensorChanged();
  // Compensation, start, end, characteristic and error behaviour.
  void onChoiceChanged();
  void onOutputChanged();

 protected:
  void SensorChange() override { onSensorChanged(); }
  void StartupSelect() override;
  void PresetDefaultRange() override;
  // A save that found a switch ON: the popup goes away and the switch
  // message says what to do.
  bool ReportChainStop(int32_t step) override;

 private:
  void CreateControls();
  void SetHelpKeywords();
  // Flags, the word into the record, caption and pictures after a change.
  void StoreWord();
  void ShowSwitchMessage();

};
