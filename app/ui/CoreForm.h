#pragma once
// The selection window, the program's main window: picture list of the
// transmitter models, recent dataset files, language and communication
// settings, About and help. It lives from start to end; a model window runs
// modally while it is hidden. Other windows use its public operations and
// components (dialog states, status panels, the presence check, the language
// switch).
#include <QMainWindow>
#include <QString>
#include <array>

#include "FileDialogs.h"
#include "ModelWindowFactory.h"
#include "RecentFiles.h"
#include "TaggedTimer.h"

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QStatusBar;
class TAboutForm;
class TModbusForm;

class TCoreForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TCoreForm(QWidget* parent = nullptr);
  ~TCoreForm() override;

  // Where model windows come from (the program passes CreateModelWindow).
  void SetModelWindowFactory(ModelWindowFactory factory);
  // The model window currently running, or nullptr.
  QDialog* ModelWindow() const { return modelWindow_; }

  // --- Components -------------------------------------------------------------
  QMenu* MDatei;
  QAction* MenuItem9;  // "Öffnen ..." (Ctrl+O)
  QAction* MenuItem3;  // "Beenden" (Ctrl+Q, Ctrl+F4)
  QAction* Ntrenn;     // separator above the recent files
  QAction* N1DateiAlt;
  QAction* N2DateiAlt;
  QAction* N3DateiAlt;
  QAction* N4DateiAlt;
  QMenu* MEinstellungen;
  QAction* MenuItem21;  // "Deutsch" (tag 0)
  QAction* MenuItem22;  // "English" (tag 1)
  QAction* MenuItem23;  // "Français" (tag 2), same caption in every language
  QAction* MenuItem12;  // "Kommunikation ..."
  QMenu* MHilfe;
  QAction* MHilfeInhalt;  // "Hilfethemen": the built-in help window
  QAction* MHilfeThemen;  // "Hilfethemen Online": the same pages in the browser
  QAction* MZurWebsite;
  QAction* MenuItem18;  // separator
  QAction* MenuItem19;  // "Nach Updates suchen"
  QAction* MenuItem6;   // separator
  QAction* MenuItem7;   // About

  QListWidget* ListView1;
  QPushButton* ButtonStart;
  QPushButton* ButtonAutoStart;
  QPushButton* ButtonClose;
  QStatusBar* StatusBar1;
  QLabel* StatusPanel0;  // description of the selected model
  QLabel* StatusPanel1;  // " " + port name; model windows copy it
  TSelectionTimer* Timer1;  // 800 ms start-up tick, presence-check guard

  TFileDialog OpenDialog1;  // dataset files
  TFileDialog SaveDialog1;  // dataset files; FileName is also the file handed to a model window
  TFileDialog SavePDFDialog;
  // A dataset named on the program's command line. It opens as "Öffnen ..."
  // would, right after the start-up tick (About window, device detection),
  // so that these never interrupt the model window.
  QString StartFile;

  // --- Operations used by other windows --------------------------------------
  void UpdateRecentFiles();
  void OpenDataset(const QString& path);
  int DetectFileDevice(const QString& path);
  bool CheckDevicePresent();
  bool AutoDetectDevice();
  void TranslateUnit(const QString& language);
  void ApplyCaptions();
  void LoadSettings();
  void SaveSettings();
  void ShowPortInStatus();
  QString HelpFolder() const;  // "de/", "en/", "fr/"
  bool IsOnScreen() const;
  QString RecentFile(int index) const { return recent_.at(index); }  // 0 = newest

  // --- Event handlers ----------------------------------------------------------
  void FormShow();
  void FormResize();
  bool FormCloseQuery();
  // The selected model's description in the status bar; Start only with a
  // model selected.
  void describeSelectedModel();
  // Start, double click or Enter: the selected model's window.
  void openSelectedModel();
  // "Automatisch auswählen": selects the connected device's model and opens it.
  void detectAndOpenModel();
  // "Öffnen ...": a dataset file chosen in the open dialog.
  void openDatasetFile();
  void openRecentFile(int index);  // the four recent-file entries, 0 = newest
  // Over `over` when given (a model window), otherwise over this window.
  void showCommunicationSettings(QWidget* over = nullptr);
  void chooseLanguage(int tag);  // 0 German, 1 English, 2 French
  void showAbout();
  void showHelpTopics();
  void showHelpContents();
  void openWebsite() {}
  void checkForUpdates() {}
  // Timer1: the start-up tick once, then the presence check's guard.
  void onSelectionTick();
  // Opens the window of model-table row 0 ... 6.
  void openModel(int row);

 signals:
  // The window was closed: the program ends.
  void Closed();
  // The user chose another language (also from a model window); the windows
  // that translate themselves when shown (the progress popup) take it from here.
  void LanguageChosen(const QString& language);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();
  void CreateControls();
  void FormCreate();
  void FillDeviceList();
  void SelectEntriesOfRow(int row);
  // The lasting windows this window needs, created with it as their parent;
  // nullptr while there is none.
  TModbusForm* ModbusWindow() const;
  TAboutForm* AboutWindow() const;
  std::array<QAction*, 4> RecentActions() const;

  ModelWindowFactory factory_;
  QDialog* modelWindow_ = nullptr;
  TRecentFiles recent_;
};
