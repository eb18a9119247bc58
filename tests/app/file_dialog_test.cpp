// Where the file dialogs open, and the filter conversion they rely on.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "FileDialogs.h"

TEST(FileDialogStart, RemembersFolderAndNameAndClimbsOutOfMissingFolders) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString root = tmp.path();
  ASSERT_TRUE(QDir(root).mkpath("plant/line1"));
  struct Case {
    QString initialDir, fileName, expected;
  };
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
  EXPECT_EQ(DialogStartPath(d), "/TT101.dat");
}

TEST(FileDialogFilter, PipeFiltersBecomeQtFilters) {
  EXPECT_EQ(ToQtFilter("Geraetedaten (*.dat)|*.dat|Alle Dateien (*.*)|*.*"),
            "Geraetedaten (*.dat);;Alle Dateien (*.*)");
  EXPECT_EQ(ToQtFilter("PDF|*.pdf;*.PDF"), "PDF (*.pdf *.PDF)");
  EXPECT_EQ(ToQtFilter(""), "");
}
