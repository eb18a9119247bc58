#pragma once
// The window of the universal transmitter KR71100: a firmware-filtered
// sensor list, free ranges with a minimum span, eight fixed and two
// adjustable outputs, the wiring picture with its two extra rows, the
// diagram and the DIP-switch code. The model's logic lives in
// Kr71100Tables.h and Kr71100Views.h; this class hands it the controls and
// shows the results. The drawing parts are in Kr71100FormViews.cpp; the
// device transfers, the dataset codec and the report in Kr71100Exchange.cpp.

#include <QPoint>

#include "DeviceForm.h"
#include "DiagramGeometry.h"
#include "Kr71100Tables.h"
#include "Kr71100Views.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class TKR71100Form : public TDeviceForm {
  Q_OBJECT
 public:
  TKR71100Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr);
  ~TKR71100Form() override;

  // --- Components (the design names are their objectNames) ------------------
  QLabel* sensorLabel = nullptr;                      // "Sensortyp"
  QToolButton* characteristicEditorButton = nullptr;  // characteristic editor (code 30)
  QToolButton* teachInButton = nullptr;               // teach-in (codes 5 ... 8)
  QLabel* connectionLabel = nullptr;                  // "Anschluss" / "Kompensation"
  QComboBox* connectionList = nullptr;
  QLabel* rangeLabel = nullptr;  // "Messbereich"
  QDoubleSpinBox* rangeStartEdit = nullptr;
  QLabel* rangeStartUnitLabel = nullptr;  // unit after the start
  QLabel* rangeToLabel = nullptr;         // "bis"
  QDoubleSpinBox* rangeEndEdit = nullptr;
  QLabel* rangeEndUnitLabel = nullptr;    // unit after the end
  QLabel* lineResistanceLabel = nullptr;  // 2-wire line resistance
  QLineEdit* lineResistanceEdit = nullptr;
  QLabel* lineResistanceUnitLabel = nullptr;  // "Ohm"
  QLabel* coldJunctionLabel = nullptr;        // manual cold-junction temperature
  QLineEdit* coldJunctionEdit = nullptr;
  QLabel* coldJunctionUnitLabel = nullptr;  // its unit
  QLabel* spanErrorLabel = nullptr;
  QLabel* numberErrorLabel = nullptr;  // "Keine Zahl!" beside an extra row holding text
  QLabel* terminalHighlight = nullptr;
  QLabel* terminalPicture = nullptr;
  QLabel* wiringPicture = nullptr;
  QFrame* viewsFrame = nullptr;
  QLabel* outputLabel = nullptr;  // "Ausgang"
  QComboBox* outputList = nullptr;
  QLabel* characteristicLabel = nullptr;  // "Kennlinie"
  QComboBox* characteristicList = nullptr;
  QLabel* errorBehaviourLabel = nullptr;  // "bei Fehler"
  QComboBox* errorBehaviourList = nullptr;
  QLabel* outputRangeLabel = nullptr;  // "Ausgangsbereich"
  QDoubleSpinBox* outputBeginEdit = nullptr;
  QLabel* outputToLabel = nullptr;  // "bis"
  QDoubleSpinBox* outputEndEdit = nullptr;
  QLabel* outputUnitLabel = nullptr;  // "mA" / "V"
  QLabel* outputSpanErrorLabel = nullptr;
  QLabel* diagramPicture = nullptr;  // 301 x 173
  QLabel* readoutLabel = nullptr;
  QLabel* pcModeOnlyLabel = nullptr;  // "only possible in PC mode"
  QLabel* s1Label = nullptr;          // "S1"
  QLabel* dipS1Picture = nullptr;
  QLabel* s2Label = nullptr;  // "S2"
  QLabel* dipS2Picture = nullptr;

  // The sensor list as last built (items and the table row of each).
  const TKr71100SensorList& ListedSensors() const { return listedSensors_; }
  // What the views showed after the last refresh.
  const TKr71100Views& Views() const { return views_; }
  TDiagramGeometry DiagramGeometry;

  // --- Window operations ----------------------------------------------------
  void ApplyLanguage() override;
  void ShowRecord() override;
  // Span checks, wiring picture and extra rows, diagram, DIP pictures and
  // the enabling rule of the save commands.
  void UpdateViews() override;
  TReportPage BuildReportPage() const override;  // Kr71100Exchange.cpp
  QString FirmwareText() const override;
  // The visible extra-row edit whose text is no number, or nullptr.
  const QLineEdit* InvalidNumberEdit() const;
  QString InputError() const override;

  // The selected sensor row, or nullptr.
  const TKr71100Sensor* SelectedSensor() const;
  // The output code the logic works with (firmware-normalised).
  int NormalisedOutput() const;
  // The DIP-switch word of what the window shows.
  uint32_t ComputeDipWord() const;

  // --- Event handlers -------------------------------------------------------
  void onSensorChanged();
  void onConnectionChanged();
  void onRangeEdited(QDoubleSpinBox* sender);
  void onExtraRowEdited();
  void onOutputChanged();
  void onCharacteristicChanged();
  void onErrorBehaviourChanged();
  void onOutputRangeEdited(QDoubleSpinBox* sender);
  void onCharacteristicEditor();
  void onTeachIn();

  // --- Drawing (Kr71100FormViews.cpp) ---------------------------------------
  void LoadTerminalPictures() override;
  void onTerminalHover(const QPoint& pos) override;
  void onDiagramHover(const QPoint& pos) override;
  void onDiagramLeft() override;

 protected:
  void SensorChange() override { onSensorChanged(); }
  void StartupSelect() override;
  void PresetDefaultRange() override;
  QString SensorHint(int index) const override;

 private:
  void CreateControls();
  void SetHelpKeywords();
  // Rebuilds the error list for the current output and sets the adjustable
  // output edits (limits, values, visibility); the selected item is kept
  // where the new list has it, else item 0.
  void RebuildErrorList();
  // Sets a range edit's limits and value without running its handler; the
  // edit clamps, and the returned value is what it shows.
  // Shows a stored range in the range edits with the sensor's limits.
  void ShowRange(const TKr71100Sensor& sensor, float start, float end);
  static double SetSpin(QDoubleSpinBox* spin, double low, double high, double value);
  static void ColourRefused(QWidget* w, bool refused);
  // Marks an extra-row edit holding text that is no number and applies the
  // saving rule (Kr71100FormViews.cpp).
  void CheckNumbers();
  TKr71100Controls Controls() const;
  void ShowViews(const TKr71100Views& v);

  TKr71100SensorList listedSensors_;
  TKr71100Views views_;
};
