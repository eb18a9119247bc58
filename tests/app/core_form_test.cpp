// The selection window: language switch, model start, dataset files, recent
// files, settings at start and close, start-up tick.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "AppStrings.h"
#include "ProgramState.h"
#include "ui_fixture.h"

namespace {

// Stands in for the model windows: records each start and closes at once.
struct FakeModels {
  // A snapshot taken while the started window is still open. Tests read it after the start has
  // returned, when the selection window is back and the flag is cleared, so these values could no
  // longer be observed then.
  struct Run {
    int row;
    bool openFromFile;
    bool selectionHidden;
    QString fileForWindow;
  };
  std::vector<Run> runs;
  // The returned function keeps plain pointers to this object and to the selection window. No
  // model may be started once this object is gone, although the factory stays set.
  ModelWindowFactory Factory(TCoreForm* core) {
    return [this, core](int row, QWidget*) {
      auto* window = new QDialog;
      // The zero timer fires only when an event loop runs, so the record shows the state after the
      // caller has finished its own preparations. Using the window as context drops the call if
      // the window is deleted first.
      QTimer::singleShot(0, window, [this, core, row, window] {
        runs.push_back({row, State().OpenFromFile, !core->isVisible(), core->SaveDialog1.FileName});
        // Has to follow the push_back, which copies this flag; cleared earlier, every run would be
        // recorded as not opened from a file.
        State().OpenFromFile = false;  // the model window's start-up tick does this
        window->accept();
      });
      return window;
    };
  }
};

QStringList Captions(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Takes the first entry whose caption matches exactly, so with two equal captions the upper one is
// selected. A failed assertion leaves only this helper; the calling test goes on without a
// selection.
void Select(QListWidget* list, const QString& caption) {
  const auto items = list->findItems(caption, Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << caption.toStdString();
  list->setCurrentItem(items.first());
}

class SelectionWindow : public ShellWindows {
 protected:
  QTemporaryDir dir;
  // Returns the full path. The file object is closed when the function ends, so the bytes are on
  // disk before a test opens the file. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  QString WriteDataset(const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
};

TEST_F(SelectionWindow, LanguageSwitchRetitlesMenusAndButtonsAtOnce) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=de_DE\n");
  core->show();
  EXPECT_EQ(core->MDatei->title(), "Datei");
  EXPECT_EQ(core->MenuItem9->text(), "Öffnen ...");
  EXPECT_EQ(core->ButtonStart->text(), "Gerät auswählen");
  EXPECT_EQ(core->StatusPanel1->text(), " kein COM");
  // Selecting an entry fills panel 0 in the language of that moment; the checks after the switch
  // rely on this German text being there already.
  Select(core->ListView1, "71300");
  EXPECT_EQ(core->StatusPanel0->text(), "Pt-Temperatur-Messumformer 71300");

  core->MenuItem22->trigger();  // English
  EXPECT_EQ(State().Language, "en_EN");
  EXPECT_EQ(core->HelpFolder(), "en/");
  EXPECT_EQ(core->MDatei->title(), "File");
  EXPECT_EQ(core->MenuItem9->text(), "Open ...");
  EXPECT_EQ(core->MEinstellungen->title(), "Settings");
  EXPECT_EQ(core->MenuItem7->text(), "About VESTRIN ...");
  EXPECT_EQ(core->ButtonStart->text(), "Select Device");
  EXPECT_EQ(core->ButtonAutoStart->text(), "Automatic Selection");
  EXPECT_EQ(core->ButtonClose->text(), "Exit Program");
  EXPECT_EQ(core->StatusPanel1->text(), " no COM");
  EXPECT_EQ(core->MenuItem23->text(), "Français");
  // The check mark moved with the language.
  EXPECT_FALSE(core->MenuItem21->isChecked());
  EXPECT_TRUE(core->MenuItem22->isChecked());
  EXPECT_FALSE(core->MenuItem23->isChecked());
  EXPECT_EQ(modbus->windowTitle(), "Settings - Communication");
  EXPECT_EQ(modbus->Label1->text(), "Port");
  EXPECT_EQ(modbus->CheckBox1->text(), "View COM port selection");
  EXPECT_EQ(modbus->verifyCheckBox->text(), "Verify after writing");
  EXPECT_EQ(core->OpenDialog1.Filter, "Device data (*.dat)|*.dat|All files (*.*)|*.*");
  // The status text follows only when the entry is selected again.
  EXPECT_EQ(core->StatusPanel0->text(), "Pt-Temperatur-Messumformer 71300");
  // Without a selection there is nothing to describe or to start, so the panel empties and the
  // start button is disabled. Selecting 71300 again then builds the text anew, in English.
  core->ListView1->clearSelection();
  EXPECT_EQ(core->StatusPanel0->text(), "");
  EXPECT_FALSE(core->ButtonStart->isEnabled());
  Select(core->ListView1, "71300");
  EXPECT_EQ(core->StatusPanel0->text(), "Pt Temperature Transmitter 71300");

  // Qt's own texts (the standard Cancel button, file and print dialogs)
  // follow the program's language.
  const auto cancel = [&] { return modbus->CancelButton->text().remove('&'); };
  EXPECT_EQ(cancel(), "Cancel");
  core->MenuItem23->trigger();  // French
  EXPECT_EQ(core->MDatei->title(), "Fichier");
  EXPECT_EQ(cancel(), "Annuler");
  core->chooseLanguage(0);
  EXPECT_EQ(State().Language, "de_DE");
  EXPECT_EQ(core->MHilfe->title(), "Hilfe");
  EXPECT_EQ(cancel(), "Abbrechen");
}

TEST_F(SelectionWindow, StartsWithTheSevenModelsAndOnlyHelpContentsAndAbout) {
  CreateWindows();
  EXPECT_EQ(Captions(core->ListView1),
            (QStringList{"71400", "72100", "71100", "71300", "71500", "71700", "71900"}));
  EXPECT_EQ(core->windowTitle(), "VESTRIN");
  EXPECT_FALSE(core->ButtonStart->isEnabled());
  // isVisibleTo asks whether the button would appear if the window were shown, so the result does
  // not depend on the window being on screen.
  EXPECT_FALSE(core->ButtonAutoStart->isVisibleTo(core));
  EXPECT_TRUE(core->MHilfeInhalt->isVisible());
  EXPECT_FALSE(core->MHilfeThemen->isVisible());
  EXPECT_FALSE(core->MZurWebsite->isVisible());
  EXPECT_FALSE(core->MenuItem19->isVisible());
  EXPECT_TRUE(core->MenuItem7->isVisible());
  // "Beenden": Ctrl+Q as on the Linux desktop, Ctrl+F4 as ever.
  EXPECT_EQ(core->MenuItem3->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q),
                                 QKeySequence(Qt::CTRL | Qt::Key_F4)}));
  EXPECT_FALSE(core->Ntrenn->isVisible());
  EXPECT_EQ(core->ListView1->iconSize(), QSize(64, 64));
  EXPECT_FALSE(core->ListView1->item(0)->icon().isNull());
}

TEST_F(SelectionWindow, HiddenModelHasNoEntryAndEqualNamesOpenBothWindows) {
  // "72100=-" takes that model out of the list, and the 71500 line gives this model the caption
  // 71300. Six entries remain, two of them with the same caption.
  CreateWindows("[General]\nVersion=3.0.4\n72100=-\n71500=71300|Pt|Pt\n");
  EXPECT_EQ(Captions(core->ListView1),
            (QStringList{"71400", "71100", "71300", "71300", "71700", "71900"}));
  FakeModels models;
  core->SetModelWindowFactory(models.Factory(core));
  Select(core->ListView1, "71300");
  // Both windows run one after the other inside this click. The fake windows close through a
  // timer, so the two records can exist on the next line only if each start waits in an event loop
  // of its own.
  core->ButtonStart->click();
  ASSERT_EQ(models.runs.size(), 2u);
  // The rows are those of the model table, not list positions: with 72100 hidden, the first 71300
  // moves from list index 3 to 2, yet its own model still has to start.
  EXPECT_EQ(models.runs[0].row, kRowKR71300);
  EXPECT_EQ(models.runs[1].row, kRowKR71500);
  EXPECT_TRUE(models.runs[0].selectionHidden);
  // After several starts the last one counts as the selected device. By then the selection window
  // is visible again and no longer points to a model window.
  EXPECT_EQ(State().SelectedDevice, kRowKR71500);
  EXPECT_TRUE(core->isVisible());
  EXPECT_EQ(core->ModelWindow(), nullptr);
}

TEST_F(SelectionWindow, EnterAndDoubleClickStartTheSelectedModel) {
  CreateWindows();
  FakeModels models;
  core->SetModelWindowFactory(models.Factory(core));
  core->openSelectedModel();  // nothing selected: nothing happens
  EXPECT_TRUE(models.runs.empty());
  Select(core->ListView1, "71900");
  // The key goes to the list, not to the button, so this covers the list's own handling of Enter.
  // The start is complete when keyClick returns.
  QTest::keyClick(core->ListView1, Qt::Key_Return);
  ASSERT_EQ(models.runs.size(), 1u);
  EXPECT_EQ(models.runs[0].row, kRowKR71900);
  EXPECT_FALSE(models.runs[0].openFromFile);
  EXPECT_TRUE(State().CurrentFile.isEmpty());
}

TEST_F(SelectionWindow, WithoutPortTheCommunicationWindowComesFirstWhenAsked) {
  CreateWindows();
  FakeModels models;
  core->SetModelWindowFactory(models.Factory(core));
  modbus->CheckBox1->setChecked(true);
  bool commShown = false;
  // Has to be set up before the start, because openSelectedModel does not return while the
  // communication window is open.
  OnNextModal([&](QWidget* w) {
    // Checking that no run is recorded yet proves the order: the communication window comes before
    // the model window, not after it.
    commShown = (w == modbus) && models.runs.empty();
    // Cancelling the communication window does not cancel the start; one run is still expected
    // below.
    modbus->reject();
  });
  Select(core->ListView1, "71100");
  core->openSelectedModel();
  EXPECT_TRUE(commShown);
  ASSERT_EQ(models.runs.size(), 1u);

  modbus->CheckBox1->setChecked(false);
  core->openSelectedModel();  // a stray modal would make this test hang
  EXPECT_EQ(models.runs.size(), 2u);
}

TEST_F(SelectionWindow, OpeningADatasetStartsItsModelWithTheFile) {
  CreateWindows();
  FakeModels models;
  core->SetModelWindowFactory(models.Factory(core));
  // The file name holds no model number, so the 71300 row expected below can only come from the
  // content. The space in the name has to survive on the way to the model window.
  const QString file =
      WriteDataset("kessel 3.dat", QByteArray::fromHex("010203020200000000000000"));
  nextFile = file;
  // Detection, start and the end of the fake window all happen within this call, so the chosen
  // file has to be set beforehand.
  core->MenuItem9->trigger();
  ASSERT_EQ(models.runs.size(), 1u);
  EXPECT_EQ(models.runs[0].row, kRowKR71300);
  EXPECT_TRUE(models.runs[0].openFromFile);
  EXPECT_EQ(models.runs[0].fileForWindow, file);
  // Opening a file also moves the save dialog to that file's folder and puts the file at the top
  // of the recent list, whose menu entry and separator become visible.
  EXPECT_EQ(core->SaveDialog1.InitialDir, dir.path());
  EXPECT_EQ(core->RecentFile(0), file);
  EXPECT_TRUE(core->N1DateiAlt->isVisible());
  EXPECT_TRUE(core->Ntrenn->isVisible());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SelectionWindow, BadDatasetFilesGiveMessagesAndStayInTheRecentList) {
  // The language is fixed because the expected messages are the English texts; the last line takes
  // model 71900 out of the list.
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=en_EN\n71900=-\n");
  FakeModels models;
  core->SetModelWindowFactory(models.Factory(core));
  // Content that can be read but not used gives one message. A missing file and a folder cannot be
  // read at all and give two, the read error first. The files are written while this table is
  // built, before the loop starts.
  const struct {
    QString path;
    QStringList expected;  // each followed by the file's path
  } cases[] = {
      {WriteDataset("short.dat", QByteArray::fromHex("00000002")), {"File is corrupt!"}},
      {WriteDataset("foreign.dat", QByteArray("%PDF-1.4 foreign")), {"File is corrupt!"}},
      {WriteDataset("hidden.dat", QByteArray::fromHex("0000000208")), {"File is corrupt!"}},
      {dir.filePath("vanished.dat"), {"Error reading file!", "File is corrupt!"}},
      {dir.path(), {"Error reading file!", "File is corrupt!"}},
  };
  for (const auto& c : cases) {
    // The list collects messages over the whole test; without clearing, each case would also see
    // those of the cases before it.
    messages.clear();
    core->OpenDataset(c.path);
    QStringList expected;
    // Each message is followed by a line break and the path, for example "File is corrupt!", then
    // the full path of short.dat on the next line.
    for (const QString& m : c.expected) expected << m + '\n' + c.path;
    EXPECT_EQ(messages, expected) << c.path.toStdString();
    // A file that fails to open still goes to the top of the recent list.
    EXPECT_EQ(core->RecentFile(0), c.path);
  }
  EXPECT_TRUE(models.runs.empty());
  EXPECT_FALSE(State().OpenFromFile);
  // -1 is the answer for a file without a usable model, a value that no row of the table has.
  EXPECT_EQ(core->DetectFileDevice(cases[0].path), -1);
}

TEST_F(SelectionWindow, RecentEntriesShowShortPathsAndReopen) {
  // The settings count from 1 and RecentFile from 0: File1 is RecentFile(0) and File4 is
  // RecentFile(3).
  CreateWindows(
      "[General]\nVersion=3.0.4\n"
      "File1=/media/usb/Projekte/2026/Werk_Nord/Halle_3/Kessel_3/one.dat\n"
      "File2=/a/b/two.dat\nFile3=/a/b/three.dat\nFile4=/a/b/four&more.dat\n");
  // Only a long path is shortened; the tooltip always has the whole one.
  EXPECT_EQ(core->N1DateiAlt->text(), "/media/ ... /Werk_Nord/Halle_3/Kessel_3/one.dat");
  // A single '&' in a menu text marks the shortcut letter and would not be shown, so it is doubled
  // for display only. The stored path keeps one, as the last check of this test shows.
  EXPECT_EQ(core->N4DateiAlt->text(), "/a/b/four&&more.dat");
  EXPECT_EQ(core->N3DateiAlt->toolTip(), "/a/b/three.dat");
  // The entry at index 2 moves to 0, those at 0 and 1 move down by one, and index 3 keeps its
  // place. Nothing is duplicated or lost.
  core->N3DateiAlt->trigger();  // vanished file: two messages, list rotates
  EXPECT_EQ(messages.size(), 2);
  EXPECT_EQ(core->RecentFile(0), "/a/b/three.dat");
  EXPECT_EQ(core->RecentFile(1), "/media/usb/Projekte/2026/Werk_Nord/Halle_3/Kessel_3/one.dat");
  EXPECT_EQ(core->RecentFile(2), "/a/b/two.dat");
  EXPECT_EQ(core->RecentFile(3), "/a/b/four&more.dat");
}

TEST_F(SelectionWindow, FirstStartWritesSettingsAndCloseKeepsTheRun) {
  CreateWindows();
  {
    // The inner block ends the life of this settings object before the window writes again, so the
    // checks after closing use a newly opened one.
    auto s = OpenSettings();
    EXPECT_EQ(s->value("Version").toString(), "3.0.4");
    EXPECT_EQ(s->value("PosX").toString(), "10");
    EXPECT_FALSE(s->contains("ComAutoStart"));
  }
  core->chooseLanguage(2);
  State().TempUnit = 1;
  State().CurrentFile = "/x/y/z.dat";
  // Takes State().CurrentFile into the recent list, so the path has to be set first; it ends up as
  // File1 in the settings.
  core->UpdateRecentFiles();
  core->resize(640, 420);
  // Closing writes language, unit, recent files and size, so the settings may be opened for
  // checking only after this line.
  core->close();
  auto s = OpenSettings();
  EXPECT_EQ(s->value("Language").toString(), "fr_FR");
  EXPECT_EQ(s->value("TempMWZ").toString(), "1");
  EXPECT_EQ(s->value("File1").toString(), "/x/y/z.dat");
  EXPECT_EQ(s->value("DimX").toString(), "640");
  // ComAutoStart is absent after the first start and stays absent: closing must not add it as a
  // side effect.
  EXPECT_FALSE(s->contains("ComAutoStart"));
  EXPECT_FALSE(s->contains("company"));
  EXPECT_FALSE(s->contains("address"));
}

TEST_F(SelectionWindow, PositionOffEveryMonitorFallsBackToTheCorner) {
  // Only the position is replaced when it lies outside all monitors. The stored width of 700 is
  // still used.
  CreateWindows("[General]\nVersion=3.0.4\nPosX=30000\nPosY=-9000\nDimX=700\nDimY=500\n");
  EXPECT_EQ(core->pos(), QPoint(10, 10));
  EXPECT_EQ(core->width(), 700);
}

TEST_F(SelectionWindow, StartupTickShowsAboutAndOffersAutomaticSelection) {
  CreateWindows("[General]\nVersion=3.0.4\nStartInfo=1\nComAutoStart=0\n");
  State().ComConfirmed = true;
  bool aboutShown = false;
  OnNextModal([&](QWidget* w) {
    aboutShown = (w == about);
    // The choice has to count although the box is then left with reject(): the state changes at
    // once, and closing the main window stores it as 0.
    about->CheckBoxStartinfo->setChecked(false);
    about->reject();
  });
  // The tick is called by hand, so its tag has to be set as the timer would find it. The About box
  // opens inside the call, which is why its answer is prepared above.
  core->Timer1->Tag = TSelectionTick::StartUp;
  core->onSelectionTick();
  EXPECT_TRUE(aboutShown);
  EXPECT_FALSE(State().ShowStartInfo);
  EXPECT_TRUE(core->ButtonAutoStart->isVisibleTo(core));
  // The start-up tick runs once: it resets the tag and leaves the timer stopped, so the About box
  // cannot come up again by itself.
  EXPECT_EQ(core->Timer1->Tag, TSelectionTick::None);
  EXPECT_FALSE(core->Timer1->isActive());
  core->close();
  EXPECT_EQ(OpenSettings()->value("StartInfo").toString(), "0");
}

TEST_F(SelectionWindow, LayoutFollowsTheWindowSize) {
  CreateWindows();
  core->show();
  core->resize(700, 500);
  // Lets pending resize and layout events run; without it the geometry read below could still be
  // the old one.
  QApplication::processEvents();
  const QRect list = core->ListView1->geometry();
  EXPECT_EQ(list.topLeft(), QPoint(12, 12));
  EXPECT_EQ(list.width(), core->centralWidget()->width() - 24);
  EXPECT_EQ(core->ButtonStart->x(), 12);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 12. A
  // list at y 12 with height 300 has bottom 311, so the button starts at 324.
  EXPECT_EQ(core->ButtonStart->y(), list.bottom() + 1 + 12);
  EXPECT_EQ(core->ButtonClose->geometry().right(), list.right());
  EXPECT_EQ(core->StatusPanel0->width(), 700 - 150 - 30);
}

// At the size it opens with, the list shows its row of models without a large
// empty area (no room for a whole row it does not need); at the minimum size
// it still shows every model without scrolling. At both, the status bar and
// its panels lie whole inside the window, their texts clear of its edges.
TEST_F(SelectionWindow, ListHasNoEmptyRowAndTheStatusBarIsWhole) {
  CreateWindows();
  core->show();
  core->ListView1->setCurrentRow(3);  // a long description in panel 0
  QApplication::processEvents();
  // Kept before the loop, because the loop itself changes the window's size.
  const QSize opened = core->size();
  for (const QSize size : {opened, core->minimumSize()}) {
    core->resize(size);
    QApplication::processEvents();
    const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
    QListWidget* list = core->ListView1;
    int contentBottom = 0, rowHeight = 0;
    for (int i = 0; i < list->count(); ++i) {
      const QRect item = list->visualItemRect(list->item(i));
      // Item rectangles are in viewport coordinates, so an entry that needs scrolling lies partly
      // or wholly outside the viewport's rectangle.
      EXPECT_TRUE(list->viewport()->rect().contains(item)) << what << " entry " << i;
      contentBottom = std::max(contentBottom, item.bottom());
      rowHeight = std::max(rowHeight, item.height() + 2 * list->spacing());
    }
    // The space below the lowest entry has to be smaller than one row including its spacing. With
    // a row height of 100, a viewport of 200 and content ending at 90 leave 110 and fail; content
    // ending at 110 leaves 90 and passes.
    if (size == opened) {
      EXPECT_LT(list->viewport()->height() - contentBottom, rowHeight) << what;
    }

    const QRect window = core->rect();
    const QRect bar = core->StatusBar1->geometry();
    EXPECT_TRUE(window.contains(bar)) << what;
    // The button's geometry is relative to the central widget and the bar's to the window, so the
    // central widget's y is added to compare them in the same coordinates.
    EXPECT_GE(bar.top(), core->ButtonStart->geometry().bottom() + 1 +
                             core->centralWidget()->y()) << what;
    for (QLabel* panel : {core->StatusPanel0, core->StatusPanel1}) {
      // The panels are not placed relative to the window, so their corner is mapped into window
      // coordinates before any comparison.
      const QRect r(panel->mapTo(core, QPoint(0, 0)), panel->size());
      EXPECT_TRUE(window.contains(r)) << what << " " << panel->objectName().toStdString();
      EXPECT_GE(panel->height(), panel->fontMetrics().height()) << what;
      EXPECT_GE(r.left() + panel->contentsMargins().left(), 4) << what;
      EXPECT_LE(r.right() - panel->contentsMargins().right(), window.right() - 4) << what;
    }
    // The right end of panel 0 may touch the start of panel 1 but not pass it, otherwise the two
    // texts would overlap.
    EXPECT_LE(core->StatusPanel0->mapTo(core, QPoint(core->StatusPanel0->width(), 0)).x(),
              core->StatusPanel1->mapTo(core, QPoint(0, 0)).x()) << what;
  }
}

}  // namespace
