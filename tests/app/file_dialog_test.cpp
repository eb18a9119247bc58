// Where the file dialogs open, and the filter conversion they rely on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "FileDialogs.h"

TEST(FileDialogStart, RemembersFolderAndNameAndClimbsOutOfMissingFolders) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString root = tmp.path();
  // The only folders that exist below the root; every other folder in the table is missing on
  // purpose.
  ASSERT_TRUE(QDir(root).mkpath("plant/line1"));
  struct Case {
    QString initialDir, fileName, expected;
  };
  // A missing folder is replaced by its nearest existing parent: gone/deeper leads to the root. A
  // file name with a path of its own wins over InitialDir: stick/TT101.dat becomes TT101.dat in
  // the root, although plant exists. A bare name is joined to InitialDir, or stays bare if that is
  // empty.
  const Case cases[] = {
      {"", "", ""},
      {root + "/plant", "", root + "/plant"},
      // A documents folder that was never created: start above it, with no
      // file name made up from the folder's name.
      {root + "/plant/Documents", "", root + "/plant"},
      {root + "/gone/deeper", "", root},
      {root + "/plant/line1", root + "/plant/line1/TT101.dat", root + "/plant/line1/TT101.dat"},
      {root + "/plant", root + "/stick/TT101.dat", root + "/TT101.dat"},
      {root + "/plant", "TT101.dat", root + "/plant/TT101.dat"},
      {root + "/old", "TT101.dat", root + "/TT101.dat"},
      {"", "TT101.dat", "TT101.dat"},
  };
  for (const Case& c : cases) {
    TFileDialog d;
    d.InitialDir = c.initialDir;
    d.FileName = c.fileName;
    EXPECT_EQ(DialogStartPath(d), c.expected)
        << c.initialDir.toStdString() << " | " << c.fileName.toStdString();
  }
}

TEST(FileDialogStart, AFolderGoneUpToItsTopEndsAtTheRoot) {
  TFileDialog d;
  d.InitialDir = "/nonexistent-vestrin-root/a/b";
  EXPECT_EQ(DialogStartPath(d), "/");
  d.FileName = "/nonexistent-vestrin-root/TT101.dat";
  // The name is joined to the root with one slash, not two. InitialDir is still set from above and
  // plays no part, because the file name has its own path.
  EXPECT_EQ(DialogStartPath(d), "/TT101.dat");
}

TEST(FileDialogFilter, PipeFiltersBecomeQtFilters) {
  // Here the label already shows its pattern in brackets, so it is taken as it is. In the next
  // case it does not, so the pattern is added, with the semicolon turned into the space that Qt
  // expects.
  EXPECT_EQ(ToQtFilter("Geraetedaten (*.dat)|*.dat|Alle Dateien (*.*)|*.*"),
            "Geraetedaten (*.dat);;Alle Dateien (*.*)");
  EXPECT_EQ(ToQtFilter("PDF|*.pdf;*.PDF"), "PDF (*.pdf *.PDF)");
  EXPECT_EQ(ToQtFilter(""), "");
}

// The real dialogs, driven as a user would: type a name, press OK, answer
// the overwrite question.
namespace {

// Works through steps: 0 types the name and accepts, 1 waits for a question or for the dialog to
// close, 2 cancels the dialog after No, 3 ends after Yes. An object serves for one dialog only,
// since step and question are not reset.
struct DialogDriver {
  QString typed;
  QMessageBox::StandardButton answer = QMessageBox::No;
  QString question;  // text of the overwrite question, if one came
  int step = 0;
  QTimer timer;

  // Has to be called before the dialog opens, because that call blocks. The ticks then run inside
  // the dialog's event loop.
  void Start() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    timer.start();
  }
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (step == 0) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      // The dialog may not be up yet; step stays 0 and the next tick, 10 ms later, tries again.
      if (!dialog) return;
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) return;
      edit->setText(typed);
      step = 1;
      // Queued so that this tick returns first. A direct call could open the overwrite question
      // and wait for its answer inside the very handler that has to give it.
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    } else if (step == 1) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        question = box->text();
        // The step is set before the click, so the next tick already knows whether a file dialog
        // is left to be cancelled.
        step = answer == QMessageBox::No ? 2 : 3;
        box->button(answer)->click();
      } else if (!modal) {
        timer.stop();  // the dialog closed without a question
      }
    } else if (step == 2) {
      // Declined: the file dialog is still open; the user cancels it.
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        timer.stop();
        dialog->reject();
      }
    } else {
      timer.stop();
    }
  }
};

struct RealDialogs : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QFile f(tmp.filePath("kessel.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    d.InitialDir = tmp.path();
    d.Filter = "Geraetedaten (*.dat)|*.dat|Alle Dateien (*.*)|*.*";
    d.DefaultExt = ".dat";
  }
  // A file that is missing or cannot be read gives an empty array, the same as an empty file.
  QByteArray Content(const QString& name) {
    QFile f(tmp.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir tmp;
  TFileDialog d;
  DialogDriver driver;
};

}  // namespace

TEST_F(RealDialogs, SaveAsksBeforeReplacingTheFileTheExtensionNames) {
  driver.typed = "kessel";
  driver.answer = QMessageBox::No;
  driver.Start();
  EXPECT_FALSE(ExecuteSaveDialog(nullptr, d));
  // The typed name had no extension, yet the question names kessel.dat: the extension is added
  // before the check for an existing file.
  EXPECT_TRUE(driver.question.contains("kessel.dat")) << driver.question.toStdString();
  EXPECT_EQ(Content("kessel.dat"), "old");

  // A second driver is needed because the first has finished its steps and still holds its
  // question.
  DialogDriver yes;
  yes.typed = "kessel";
  yes.answer = QMessageBox::Yes;
  yes.Start();
  ASSERT_TRUE(ExecuteSaveDialog(nullptr, d));
  EXPECT_FALSE(yes.question.isEmpty());
  EXPECT_EQ(QFileInfo(d.FileName).fileName(), "kessel.dat");
}

TEST_F(RealDialogs, SaveOfANewNameAddsTheExtensionWithoutAQuestion) {
  driver.typed = "neu";
  driver.Start();
  ASSERT_TRUE(ExecuteSaveDialog(nullptr, d));
  EXPECT_TRUE(driver.question.isEmpty());
  EXPECT_EQ(QFileInfo(d.FileName).fileName(), "neu.dat");
}

TEST_F(RealDialogs, OpenTakesAnExistingNameWithoutExtensionAsItIs) {
  // Now kessel and kessel.dat exist side by side. Opening has to return the name as typed,
  // although DefaultExt is still ".dat".
  QFile f(tmp.filePath("kessel"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  d.Filter = "Alle Dateien (*)|*";
  driver.typed = "kessel";
  driver.Start();
  ASSERT_TRUE(ExecuteOpenDialog(nullptr, d));
  EXPECT_EQ(d.FileName, tmp.filePath("kessel"));

  // The same through the hook that stands in for the dialog elsewhere.
  SetFileDialogHook([&](FileDialogKind, const TFileDialog&) { return tmp.filePath("kessel"); });
  ASSERT_TRUE(ExecuteOpenDialog(nullptr, d));
  EXPECT_EQ(d.FileName, tmp.filePath("kessel"));
  // No file called "neu" exists, so saving adds the extension even when the path comes from the
  // hook.
  SetFileDialogHook([&](FileDialogKind, const TFileDialog&) { return tmp.filePath("neu"); });
  ASSERT_TRUE(ExecuteSaveDialog(nullptr, d));
  EXPECT_EQ(d.FileName, tmp.filePath("neu.dat")) << "a new name still gets the extension";
  // Removes the hook, which refers to this test's folder and would otherwise stay set for later
  // dialogs.
  SetFileDialogHook({});
}
