#pragma once
// The window of the temperature transmitters KR71300, KR71500, KR71700 and
// KR71900: one design for the four models, driven by the model's data
// (Kr713x0Tables.h). The drawing parts (diagram, DIP banks, terminal block
// and wiring picture) live in Kr713x0Views.cpp, the report in
// Kr713x0Report.cpp.

#include <QPoint>

#include "DeviceForm.h"
#include "DiagramGeometry.h"
#include "Kr713x0Tables.h"
#include "Kr713x0Transfer.h"

class QComboBox;
class QFrame;
class QLabel;
class TRadioGroup;

class TKr713x0Form : public TDeviceForm {
  Q_OBJECT
 public:
  TKr713x0Form(TKr713x0Model model, TDeviceSession& session, IWindowServices& services,
               QWidget* parent = nullptr);
  ~TKr713x0Form() override;

  const TKr713x0ModelInfo& Info() const { return info_; }

  // --- Components (design names are their objectNames) ---------------------
  QLabel* sensorLabel = nullptr;  // "Sensortyp"
  QLabel* connectionLabel = nullptr;  // "Anschluss" / "Kompensation"
  QComboBox* connectionList = nullptr;
  QLabel* rangeLabel = nullptr;  // "Messbereich"
  QComboBox* rangeStartList = nullptr;
  QLabel* rangeStartUnitLabel = nullptr;  // unit after the start
  QLabel* rangeToLabel = nullptr;  // "bis"
  QComboBox* rangeEndList = nullptr;
  QLabel* rangeEndUnitLabel = nullptr;  // unit after the end
  QLabel* spanErrorLabel = nullptr;
  QLabel* terminalHighlight = nullptr;     // highlight of the terminal block, 98 x 164
  QLabel* terminalPicture = nullptr;            // terminal block, 125 x 140
  QLabel* wiringPicture = nullptr;  // wiring picture, 196 x 141
  QFrame* viewsFrame = nullptr;
  TRadioGroup* outputGroup = nullptr;
  TRadioGroup* errorBehaviourGroup = nullptr;
  TRadioGroup* characteristicGroup = nullptr;
  QLabel* diagramPicture = nullptr;  // 301 x 173
  QLabel* readoutLabel = nullptr;     // readout under the mouse
  QLabel* s1Label = nullptr;         // "S1"
  QLabel* dipS1Picture = nullptr;     // 116 x 40
  QLabel* s2Label = nullptr;         // "S2"
  QLabel* dipS2Picture = nullptr;     // 116 x 40

  // Tag of each range list: the unit it was filled in (1 = °F).
  int rangeStartListUnit = 0;
  int rangeEndListUnit = 0;

  // What the diagram readout needs from the last drawing.
  TDiagramGeometry DiagramGeometry;

  // --- Window operations ----------------------------------------------------
  void ApplyLanguage() override;
  void ShowRecord() override;
  // Span check, connection picture, diagram, DIP pictures.
  void UpdateViews() override;
  TReportPage BuildReportPage() const override;  // Kr713x0Report.cpp

  void BuildRangeLists();
  // Selects the entry of a stored range value; a value the list lacks takes
  // the first (start) or last (end) entry, and the record takes its value.
  void SelectStoredRange(QComboBox* list, int listTag, float& stored, bool lastIfMissing);
  // Span check: the first part of UpdateViews.
  void CheckSpan();
  // The DIP-switch word of what the window shows.
  uint32_t ComputeDipWord() const;
  // The selected sensor entry, or nullptr.
  const TSensorEntry* SelectedSensor() const;

  // --- Drawing (Kr713x0Views.cpp) -------------------------------------------
  void UpdateConnectionPicture();
  void UpdateDiagram();
  void UpdateDipPictures();
  void LoadTerminalPictures() override;
  // Terminal hover: the highlight and the terminal's name as hint.
  void onTerminalHover(const QPoint& pos) override;
  // Diagram readout under the mouse.
  void onDiagramHover(const QPoint& pos) override;
  void onDiagramLeft() override;

  // --- Event handlers -------------------------------------------------------
  void onSensorChanged();
  void onConnectionChanged();
  void onRangeChanged(QComboBox* sender);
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

  const TKr713x0ModelInfo& info_;
};

// The four model windows.
class TKR71300Form : public TKr713x0Form {
  Q_OBJECT
 public:
  TKR71300Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr)
      : TKr713x0Form(TKr713x0Model::Kr71300, session, services, parent) {}
};

class TKR71500Form : public TKr713x0Form {
  Q_OBJECT
 public:
  TKR71500Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr)
      : TKr713x0Form(TKr713x0Model::Kr71500, session, services, parent) {}
};

class TKR71700Form : public TKr713x0Form {
  Q_OBJECT
 public:
  TKR71700Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr)
      : TKr713x0Form(TKr713x0Model::Kr71700, session, services, parent) {}
};

class TKR71900Form : public TKr713x0Form {
  Q_OBJECT
 public:
  TKR71900Form(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr)
      : TKr713x0Form(TKr713x0Model::Kr71900, session, services, parent) {}
};
