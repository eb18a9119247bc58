#pragma once
// The diagnosis window: live values and status lamps of the connected
// transmitter, twice a second. Created once at start (see app/main/main.cpp)
// and kept until the end; every model window shows it modally through
// ShowDiagnosis() (Tools.h) after setting the four fields below. While shown
// it owns the master's completion handler.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "CsvRecorder.h"
#include "DiagSteps.h"
#include "FileDialogs.h"
#include "TaggedTimer.h"
#include "TrendHistory.h"

class QComboBox;
class QFrame;
class QTimer;
class TTrendChart;
class IWindowServices;
class QLabel;
class TDeviceSession;
class QPushButton;

class TFormDiag : public QDialog {
  Q_OBJECT
 public:
  // DiagTimer tags: identify the device and read its configuration; poll.
  // What the next tick of DiagTimer does (the design's values).
  enum class TTick { None = 0, StartRun = 101, Polling = 102 };
  static constexpr int kTickMs = 500;

  TFormDiag(TDeviceSession& session, IWindowServices& services, QWidget* parent = nullptr);
  TDeviceSession& Session() const { return session_; }
  IWindowServices& Services() const { return services_; }
  ~TFormDiag() override;

  // --- Components -------------------------------------------------------------
  // "Simulation aktiv" above the values while the device may be simulating:
  // then the values and a green panel say nothing about the plant.
  QLabel* SimulationLabel = nullptr;
  QFrame* Panel1 = nullptr;  // light green when the status is 0, light red otherwise
  QLabel* Label1 = nullptr;  // "Temperatur"
  QLabel* Label2 = nullptr;  // "Vergleichsstelle"
  QLabel* Label3 = nullptr;  // "Ausgang"
  QLabel* mwTemp = nullptr;
  QLabel* mwVergl = nullptr;
  QLabel* mwOut = nullptr;
  QLabel* LEDrangeout = nullptr;
  QLabel* LEDsensorbruch = nullptr;
  QLabel* LEDparaRange = nullptr;
  QLabel* LEDparaInput = nullptr;
  QLabel* LEDdeviceError = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label4 = nullptr;  // firmware
  QPushButton* Button1 = nullptr;
  TTaggedTimer<TTick>* DiagTimer = nullptr;
  // The trend below the values and lamps, and the recording to a CSV file.
  TTrendChart* trendChart = nullptr;
  QLabel* trendWindowLabel = nullptr;
  QComboBox* trendWindowBox = nullptr;  // 1 min, 10 min, 1 h, all (TTrendHistory::TWindow)
  QPushButton* pauseButton = nullptr;   // checked: the chart stands still, polling goes on
  QPushButton* recordButton = nullptr;
  QPushButton* stopButton = nullptr;
  QLabel* recordLabel = nullptr;  // file name, elapsed time, lines while recording; else empty
  QTimer* recordClock = nullptr;  // ticks the elapsed time once a second

  // --- Set by the caller before showing ----------------------------------------
  uint8_t ExpectedCodeLo = 0;
  uint8_t ExpectedCodeHi = 0;
  int32_t ExpectedExt = -1;
  QString ModelName;  // help folder; cleared when the window hides

  // --- Read from the device ------------------------------------------------------
  TDiagSteps Steps;  // OutputType, ErrorMode, SensorCode, OutLo, OutHi, InputUnit
  uint8_t MissCount = 0;
  // Every poll since the window was shown; second 0 is TrendStart.
  TTrendHistory History;
  QDateTime TrendStart;
  TCsvRecorder Recorder;
  TFileDialog CsvDialog;  // folder and name of the last recording

  // What a failed poll's line says (the file is data, not a display: the
  // same words in every language).
  static constexpr char kNoAnswer[] = "no answer";
  static constexpr char kInvalidAnswer[] = "invalid answer";
  static constexpr char kNoCommunication[] = "no communication";

  TTrendHistory::TWindow TrendWindow() const;
  bool Recording() const { return Recorder.IsOpen(); }

  // The lamps in the order of kStatusLamps, and whether each is lit.
  std::array<QLabel*, 5> Lamps() const;
  bool LampOn(int index) const;

  // --- Event handlers -------------------------------------------------------------
  void FormShow();
  void FormHide();
  void DiagTimerTimer();
  void OnDiagResponse(const uint8_t* frame, uint32_t flags, int length);
  void onRecordClicked();
  void onStopClicked();
  void onPauseToggled(bool paused);
  void onTrendWindowChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ApplyTexts();
  void SetLamps(uint16_t status);
  void SetPanelColor(bool good);
  void BlankValues();
  void Send(const TDiagAction& action);
  // The device does not answer (or answers as another slave): blank the
  // values, say "no communication" and close.
  void ReportNoCommunication();
  void InstallHandler();
  // A poll's outcome into the history, the chart and the recording.
  void AddSample(TTrendSample sample);
  void AddFailure(const char* reason);
  void RedrawTrend();
  void StopRecording();
  void UpdateRecordLabel();

  QDateTime recordStart_;
  bool handlerInstalled_ = false;
  bool checking_ = false;  // inside the presence check (it processes events)
 private:
  TDeviceSession& session_;
  IWindowServices& services_;
};
