#pragma once
// The window of the universal transmitter K38R72100: 46 sensors driving
// units, limits and connection choices, free floating-point ranges with a
// minimum span, line resistance and manual cold-junction temperature, eight
// outputs. The drawing parts live in K38r72100Views.cpp, the report in
// K38r72100Report.cpp.

#include <QPoint>
#include <optional>

#include "DeviceForm.h"
#include "DiagramGeometry.h"
#include "K38r72100Tables.h"
#include "K38r72100Transfer.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class TRadioGroup;

class TK38R72100Form : public TDeviceForm {
  Q_OBJECT
 public:
  TK38R72100Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr);
  ~TK38R72100Form() override;

  // --- Components (names as in the form) -------------------------------------
  QLabel* sensorLabel = nullptr;      // "Sensortyp"
  QLabel* connectionLabel = nullptr;  // "Anschluss" / "Kompensation"
  QComboBox* connectionList = nullptr;
  QLabel* rangeLabel = nullptr;  // "Messbereich"
  QDoubleSpinBox* rangeStartEdit = nullptr;
  QLabel* rangeStartUnitLabel = nullptr;  // unit after the start
  QLabel* rangeToLabel = nullptr;         // "bis"
  QDoubleSpinBox* rangeEndEdit = nullptr;
  QLabel* rangeEndUnitLabel = nullptr;    // unit after the end
  QLabel* lineResistanceLabel = nullptr;  // "Leitungswid. 2-Leiter"
  QLineEdit* lineResistanceEdit = nullptr;
  QLabel* lineResistanceUnitLabel = nullptr;  // "Ohm"
  QLabel* coldJunctionLabel = nullptr;        // "Vergleichstemp. man"
  QLineEdit* coldJunctionEdit = nullptr;
  QLabel* coldJunctionUnitLabel = nullptr;  // "°C"
  QLabel* spanErrorLabel = nullptr;
  QLabel* numberErrorLabel = nullptr;   // "Keine Zahl!" beside an edit holding text
  QLabel* terminalPicture = nullptr;    // terminal block, 125 x 140
  QLabel* terminalHighlight = nullptr;  // terminal numbers, exactly over the block
  QLabel* wiringPicture = nullptr;      // wiring picture, 196 x 141
  QFrame* viewsFrame = nullptr;
  TRadioGroup* outputGroup = nullptr;
  TRadioGroup* characteristicGroup = nullptr;
  TRadioGroup* errorBehaviourGroup = nullptr;
  QLabel* diagramPicture = nullptr;  // 301 x 173
  QLabel* readoutLabel = nullptr;    // readout under the mouse

  // What the diagram readout needs from the last drawing.
  TDiagramGeometry DiagramGeometry;

  // --- Window operations ----------------------------------------------------
  void ApplyLanguage() override;
  void ShowRecord() override;
  // Span check, connection picture and extra rows, diagram.
  void UpdateViews() override;
  TReportPage BuildReportPage() const override;  // K38r72100Report.cpp

  // The selected sensor row; row 0 when nothing is selected, so that the
  // table is never indexed outside its rows.
  const TK72Sensor& SelectedSensor() const;
  // The output item shown (0 ... 7).
  int OutputItem() const;
  // Span check and the number check of the two edits; either blocks saving.
  void CheckSpan();
  // The visible edit whose text is no number, or nullptr.
  const QLineEdit* InvalidNumberEdit() const;
  QString InputError() const override;
  // Unit of the range values and prefix of the readout.
  QString RangeUnit() const { return K72RangeUnit(SelectedSensor()); }

  // --- Drawing (K38r72100Views.cpp) ------------------------------------------
  void UpdateConnectionPicture();
  void UpdateDiagram();
  TDiagramInput DiagramInput() const;
  const char* ConnectionPicture() const;
  void LoadTerminalPictures() override;
  void onTerminalHover(const QPoint& pos) override;
  void onDiagramHover(const QPoint& pos) override;
  void onDiagramLeft() override;

  // --- Event handlers -------------------------------------------------------
  void onSensorChanged();
  void onConnectionChanged();
  void onRangeStartChanged();
  void onRangeEndChanged();
  void onLineValuesChanged();
  void onOutputChanged();
  void onCharacteristicChanged();
  void onErrorBehaviourChanged();

 protected:
  void SensorChange() override { onSensorChanged(); }
  void StartupSelect() override;
  void PresetDefaultRange() override;
  QString SensorHint(int index) const override;

 private:
  void CreateControls();
  void SetHelpKeywords();
  // Sets a spin edit's value without running its handler.
  static void SetSpinValue(QDoubleSpinBox* edit, double value);
  // The number an edit holds, nothing for text that is none.
  static std::optional<float> EditNumber(const QLineEdit* edit);

};
