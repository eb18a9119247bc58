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
  QAction* MenuItem3;  // "Beenden" (Ctrl+F4)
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
  QAction* MHilfeThemen;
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
  void describeSelectedModel();
  void openSelectedModel();
  void detectAndOpenModel();
  void openDatasetFile();
  void openRecentFile(int index);  // all four recent-file entries, 0 = N1DateiAlt
  void showCommunicationSettings();
  void chooseLanguage(int tag);
  void showAbout();
  void showHelpTopics();
  void openWebsite() {}
  void checkForUpdates() {}
  void onSelectionTick();
  // Device1Click ... Device7Click: open the model window of row 0 ... 6.
  void openModel(int row);

 signals:
  // The window was closed: the program ends.
  void Closed();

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
  std::array<QAction*, 4> RecentActions() const;

  ModelWindowFactory factory_;
  QDialog* modelWindow_ = nullptr;
  TRecentFiles recent_;
};
