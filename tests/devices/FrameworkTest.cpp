// The window framework through the KR71300 window: caption and flags, the
// save prompts, dataset open/save with their dialogs and faults, the tag, the
// start-up tick and the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DatasetFile.h"
#include "DevicesTestEnv.h"
#include "Help.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

// Runs each test on a fresh program environment without a port and a KR71300 window that has
// already had its start-up tick. Tests act through the window's widgets and handlers, then look at
// the window and at the State() and DeviceRecord() globals it shares with the program. Dialogs
// don't wait for a user: a test puts its replies into env->answers and env->fileAnswer beforehand
// and afterwards reads what was asked from questions, dialogs and messages. These lists grow over
// a whole test, so a test clears them before the step it wants to count.
class Framework : public ::testing::Test {
 protected:
  // The order matters: the environment's constructor resets State(), so the selected device is set
  // after it and before the window is created.
  void SetUp() override {
    env = std::make_unique<TDevicesTestEnv>();
    State().SelectedDevice = 3;
    form = env->Create<TKR71300Form>();
    form->onStartupTick();  // the start-up tick, without waiting for it
  }
  // The window goes before the environment, because it was built with references to the program
  // and its session, which the environment owns.
  void TearDown() override {
    State().FileModified = false;  // no prompt when the window goes
    form.reset();
    env.reset();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A change the user makes: output 4 ... 20 mA.
  void Edit() {
    // Picks an index other than the current one: 1 becomes 2, anything else becomes 1. A second
    // Edit() in the same test is therefore a real change again.
    form->outputGroup->SetItemIndex(form->outputGroup->ItemIndex() == 1 ? 2 : 1);
  }
  // Passing saveAsAction brings up the dialog even when there is a current file. The path stays in
  // fileAnswer, so later file dialogs get the same answer until a test replaces it.
  void SaveAs(const QString& path) {
    env->fileAnswer = path;
    form->saveDatasetFile(form->saveAsAction);
  }

  // Members are destroyed in reverse order, so the temporary directory outlives the window and the
  // program that use files in it.
  QTemporaryDir dir;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TKr713x0Form> form;
};

}  // namespace

TEST_F(Framework, StartUpLeavesAnUnchangedDefaultWindow) {
  EXPECT_EQ(form->client->size(), QSize(774, 475));
  // SetUp called the tick directly; the tick must also stop its timer, or it would run a second
  // time once events are processed.
  EXPECT_FALSE(form->startupTimer->isActive());
  EXPECT_FALSE(State().FileModified);
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300");
  EXPECT_EQ(form->sensorList->currentIndex(), 0);
  EXPECT_EQ(form->rangeStartList->currentText(), "0");
  EXPECT_EQ(form->rangeEndList->currentText(), "100");
  EXPECT_EQ(DeviceRecord().Pc.StartTemp, 0.0f);
  EXPECT_EQ(DeviceRecord().Pc.EndTemp, 100.0f);
  // The form's own texts until the output handler first runs.
  EXPECT_EQ(form->errorBehaviourGroup->Items(), (QStringList{"22 mA", "  0 mA"}));
  EXPECT_FALSE(form->helpTopicsAction->isVisible());
  EXPECT_FALSE(form->websiteAction->isVisible());
  EXPECT_FALSE(form->aboutSeparator->isVisible());
  EXPECT_EQ(form->aboutAction->text(), "Über VESTRIN ...");
  EXPECT_EQ(form->titleLabel->text(), "Pt-Temperatur-Messumformer 71300");
  EXPECT_EQ(HelpKeyword(form->outputGroup), "HTML/kr71300/output.html");
  EXPECT_EQ(HelpKeyword(form->rangeEndList), "HTML/kr71300/end-of-measuring-range.html");
  EXPECT_EQ(DeviceRecord().CodeHi, 2);
  EXPECT_EQ(DeviceRecord().Word3029, 4976);
}

TEST_F(Framework, CaptionMarksChangesOnlyWithACurrentFile) {
  State().OemCompany = "Stadtwerke Nord";
  // Without a current file the change leaves no asterisk and the caption carries the OEM company.
  // Once a file is saved, its name takes that place, and only then does the next Edit() add " *".
  Edit();
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 :: Stadtwerke Nord");
  SaveAs(Path("Kessel_3.dat"));
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 - Kessel_3.dat");
  Edit();
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 - Kessel_3.dat *");
}

TEST_F(Framework, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
  Edit();
  env->answers = {TDialogForm::kCancel};
  EXPECT_FALSE(form->FormCloseQuery());
  ASSERT_EQ(env->questions.size(), 1u);
  EXPECT_EQ(env->questions[0], "Die Daten wurden verändert.\nMöchten Sie Ihre Daten speichern?");
  // The cancelled attempt left the change unsaved, so the window asks again. No then closes it
  // without a file dialog.
  env->answers = {TDialogForm::kNo};
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(env->dialogs.empty());
}

TEST_F(Framework, YesToTheSaveQuestionAlwaysShowsTheDialog) {
  SaveAs(Path("a.dat"));
  Edit();
  // Drops the dialog recorded by SaveAs, so that entry 0 is the one the closing window opens.
  // Although a.dat is the current file, Yes doesn't overwrite it but asks for a name, here b.dat.
  env->dialogs.clear();
  env->answers = {TDialogForm::kYes};
  env->fileAnswer = Path("b.dat");
  EXPECT_TRUE(form->FormCloseQuery());
  ASSERT_EQ(env->dialogs.size(), 1u);
  EXPECT_EQ(env->dialogs[0].Kind, FileDialogKind::Save);
  EXPECT_TRUE(QFile::exists(Path("b.dat")));
  EXPECT_FALSE(State().FileModified);
}

TEST_F(Framework, SaveWritesDirectlyOnlyForSpeichernWithACurrentFile) {
  SaveAs(Path("a.dat"));
  ASSERT_EQ(env->dialogs.size(), 1u);
  Edit();
  form->saveDatasetFile(form->saveAction);  // "Speichern"
  EXPECT_EQ(env->dialogs.size(), 1u);
  EXPECT_FALSE(State().FileModified);
  // The dialog count tells the routes apart: 1 after SaveAs, still 1 after the direct save, then
  // one more each for the button and for "save as", giving 3.
  form->saveDatasetFile(form->saveDatasetButton);
  form->saveDatasetFile(form->saveAsAction);
  EXPECT_EQ(env->dialogs.size(), 3u);
}

TEST_F(Framework, NewFileProposesTagModelAndDate) {
  QTest::keyClicks(form->tagEdit, "TT 101");
  // The hook records the proposed name before it answers, so the proposal can be checked although
  // the dialog is cancelled.
  env->fileAnswer.clear();  // cancel: nothing written, nothing changed
  form->saveDatasetFile(form->saveDatasetButton);
  ASSERT_EQ(env->dialogs.size(), 1u);
  // The space in "TT 101" becomes an underscore. Only the end is compared, because a folder may
  // precede the name.
  EXPECT_TRUE(env->dialogs[0].Proposed.endsWith(
      "TT_101_71300_" + QDate::currentDate().toString("yyyy-MM-dd") + ".dat"))
      << env->dialogs[0].Proposed.toStdString();
  EXPECT_TRUE(State().CurrentFile.isEmpty());
}

TEST_F(Framework, PdfExportProposesTagModelAndDateInTheLastFolder) {
  QTest::keyClicks(form->tagEdit, "TT 101");
  // Takes the place of the folder used last. The proposal must be a full path inside it, and
  // cancelling must leave the directory empty.
  env->core->SavePDFDialog.InitialDir = dir.path();
  env->fileAnswer.clear();  // cancel: nothing written
  form->exportPdfAction->trigger();
  ASSERT_EQ(env->dialogs.size(), 1u);
  EXPECT_EQ(env->dialogs[0].Proposed,
            Path("TT_101_71300_" + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf"));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Framework, MenusOfferHelpContentsTheCommunicationSettingsAndMarkTheLanguage) {
  EXPECT_TRUE(form->helpContentsAction->isVisible());
  EXPECT_EQ(form->helpContentsAction->text(), "Hilfethemen");
  EXPECT_EQ(form->communicationAction->text(), "Kommunikation ...");
  // Collects every checked language, so comparing with a one-element list also proves that the
  // previous language lost its mark.
  auto checked = [this] {
    QStringList on;
    for (QAction* a : {form->germanAction, form->englishAction, form->frenchAction})
      if (a->isChecked()) on << a->text();
    return on;
  };
  EXPECT_EQ(checked(), QStringList{"Deutsch"});
  // The indices are 0 German, 1 English and 2 French.
  form->onLanguageChosen(2);
  EXPECT_EQ(checked(), QStringList{QString::fromUtf8("Français")});
  EXPECT_EQ(form->helpContentsAction->text(), "Sommaire de l'aide");
  form->onLanguageChosen(1);
  EXPECT_EQ(checked(), QStringList{"English"});
  EXPECT_EQ(form->helpContentsAction->text(), "Help contents");
  EXPECT_EQ(form->communicationAction->text(), "Communication ...");

  // The communication settings come up over the model window, whole title.
  form->show();
  bool shown = false;
  // Queued before the trigger, because trigger() doesn't return until the dialog closes. The timer
  // fires inside the dialog's event loop, inspects it and rejects it; without the reject the test
  // would hang.
  QTimer::singleShot(0, env->modbus, [&] {
    shown = env->modbus->isVisible();
    EXPECT_EQ(env->modbus->windowTitle(), "Settings - Communication");
    // The width must exceed the title text by at least 150 pixels, so that the title isn't cut
    // off.
    EXPECT_GE(env->modbus->width(),
              env->modbus->fontMetrics().horizontalAdvance(env->modbus->windowTitle()) + 150);
    EXPECT_TRUE(form->geometry().contains(env->modbus->geometry().center()));
    env->modbus->reject();
  });
  form->communicationAction->trigger();
  // Stays false if the dialog never ran, in which case the checks in the timer would have been
  // skipped unnoticed.
  EXPECT_TRUE(shown);
  form->onLanguageChosen(0);
}

TEST_F(Framework, TagKeepsSixteenCharactersAndIsNewToTheDeviceOnly) {
  // Seventeen characters are typed; the last one, Q, must be dropped in the field and in the
  // record.
  QTest::keyClicks(form->tagEdit, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(form->tagEdit->text(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(FixedTextToString(DeviceRecord().Messstelle), "ABCDEFGHIJKLMNOP");
  EXPECT_FALSE(State().FileModified);
  EXPECT_TRUE(State().DeviceModified) << "the device holds a tag of its own";
  form->tagEdit->clear();
  QTest::keyClicks(form->tagEdit, "T1");
  // After "T1" indices 0 and 1 are in use. Index 2 held C from the longer tag, so a NUL there
  // shows that the old rest was overwritten.
  EXPECT_EQ(DeviceRecord().Messstelle[2], '\0') << "the rest is NUL-padded";
}

TEST_F(Framework, OpeningAFileAsksSaveThenTransferAndCancelAborts) {
  SaveAs(Path("a.dat"));
  Edit();  // both flags set
  env->dialogs.clear();
  env->questions.clear();
  // Answers are taken in order: No to saving, then Cancel to the transfer question. Both questions
  // appear, and the file dialog must not.
  env->answers = {TDialogForm::kNo, TDialogForm::kCancel};
  form->openDatasetFile();
  ASSERT_EQ(env->questions.size(), 2u);
  EXPECT_TRUE(env->questions[1].contains("zum Gerät übertragen"));
  EXPECT_TRUE(env->dialogs.empty()) << "cancelled before the dialog";

  env->questions.clear();
  // Nothing was saved or transferred, so the save question comes again. Cancelling it must end the
  // action before the transfer question, hence one question only.
  env->answers = {TDialogForm::kCancel};
  form->openDatasetFile();
  EXPECT_EQ(env->questions.size(), 1u);
  EXPECT_TRUE(env->dialogs.empty());
}

TEST_F(Framework, OpenedFileShowsNoMarkerAndClosesWithoutQuestion) {
  form->sensorList->setCurrentIndex(3);  // Pt 1000
  // The handler is called by hand after the index is set, so the record follows the list whichever
  // signal the window listens to.
  form->onSensorChanged();
  SaveAs(Path("pt1000.dat"));
  form->sensorList->setCurrentIndex(0);
  form->onSensorChanged();
  // With both flags cleared, opening has no reason to ask anything, and the empty question list at
  // the end covers the opening as well as the closing.
  State().DeviceModified = false;
  State().FileModified = false;

  env->questions.clear();
  env->fileAnswer = Path("pt1000.dat");
  form->openDatasetFile();
  EXPECT_EQ(form->sensorList->currentIndex(), 3);
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 - pt1000.dat");
  EXPECT_EQ(State().CurrentFile, Path("pt1000.dat"));
  EXPECT_EQ(env->core->SaveDialog1.FileName, Path("pt1000.dat"));
  EXPECT_EQ(env->core->RecentFile(0), Path("pt1000.dat"));
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(env->questions.empty());
}

// The status line says where the data shown came from: nothing for the
// defaults, the file's name once one is opened (at start-up or later), in
// the language chosen; below the client area, which keeps its size.
TEST_F(Framework, StatusLineNamesTheFileOpenedInEveryLanguage) {
  EXPECT_TRUE(form->originLabel->text().isEmpty());
  // Subtracting the client area and the menu from the window's preferred height leaves what else
  // was added, which must be exactly the status line.
  const int grownBy =
      form->sizeHint().height() - form->client->height() - form->mainMenu->sizeHint().height();
  EXPECT_EQ(grownBy, form->statusLine->sizeHint().height());
  // The window isn't shown in this test, so the layout is activated by hand to give the widgets
  // their positions before they are compared.
  form->layout()->activate();
  EXPECT_GT(form->statusLine->y(), form->client->geometry().bottom());
  EXPECT_EQ(form->width(), form->client->width());

  SaveAs(Path("kessel.dat"));
  EXPECT_TRUE(form->originLabel->text().isEmpty()) << "saving opens nothing";
  env->fileAnswer = Path("kessel.dat");
  form->openDatasetFile();
  EXPECT_EQ(form->originLabel->text(), "aus Datei: kessel.dat");
  form->onLanguageChosen(1);
  EXPECT_EQ(form->originLabel->text(), "from file: kessel.dat");
  form->onLanguageChosen(2);
  EXPECT_EQ(form->originLabel->text(), "du fichier : kessel.dat");
  form->onLanguageChosen(0);

  form.reset();
  // A file to open at start-up is handed over as the save dialog's file name together with
  // OpenFromFile; the new window's first tick loads it.
  env->core->SaveDialog1.FileName = Path("kessel.dat");
  State().OpenFromFile = true;
  form = env->Create<TKR71300Form>();
  form->onStartupTick();
  EXPECT_EQ(form->originLabel->text(), "aus Datei: kessel.dat");
}

TEST_F(Framework, FileOpenedAtStartUpIsShownUnchanged) {
  form->characteristicGroup->SetItemIndex(1);
  SaveAs(Path("falling.dat"));
  form.reset();
  // Cleared so that the file name in the caption can only come from the load at start-up, not from
  // the save above.
  State().CurrentFile.clear();
  env->core->SaveDialog1.FileName = Path("falling.dat");
  State().OpenFromFile = true;
  form = env->Create<TKR71300Form>();
  form->onStartupTick();
  // The tick uses up the request, so a window created later doesn't load the file again.
  EXPECT_FALSE(State().OpenFromFile);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 - falling.dat");
  EXPECT_FALSE(State().FileModified);
}

TEST_F(Framework, SavingToAFileLeavesTheTransferQuestion) {
  // The file takes the settings, the device still lacks them.
  Edit();
  SaveAs(Path("a.dat"));
  EXPECT_FALSE(State().FileModified);
  EXPECT_TRUE(State().DeviceModified);

  Edit();
  // An ordinary file used as a folder makes the write fail whatever rights the test runs with.
  QFile plain(Path("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  SaveAs(Path("plain/b.dat"));  // no file can be created below a file
  ASSERT_EQ(env->messages.size(), 1u);
  EXPECT_EQ(env->messages[0], "Fehler beim Schreiben der Datei!\n" + Path("plain/b.dat"));
  // A failed save must leave both flags and the caption's marker, so that the change isn't taken
  // for saved.
  EXPECT_TRUE(State().FileModified);
  EXPECT_TRUE(State().DeviceModified);
  EXPECT_TRUE(form->windowTitle().endsWith(" *"));
}

// Every rejected file: its message, and the record and current file as they were.
TEST_F(Framework, RejectedFilesChangeNothing) {
  // Selects a sensor other than the start-up one, so that a rejected file which reset the record
  // to defaults would show up in the comparison.
  form->sensorList->setCurrentIndex(2);
  form->onSensorChanged();
  SaveAs(Path("good.dat"));
  QFile good(Path("good.dat"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  good.close();

  // Recomputes the checksum over everything but the last two bytes and stores it there, low byte
  // first: 0x1234 becomes 0x34, 0x12. Without this, the altered version and model would be
  // rejected as damaged files before their own checks were reached.
  auto reframed = [](QByteArray f) {
    const uint16_t crc = DatasetCrc(std::span(reinterpret_cast<const uint8_t*>(f.constData()),
                                              static_cast<size_t>(f.size() - 2)));
    f[f.size() - 2] = static_cast<char>(crc & 0xFF);
    f[f.size() - 1] = static_cast<char>(crc >> 8);
    return f;
  };
  QByteArray changed = bytes, version2 = bytes, kr71500 = bytes;
  // The payload starts at byte 3, so this is payload byte 49. The checksum is left as it was and
  // no longer fits.
  changed[3 + 49] = 1;
  version2[0] = 2;
  // Bytes 3 and 4 hold the model code, 2 and 2 for this window; the second becomes 4.
  kr71500[4] = 4;
  struct {
    const char* name;
    QByteArray content;
    const char* message;
  } cases[] = {
      {"changed.dat", changed, "Datei fehlerhaft!"},
      {"short.dat", bytes.left(264), "Datei fehlerhaft!"},
      {"long.dat", bytes + QByteArray(1, '\0'), "Datei fehlerhaft!"},
      {"empty.dat", QByteArray(), "Datei fehlerhaft!"},
      {"huge.dat", QByteArray(2000, '\1'), "Datei fehlerhaft!"},
      {"version2.dat", reframed(version2), "Datensatz-Version wird nicht unterstützt!"},
      {"kr71500.dat", reframed(kr71500), "Datensatz passt nicht zum Gerät!"},
      {"missing.dat", QByteArray(), "Fehler beim Lesen der Datei!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing file is never created, so that case fails on reading.
    if (QLatin1String(c.name) != QLatin1String("missing.dat")) {
      QFile f(Path(c.name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    // Set anew for each case, so that a mismatch left by an earlier file can't carry over.
    DeviceRecord().MatchState = TMatchState::Matches;
    const std::vector<uint8_t> before = EncodeKr713x0Payload(DeviceRecord());
    env->messages.clear();
    EXPECT_FALSE(form->LoadDatasetFile(Path(c.name)));
    ASSERT_EQ(env->messages.size(), 1u);
    // The message names the file.
    EXPECT_EQ(env->messages[0], QString::fromUtf8(c.message) + '\n' + Path(c.name));
    EXPECT_EQ(State().CurrentFile, Path("good.dat"));
    // Works on a copy: MatchState is checked first and then levelled, so that the encoded payload
    // is compared for everything else.
    TDeviceRecord now = DeviceRecord();
    const bool otherModel = QLatin1String(c.name) == QLatin1String("kr71500.dat");
    EXPECT_EQ(now.MatchState, otherModel ? TMatchState::OtherModel : TMatchState::Matches);
    now.MatchState = TMatchState::Matches;
    EXPECT_EQ(EncodeKr713x0Payload(now), before);
  }
}

TEST_F(Framework, LoadingKeepsTheDeviceInformationAndShowsThePcSet) {
  SaveAs(Path("a.dat"));
  // Set after a.dat was written, so the file doesn't carry these values. Loading must keep the
  // serial number and firmware, while Mode goes from 0 to 1 to show the PC set.
  DeviceRecord().SerialNo = 4711;
  DeviceRecord().Firmware = 0x0312;
  DeviceRecord().Mode = 0;
  ASSERT_TRUE(form->LoadDatasetFile(Path("a.dat")));
  EXPECT_EQ(DeviceRecord().SerialNo, 4711u);
  EXPECT_EQ(DeviceRecord().Firmware, 0x0312);
  EXPECT_EQ(DeviceRecord().Mode, 1);
  SaveAs(Path("b.dat"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadDatasetBytes(Path("b.dat"), &bytes));
  TDeviceRecord back;
  // Skips the 3 bytes before the payload and leaves out the 2 checksum bytes after it: 3 + 260 + 2
  // = 265 bytes in the file.
  DecodeKr713x0Payload(std::span(bytes).subspan(3, 260), back);
  EXPECT_EQ(back.SerialNo, 4711u);
}

TEST_F(Framework, FileOfAFailedReadStillOpensInItsWindow) {
  // A read that found no device leaves the identification at 255; the file
  // must still carry the window's model code.
  DeviceRecord().CodeLo = DeviceRecord().CodeHi = 255;
  SaveAs(Path("a.dat"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadDatasetBytes(Path("a.dat"), &bytes));
  // The window's own code must be written in place of the two 255s; otherwise the load below would
  // reject the file as one of another model.
  EXPECT_EQ(bytes[3], 2);
  EXPECT_EQ(bytes[4], 2);
  env->messages.clear();
  EXPECT_TRUE(form->LoadDatasetFile(Path("a.dat")));
  EXPECT_TRUE(env->messages.empty());
}

TEST_F(Framework, ShowRecordKeepsBothFlags) {
  for (bool file : {false, true})
    for (bool device : {false, true}) {
      State().FileModified = file;
      State().DeviceModified = device;
      // Alternates between 2 and 3, so that each ShowRecord() really changes the output selection.
      // With an unchanged value no handler would run and the flags would be kept without proving
      // anything.
      DeviceRecord().Pc.Ausgang = DeviceRecord().Pc.Ausgang == 2 ? 3 : 2;  // the handler runs
      form->ShowRecord();
      EXPECT_EQ(State().FileModified, file);
      EXPECT_EQ(State().DeviceModified, device);
    }
}

TEST_F(Framework, LanguageSwitchTranslatesAndKeepsTheSelection) {
  // An entry away from the default, so that a list refilled in the new language and fallen back to
  // its first entry would be noticed.
  form->sensorList->setCurrentIndex(6);
  form->onSensorChanged();
  form->onLanguageChosen(1);
  EXPECT_EQ(State().Language, "en_EN");
  EXPECT_EQ(form->aboutAction->text(), "About VESTRIN ...");
  EXPECT_EQ(form->sensorLabel->text(), "Sensor type");
  EXPECT_EQ(form->outputGroup->title(), " Output ");
  EXPECT_EQ(form->characteristicGroup->Items(), (QStringList{"rising", "falling"}));
  EXPECT_EQ(form->sensorList->currentIndex(), 6);
  EXPECT_EQ(form->sensorList->currentText(), "JPt 100   (Tc 3916)");
  EXPECT_EQ(form->connectionList->itemText(0), "4-wire");
  EXPECT_EQ(form->titleLabel->text(), "Pt Temperature Transmitter 71300");
  form->onLanguageChosen(2);
  EXPECT_EQ(form->backToSelectionAction->text(),
            QString::fromUtf8("Retour à\u00a0 la sélection de l'appareil"));
  EXPECT_EQ(form->connectionLabel->text(), "Connecteur");
  // Puts the texts back to German, which the other tests expect.
  form->onLanguageChosen(0);
}
