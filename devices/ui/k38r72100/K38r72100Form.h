#pragma once
// The window of the universal transmitter K38R72100: 46 sensors driving
// units, limits and connection choices, free floating-point ranges with a
// minimum span, line resistance and manual cold-junction temperature, eight
// outputs. The drawing parts live in K38r72100Views.cpp, the report in
// K38r72100Report.cpp.

#include <QPoint>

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

  // Colour of the range edits while the span is too small.
  static constexpr QRgb kSpanErrorColour = 0xFFFFBCC1;

  // --- Components (names as in the form) -------------------------------------
  QLabel* Label2 = nullptr;  // "Sensortyp"
  QLabel* Label3 = nullptr;  // "Anschluss" / "Kompensation"
  QComboBox* KompensationComboBox = nullptr;
  QLabel* Label4 = nullptr;  // "Messbereich"
  QDoubleSpinBox* AnfangFloatSpinEdit = nullptr;
  QLabel* Label139 = nullptr;  // unit after the start
  QLabel* Label137 = nullptr;  // "bis"
  QDoubleSpinBox* EndFloatSpinEdit = nullptr;
  QLabel* Label138 = nullptr;  // unit after the end
  QLabel* Label142 = nullptr;  // "Leitungswid. 2-Leiter"
  QLineEdit* EditOfs2Wire = nullptr;
  QLabel* Label144 = nullptr;  // "Ohm"
  QLabel* Label143 = nullptr;  // "Vergleichstemp. man"
  QLineEdit* EditManTemp = nullptr;
  QLabel* Label145 = nullptr;  // "°C"
  QLabel* SpanError = nullptr;
  QLabel* Image1 = nullptr;            // terminal block, 125 x 140
  QLabel* Image1Overlay = nullptr;     // terminal numbers, exactly over the block
  QLabel* ImageAnschaltung = nullptr;  // wiring picture, 196 x 141
  QFrame* Bevel1 = nullptr;
  TRadioGroup* AusgangRadioGroup = nullptr;
  TRadioGroup* KennlinieRadioGroup = nullptr;
  TRadioGroup* FehlerRadioGroup = nullptr;
  QLabel* DiagrammImage = nullptr;  // 301 x 173
  QLabel* ValueLabel = nullptr;     // readout under the mouse

  // What the diagram readout needs from the last drawing.
  TDiagramGeometry DiagramGeometry;

  // --- Window operations ----------------------------------------------------
  void SetRecordDefaults() override;
  void ApplyLanguage() override;
  void ShowRecord() override;
  // Span check, connection picture and extra rows, diagram.
  void UpdateViews() override;
  TReportPage BuildReportPage() const override;  // K38r72100Report.cpp

  // The selected sensor row; row 0 when nothing is selected, so that the
  // table is never indexed outside its rows.
  const TK38Sensor& SelectedSensor() const;
  // The output item shown (0 ... 7).
  int OutputItem() const;
  void CheckSpan();
  // Unit of the range values and prefix of the readout.
  QString RangeUnit() const { return K38RangeUnit(SelectedSensor()); }

  // --- Drawing (K38r72100Views.cpp) ------------------------------------------
  void UpdateConnectionPicture();
  void UpdateDiagram();
  TDiagramInput DiagramInput() const;
  const char* ConnectionPicture() const;
  void LoadTerminalPictures() override;
  void onTerminalHover(const QPoint& pos);
  void onTerminalLeft();
  void onDiagramHover(const QPoint& pos);
  void onDiagramLeft();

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
  ResourceUnit& Strings() const override;
  void SensorChange() override { onSensorChanged(); }
  void StartupSelect() override;
  void PresetDefaultRange() override;
  QString SensorHint(int index) const override;
  const TTransferSteps& TransferSteps() const override { return steps_; }
  TDatasetCodec DatasetCodec() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void SetHelpKeywords();
  void MarkModified();
  // Sets a spin edit's value without running its handler.
  static void SetSpinValue(QDoubleSpinBox* edit, double value);
  QString Text(const char* key) const;

  TK38TransferSteps steps_;
};
