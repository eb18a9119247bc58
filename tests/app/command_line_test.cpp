// The program's command line (help, version, a dataset to open at start) and
// what an installed program needs: its help pages found from either layout.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "AboutForm.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "CoreForm.h"
#include "DatasetFile.h"
#include "DeviceRecord.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "FormDiag.h"
#include "Help.h"
#include "Kr713x0Form.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "PDFExportForm.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "TaggedTimer.h"
#include "TestEnv.h"

namespace {

using TAction = TCommandLine::TAction;

// --- Parsing -------------------------------------------------------------------

struct ParseCase {
  const char* what;
  QStringList arguments;  // after the program name
  TAction action;
  QString file;        // expected DatasetFile
  QStringList inText;  // each must appear in Text
  QStringList notInText;
};

TEST(CommandLine, ReadsFileHelpVersionAndRefusesWhatItCannotFollow) {
  QCoreApplication::setApplicationVersion(kProgramVersion);
  const QString here = QDir::currentPath();
  const ParseCase cases[] = {
      {"nothing", {}, TAction::Run, {}, {}, {}},
      {"absolute file", {"/data/Kessel 3.dat"}, TAction::Run, "/data/Kessel 3.dat", {}, {}},
      {"relative file, made absolute", {"sub/K3.dat"}, TAction::Run, here + "/sub/K3.dat", {}, {}},
      {"Qt's options are not a file",
       {"-platform", "offscreen", "-style=fusion", "/d/a.dat"},
       TAction::Run,
       "/d/a.dat",
       {},
       {}},
      {"version", {"--version"}, TAction::Print, {}, {"VESTRIN 3.0.4\n"}, {}},
      {"short version", {"-v"}, TAction::Print, {}, {"VESTRIN 3.0.4\n"}, {}},
      {"help",
       {"--help"},
       TAction::Print,
       {},
       {"Usage:", "[file]", "-h, --help", "-v, --version", "Dataset file (.dat)"},
       {"platform", "stylesheet"}},
      {"help wins over a file", {"a.dat", "-h"}, TAction::Print, {}, {"Usage:"}, {}},
      {"unknown option", {"--bogus"}, TAction::Fail, {}, {"'bogus'", "--help"}, {}},
      {"option value missing", {"-platform"}, TAction::Fail, {}, {"platform"}, {}},
      {"two files", {"a.dat", "b.dat"}, TAction::Fail, {}, {"only one dataset file"}, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TCommandLine line = ParseCommandLine(QStringList{"vestrin"} + c.arguments);
    EXPECT_EQ(line.Action, c.action);
    EXPECT_EQ(line.DatasetFile, c.file);
    for (const QString& part : c.inText)
      EXPECT_TRUE(line.Text.contains(part)) << line.Text.toStdString();
    for (const QString& part : c.notInText)
      EXPECT_FALSE(line.Text.contains(part)) << line.Text.toStdString();
    // main() makes this decision before any application object exists; it
    // must agree with the full reading.
    EXPECT_EQ(StartsWindows(QStringList{"vestrin"} + c.arguments), c.action == TAction::Run);
  }
}

// --- The program itself ----------------------------------------------------------

// Help, version and errors must work where no window system is reachable
// (a terminal over ssh, a package check): the program answers them before
// it would connect to a display.
TEST(ProgramBinary, AnswersWithoutADisplay) {
  struct Case {
    QStringList arguments;
    int exitCode;
    QString out;  // start of standard output
    QString err;  // part of standard error
  };
  const Case cases[] = {
      {{"--version"}, 0, "VESTRIN 3.0.4\n", {}},
      {{"-platform", "xcb", "--help"}, 0, "Usage: ", {}},
      {{"--no-such-option"}, kUsageExitCode, {}, "Unknown option 'no-such-option'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VESTRIN_PROGRAM), c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
    EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
  }
}

// --- A dataset named on the command line -------------------------------------------

// The lasting windows as the program creates them, with the start-up tick
// running, and hooks in place of every modal box.
class StartFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(configDir.isValid() && dataDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir.path());
    // No About window at start and no port window before a model window:
    // nothing modal comes between the start and the file.
    {
      QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
      s.setValue("Version", kProgramVersion);
      s.setValue("StartInfo", 0);
      s.setValue("COMdialog", 0);
    }
    State().Reset();
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
    SetFileDialogHook([this](FileDialogKind, const TFileDialog&) { return dialogAnswer; });
    TDialogForm::SetAnswerHook([](TDialogForm&) { return TDialogForm::kNo; });

    program = std::make_unique<TProgram>();
    core = program->Core;
  }
  void TearDown() override {
    program.reset();
    SetMessageHook(nullptr);
    SetFileDialogHook(nullptr);
    TDialogForm::SetAnswerHook(nullptr);
    State().Reset();
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(dataDir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QString WriteKr71300Dataset(const QString& name, const QString& tag) {
    TDeviceRecord r{};
    r.CodeLo = 2;
    r.CodeHi = 2;
    SetFixedText(r.Messstelle, tag);
    const std::vector<uint8_t> file = FrameDataset(EncodeKr713x0Payload(r));
    return WriteFile(name, QByteArray(reinterpret_cast<const char*>(file.data()),
                                      static_cast<qsizetype>(file.size())));
  }
  // What the program does with its command line.
  void Start(const QString& argument) {
    const TCommandLine line = ParseCommandLine({"vestrin", argument});
    ASSERT_EQ(line.Action, TAction::Run);
    core->StartFile = line.DatasetFile;
    core->show();
  }

  QTemporaryDir configDir;
  QTemporaryDir dataDir;
  std::unique_ptr<TProgram> program;
  TCoreForm* core = nullptr;
  QStringList messages;
  QString dialogAnswer;
};

TEST_F(StartFile, OpensTheDatasetInItsModelWindow) {
  const QString path = WriteKr71300Dataset("Kessel 3.dat", "TT 7");
  Start(path);

  // The model window runs modally, inside the event loop that opened it, so
  // it is looked at from a timer while it is open, then closed.
  struct Seen {
    bool shown = false;
    bool selectionHidden = false;
    QString title;
  } seen;
  QDeadlineTimer deadline(30000);
  QTimer probe;
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* window = qobject_cast<TKr713x0Form*>(core->ModelWindow());
    if (!window) return;
    if (window->tagEdit->text() == "TT 7" && window->isVisible()) {
      seen = {true, !core->isVisible(), window->windowTitle()};
    } else if (!deadline.hasExpired()) {
      return;
    }
    probe.stop();
    core->ModelWindow()->close();  // as the window's close button does
  });
  probe.start();
  ASSERT_TRUE(WaitUntil([&] { return !probe.isActive() && core->ModelWindow() == nullptr; }));
  EXPECT_TRUE(seen.shown) << "the model window did not show the file";
  EXPECT_TRUE(seen.selectionHidden);
  EXPECT_TRUE(seen.title.contains("Kessel 3.dat")) << seen.title.toStdString();
  EXPECT_EQ(State().CurrentFile, path);
  EXPECT_EQ(core->RecentFile(0), path);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_TRUE(core->isVisible());
}

TEST_F(StartFile, BadFilesGiveTheMessagesOfFileOpenAndTheProgramStaysUsable) {
  struct Case {
    const char* what;
    QString path;
  };
  const Case cases[] = {
      {"missing", dataDir.filePath("missing.dat")},
      {"not a dataset", WriteFile("notes.dat", "Kessel 3, Pt100, 0 ... 150 degrees C\n")},
      {"unknown model", WriteFile("other.dat", QByteArray::fromHex("0104000707"))},
  };
  core->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // File -> Open with the same file, for comparison.
    messages.clear();
    dialogAnswer = c.path;
    core->openDatasetFile();
    const QStringList fromMenu = messages;
    ASSERT_FALSE(fromMenu.isEmpty());
    EXPECT_EQ(core->ModelWindow(), nullptr);

    // The same file from the command line, as the program gets it at start.
    messages.clear();
    core->StartFile = ParseCommandLine({"vestrin", c.path}).DatasetFile;
    core->Timer1->Tag = TSelectionTick::StartUp;  // the start-up tick, which takes the file
    core->onSelectionTick();
    ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, fromMenu);
    EXPECT_EQ(core->ModelWindow(), nullptr);
    EXPECT_TRUE(core->isVisible());
    EXPECT_TRUE(core->MenuItem9->isEnabled());
  }
}

// --- Help pages: build tree and installed tree ---------------------------------------

TEST(HelpPages, FoundNextToTheProgramOrInItsInstalledDataFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString build = root.filePath("build/bin");
  const QString installed = root.filePath("usr/bin");
  const QString bare = root.filePath("bare/bin");
  ASSERT_TRUE(QDir().mkpath(build + "/help/de"));
  ASSERT_TRUE(QDir().mkpath(installed));
  ASSERT_TRUE(QDir().mkpath(root.filePath("usr/share/vestrin/help/de")));
  ASSERT_TRUE(QDir().mkpath(bare));

  EXPECT_EQ(HelpRootFor(build), build + "/help/");
  EXPECT_EQ(HelpRootFor(installed), root.filePath("usr/share/vestrin/help/"));
  // Neither: the place next to the program, named in the message.
  EXPECT_EQ(HelpRootFor(bare), bare + "/help/");
}

}  // namespace
