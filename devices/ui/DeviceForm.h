#pragma once
// The skeleton every model window shares: frame, menu, caption with its
// modified marker, the two save prompts, language and °C/°F switches, the
// start-up tick, the device read and write (presence and model check,
// progress popup; the chains themselves run in a TTransferSession), dataset
// open/save and the measuring-point tag.
// A model window adds its controls and data and fills in the operations
// marked "model" below; it must call FormCreate() at the end of its
// constructor, once its controls exist.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "DeviceRecord.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "ConfigReportPage.h"
#include "ReportPage.h"
#include "TransferSteps.h"

class QAction;
class QPoint;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class IWindowServices;
class ResourceUnit;
class TDeviceSession;
struct TProgramState;
class TComboItemHint;
class TTransferSession;
struct TTerminalRegion;
class QTimer;

class TDeviceForm : public QDialog {
  Q_OBJECT
 public:
  // client area of every model window, fixed.
  static constexpr int kClientWidth = 774;
  static constexpr int kClientHeight = 475;
  // The window fills its lists and reads a file it was opened with once it
  // is on screen, 100 ms after creation.
  static constexpr int kStartupMs = 100;
  static constexpr int kSlaveAddress = 68;

  // `row` is the model's row in the device table; the window edits the
  // session's record and asks `services` for everything outside itself.
  TDeviceForm(int row, TDeviceSession& session, IWindowServices& services,
              QWidget* parent = nullptr);
  ~TDeviceForm() override;

 signals:
  // A device read or write ended: all answers arrived, or it failed. A
  // write checked by a read back (VerifyAfterWrite) ends after that read;
  // it failed when the device did not take every field.
  void TransferFinished(bool succeeded);
  // "Mit Gerät vergleichen ..." read the device and shows `dialog` with
  // `differences` fields.
  void DeviceCompared(QDialog* dialog, int differences);

 public:

  int DeviceRow() const { return row_; }

  // --- Components -----------------------------------------------------------
  QMenuBar* mainMenu = nullptr;
  QMenu* fileMenu = nullptr;    // "Datei"
  QAction* openAction = nullptr;  // "Datei öffnen ..." (Ctrl+O)
  QAction* saveAction = nullptr;  // "Speichern" (Ctrl+S)
  QAction* saveAsAction = nullptr;  // "Speichern unter ..."
  QAction* exportSeparator = nullptr;  // separator
  QAction* exportPdfAction = nullptr;  // "Export als PDF"
  QAction* printAction = nullptr;  // "Drucken ..." (Ctrl+P)
  QAction* backSeparator = nullptr;  // separator
  QAction* backToSelectionAction = nullptr;  // "Zurück zur Geräteauswahl"
  QMenu* deviceMenu = nullptr;
  QAction* loadFromDeviceAction = nullptr;
  QAction* saveInDeviceAction = nullptr;
  QAction* compareAction = nullptr;  // "Mit Gerät vergleichen ..."
  QAction* toolsSeparator = nullptr;  // separator
  QAction* diagnosisAction = nullptr;
  QAction* simulationAction = nullptr;  // "Simulation ..."
  QMenu* settingsMenu = nullptr;    // "Einstellungen"
  QAction* germanAction = nullptr;  // "Deutsch" (Tag 0)
  QAction* englishAction = nullptr;  // "English" (Tag 1)
  QAction* frenchAction = nullptr;  // "Français" (Tag 2)
  QAction* unitSeparator = nullptr;  // separator
  QAction* communicationAction = nullptr;  // "Kommunikation ..."
  QAction* celsiusAction = nullptr;  // "°C"
  QAction* fahrenheitAction = nullptr;  // "°F"
  QMenu* helpMenu = nullptr;    // "Hilfe"
  QAction* helpContentsAction = nullptr;  // "Hilfethemen": the built-in help
  QAction* helpTopicsAction = nullptr;  // "Hilfethemen Online"
  QAction* websiteAction = nullptr;  // "Zur Webseite"
  QAction* aboutSeparator = nullptr;  // separator
  QAction* aboutAction = nullptr;  // "Über VESTRIN ..."

  QWidget* client = nullptr;  // the 774 x 475 client area; controls go here
  QLabel* titleLabel = nullptr;   // model title
  QLabel* tagLabel = nullptr;
  QLineEdit* tagEdit = nullptr;
  QPushButton* openFileButton = nullptr;  // "Datei öffnen"
  QPushButton* saveDatasetButton = nullptr;  // "Datensatz speichern"
  QPushButton* loadFromDeviceButton = nullptr;   // "Aus dem Gerät laden"
  QPushButton* saveInDeviceButton = nullptr;   // "Im Gerät speichern"
  QTimer* startupTimer = nullptr;  // single shot; objectName "DevTimer"
  // "Simulation aktiv" across the foot of the window while the device may
  // be simulating (see ShowSimulationState).
  QLabel* simulationWarning = nullptr;
  // The model's sensor list (windows with one create it); its open list
  // shows the long description of the hovered entry.
  QComboBox* sensorList = nullptr;
  TComboItemHint* sensorHint = nullptr;
  // Under the client area: where the data shown came from. After a read or
  // a write, the device (serial number, firmware, device text, PC or DIP
  // mode); after opening a file, "aus Datei: NAME"; empty for defaults.
  QStatusBar* statusLine = nullptr;
  QLabel* originLabel = nullptr;

  // --- Window operations ----------------------------------------------------
  void UpdateCaption();
  // The simulation warning follows what the program knows of the device.
  void ShowSimulationState();
  // An edit of the user's: the record now differs from its file and from the
  // device; the caption and the pictures follow.
  void MarkModified();
  // A change the device has yet to receive although the file dialog has
  // nothing new to ask about (the connection, the tag).
  void MarkDeviceModified();
  // Filling the controls from the record (showing a read, a language switch)
  // is no edit: the flags are kept across it and the caption set afterwards.
  class TModifiedFlagsKept {
   public:
    explicit TModifiedFlagsKept(TDeviceForm& form);
    ~TModifiedFlagsKept();
    TModifiedFlagsKept(const TModifiedFlagsKept&) = delete;
    TModifiedFlagsKept& operator=(const TModifiedFlagsKept&) = delete;

   private:
    TDeviceForm& form_;
    bool file_;
    bool device_;
  };
  // Model: what is wrong with a value the user typed (text that is no
  // number), in the user's language; empty when nothing is. While there is
  // something, nothing is saved or written.
  virtual QString InputError() const { return {}; }
  // The save prompts; false when the user cancelled, or answered "Ja" while
  // InputError() blocks saving (the window then stays open).
  bool QuerySaveFile();
  bool QuerySendToDevice();
  // The model's defaults for a new window (from its model data).
  void SetRecordDefaults() { data_.SetDefaults(Record()); }
  // Model: texts, controls from the record, pictures.
  virtual void ApplyLanguage() = 0;
  virtual void ShowRecord() = 0;
  virtual void UpdateViews() = 0;
  // Reads and checks a dataset file with the model's codec and shows what
  // is wrong with a rejected one; true when the record took it.
  bool LoadDatasetFile(const QString& path);
  // Model: the configuration report of what the window shows.
  virtual TReportPage BuildReportPage() const = 0;
  // What only the window knows about its report page (caption, whether the
  // device holds what it shows, the company, the diagram's background); the
  // page itself is built from the record (ConfigReportPage.h).
  TReportContext ReportContext() const;
  // What every model's page starts with (ConfigReportFrame): the frame's
  // texts, the caption, the tag and the lines of the tag, the device, its
  // firmware and serial number. The firmware line stays empty for a record
  // without firmware unless `versionAlways`.
  TReportPage ReportFrame(bool versionAlways = false) const;
  // The firmware as the report prints it ("03.1.2"); empty when unknown.
  virtual QString FirmwareText() const;

  // Display conversions of the current unit. Sensors that measure no
  // temperature (KR71100 rows) keep their values.
  float ToDisplayTemp(float celsius) const;
  float FromDisplayTemp(float shown) const;
  float ToDisplaySpan(float span) const;
  QString TempUnitText() const;  // "°C" or "°F"

  // Installs the window's answer handler in the master (start-up and after
  // the tools).
  void InstallResponseHandler();

  // --- Event handlers -------------------------------------------------------
  bool FormCloseQuery();
  void backToDeviceSelection();
  void onStartupTick();
  void openDatasetFile();
  // `sender`: saveAction ("Speichern"), saveAsAction ("Speichern unter ...") or
  // saveDatasetButton; only "Speichern" with a current file skips the dialog.
  void saveDatasetFile(QObject* sender);
  // Device read and write over the model's step tables; the model table's
  // write rules say whether the write asks to start and warns about a
  // device in DIP mode.
  void readFromDevice();
  void writeToDevice();
  // Reads the device into a working copy of its own and shows how it
  // differs from the window (TDeviceComparisonForm); changes neither.
  void compareWithDevice();
  void onTagEdited();
  void onTransferFinished(bool succeeded);
  void onLanguageChosen(int tag);
  void onTemperatureUnitChosen(QObject* sender);
  void openSimulation();
  void openDiagnosis();
  void exportPdf();
  void printReport();
  void showHelpTopics();
  void openWebsite();
  void showAbout();
  void onSensorListOpened();
  void onSensorListClosed();
  // The mouse over the terminal block and over the diagram (see
  // RouteHover): the model shows the terminal's name and the readout.
  virtual void onTerminalHover(const QPoint& pos) { (void)pos; }
  virtual void onTerminalLeft() { HideTerminalHint(); }
  virtual void onDiagramHover(const QPoint& pos) { (void)pos; }
  virtual void onDiagramLeft() {}

 protected:
  // Creation; the model's constructor calls it last.
  void FormCreate();

  // The unit of the model's own texts (the frame's are FrameStrings).
  ResourceUnit& Strings() const { return data_.Strings(); }
  // From the model table: the model, its help folder and whether the window
  // has the °C/°F and simulation entries.
  const TModelDescriptor& Model() const;
  QString HelpFolder() const;
  bool SupportsFahrenheit() const;
  bool HasSimulation() const;
  // Model: the sensor-change handler (refills the dependent lists).
  virtual void SensorChange() = 0;
  // Model: start-up tick, step 3 (first sensor and connection, sensor change)
  // and step 5 (the default range in the display unit).
  virtual void StartupSelect() = 0;
  virtual void PresetDefaultRange() = 0;
  // Model: pictures of the terminal block (start-up and language switch).
  virtual void LoadTerminalPictures() {}
  // Model: the long description of sensor-list item `index`, empty for none.
  virtual QString SensorHint(int index) const;
  // The model's read and write chains, as the window's transfer runs them. A
  // read fills a working copy that becomes the window's record when its last
  // answer arrived; a write sends the record as it was when the write started.
  const TTransferSteps& TransferSteps() const { return *steps_; }
  // Model: a chain failed at `step` (the answer to that step's request said
  // it cannot go on). The model may tell the user why itself and return
  // true; otherwise (the default) the popup reports the failure.
  virtual bool ReportChainStop(int32_t step);
  // The complete dataset file image of the record.
  std::vector<uint8_t> DatasetFileImage() const;

  // The terminal-block and diagram pictures whose mouse moves go to the
  // hover handlers above.
  void RouteHover(QLabel* terminalPicture, QLabel* diagramPicture);
  // The terminal block of RouteHover and its highlight overlay, from the
  // pictures `picture` and `overlay`. The overlay lies over the block and
  // lets the mouse through, so the block keeps receiving the moves that
  // keep it visible.
  void LoadTerminalBlock(QLabel* highlight, const QString& picture, const QString& overlay);
  // The name of the terminal at `pos` (texts of the model's unit) as the
  // block's tooltip; moving from one terminal to the next replaces a hint
  // already shown. `highlightOverBlock`: the overlay shows wherever the
  // mouse is on the block, else only over a terminal.
  void ShowTerminalHint(std::span<const TTerminalRegion> regions, const QPoint& pos,
                        bool highlightOverBlock = true);
  void HideTerminalHint();
  // A text of the model's unit, or of the wiring texts all models share.
  QString Text(const char* key) const;
  QStringList Texts(std::span<const char* const> keys) const;
  // The sensor-list hint follows the mouse while the list is open; the
  // pictures of RouteHover report the mouse.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape does not close a model window; "Zurück zur Geräteauswahl" does.
  void reject() override;

  // The model's title top left, `titleWidth` wide, in the title font, and
  // the measuring-point tag top right: where every model window has them.
  void PlaceTitleAndTag(int titleWidth);
  // Common texts of ApplyLanguage: menus, buttons, tag label, title.
  void ApplyCommonTexts();

  // What the window works with: the session's program state (language,
  // unit, modified flags) and record, and the program's services.
  TDeviceSession& Session() const { return session_; }
  TProgramState& Program() const;
  TDeviceRecord& Record() const;
  IWindowServices& Services() const { return services_; }
  // The device code of this window's model.
  uint8_t ModelCodeLo() const;
  uint8_t ModelCodeHi() const;

 private:
  // Load and save-in-device buttons and menu entries on or off.
  void SetTransferCommandsEnabled(bool enabled);
  // What the transfer in flight is for: the window's record (a read), a
  // write (with its check), or a comparison, which leaves the window's
  // record alone.
  enum class TTransferPurpose { Show, Write, Compare };
  // Identifies the device and, when it is the window's model, starts the
  // read chain for `purpose`; otherwise the popup reports the failure.
  void StartRead(TTransferPurpose purpose);
  // The transfer ended: what follows depends on the purpose.
  void onTransferSessionFinished(bool succeeded);
  // Ends a completed read: the read copy becomes the shared record,
  // DeviceModified cleared, the popup no longer busy; the window shows it.
  void CommitRead();
  // Ends a write without its check: the popup is no longer busy.
  void FinishWrite();
  // A field the device did not take after the write ends it as a failure
  // naming it.
  void FinishVerifyingRead();
  void FinishComparison();
  // Ends a chain that cannot go on at `step`: the popup reports the failure
  // unless the model explains it (ReportChainStop). Step 0 (an answer no step
  // expects) is left to the popup running out.
  void FailTransfer(int32_t step);
  void ShowReadRecord();
  // The status line's text in the current language.
  void ShowOrigin();
  // The device a completed read or write talked to: the identification's
  // firmware and mode, the serial number and device text of `read` (what
  // the read or the check after writing brought; nullptr: none was read).
  void RememberDevice(const TDeviceRecord* read);
  void CreateMenu();
  void CreateButtons();
  void UpdateSensorHint();
  void UpdateSensorHint(const QPoint& viewportPos, const QPoint& globalPos);

  int row_;
  const TModelData& data_;
  std::unique_ptr<TTransferSteps> steps_;
  QLabel* hoverTerminal_ = nullptr;
  QLabel* hoverDiagram_ = nullptr;
  QLabel* terminalHighlight_ = nullptr;
  TDeviceSession& session_;
  IWindowServices& services_;
  TTransferSession* transfer_ = nullptr;
  TTransferPurpose purpose_ = TTransferPurpose::Show;

  // Where the record shown came from, for the status line.
  enum class TOrigin { Defaults, File, Device };
  TOrigin origin_ = TOrigin::Defaults;
  QString originFile_;
  struct TShownDevice {
    uint32_t SerialNo = 0;
    QString DeviceText;
    uint16_t Firmware = 0;
    bool PcMode = true;
  };
  TShownDevice device_;
  // The window shows what it read from the device: the caption names no
  // file until the data are saved to or opened from one.
  bool showsDeviceRead_ = false;
};
