// The settings store: what a first start writes, how odd stored values read,
// the OEM overrides, and which values the program must never write.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "ProgramSettings.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath("VESTRIN.conf"); }
  QSettings store() const { return {path(), QSettings::IniFormat}; }
  // Writes raw INI text, the way an installer or a user edits the file.
  void WriteFile(const QByteArray& text) const {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray ReadFile() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Runs the selection window's load with its start values.
  void Load(TProgramState& st, TSelectionSettings& sel) const {
    QSettings s(path(), QSettings::IniFormat);
    LoadSettings(s, st, sel);
  }
};

TEST_F(SettingsStoreTest, FirstStartWritesTheFullSetAtOnce) {
  TProgramState st;
  st.Language = "it_IT";
  TSelectionSettings sel;
  Load(st, sel);
  EXPECT_TRUE(st.SettingsOutdated);

  QSettings s(path(), QSettings::IniFormat);
  const QStringList expected{"PosX",     "PosY",    "DimX",    "DimY",     "File1",
                             "File2",    "File3",   "File4",   "LoadPath", "PDFPath",
                             "Language", "TempMWZ", "Version", "StartInfo"};
  QStringList keys = s.allKeys();
  keys.sort();
  QStringList want = expected;
  want.sort();
  EXPECT_EQ(keys, want);
  EXPECT_EQ(s.value("Version").toString(), "3.0.4");
  EXPECT_EQ(s.value("PosX").toString(), "10");
  EXPECT_EQ(s.value("DimY").toString(), "400");
  EXPECT_EQ(s.value("StartInfo").toString(), "1");
  EXPECT_EQ(s.value("Language").toString(), "it_IT");
  EXPECT_EQ(s.value("LoadPath").toString(), DefaultDocumentsFolder());
  EXPECT_FALSE(DefaultDocumentsFolder().isEmpty());

  // The next start finds its own version and writes nothing.
  TProgramState again;
  TSelectionSettings sel2;
  Load(again, sel2);
  EXPECT_FALSE(again.SettingsOutdated);
}

TEST_F(SettingsStoreTest, StoredValuesComeBackAndAnOtherVersionRewrites) {
  WriteFile(
      "[General]\nVersion=3.0.3\nPosX=120\nPosY=-5\nDimX=700\nDimY=500\n"
      "File1=/data/a.dat\nFile3=/data/c.dat\nLoadPath=/data\nPDFPath=/pdf\n"
      "Language=fr_FR\nTempMWZ=1\nStartInfo=0\nComAutoStart=false\n");
  TProgramState st;
  TSelectionSettings sel;
  Load(st, sel);
  EXPECT_TRUE(st.SettingsOutdated);
  EXPECT_EQ(sel.PosX, 120);
  EXPECT_EQ(sel.PosY, -5);
  EXPECT_EQ(sel.DimX, 700);
  EXPECT_EQ(sel.DimY, 500);
  EXPECT_EQ(sel.RecentFiles, (TRecentFiles{"/data/a.dat", "", "/data/c.dat", ""}));
  EXPECT_EQ(sel.LoadPath, "/data");
  EXPECT_EQ(sel.PDFPath, "/pdf");
  EXPECT_EQ(st.Language, "fr_FR");
  EXPECT_EQ(st.TempUnit, 1);
  EXPECT_FALSE(st.ShowStartInfo);
  EXPECT_FALSE(st.ComAutoStart);
  EXPECT_EQ(store().value("Version").toString(), "3.0.4");
}

// Values a user or a damaged file may hold: each reads like an absent one
// and the caller's default stays.
TEST_F(SettingsStoreTest, UnreadableValuesReadAsAbsent) {
  WriteFile(
      "[General]\nVersion=3.0.4\nPosX=abc\nPosY=99999999999\nDimX=12.5\nDimY=\n"
      "File1=@ByteArray(xyz)\nFile2=@Invalid()\nStartInfo=maybe\nComAutoStart=2\n"
      "TempMWZ=true\nLanguage=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n");
  TProgramState st;
  st.Language = "de_AT";
  TSelectionSettings sel;
  Load(st, sel);
  EXPECT_EQ(sel.PosX, 10);
  EXPECT_EQ(sel.PosY, 10);
  EXPECT_EQ(sel.DimX, 600);
  EXPECT_EQ(sel.DimY, 400);
  EXPECT_EQ(sel.RecentFiles, TRecentFiles{});
  EXPECT_TRUE(st.ShowStartInfo);
  EXPECT_TRUE(st.ComAutoStart);  // 2 is "not 0"
  EXPECT_EQ(st.TempUnit, 0);
  EXPECT_EQ(st.Language, "de_AT");
}

TEST_F(SettingsStoreTest, TypedReadersAcceptNumbersAndWords) {
  WriteFile("[General]\na=1\nb=0\nc=TRUE\nd=false\ne= 42 \nf=-7\ng=x, y|z\n");
  const QSettings s = store();
  EXPECT_EQ(ReadBoolValue(s, "a"), true);
  EXPECT_EQ(ReadBoolValue(s, "b"), false);
  EXPECT_EQ(ReadBoolValue(s, "c"), true);
  EXPECT_EQ(ReadBoolValue(s, "d"), false);
  EXPECT_EQ(ReadBoolValue(s, "missing"), std::nullopt);
  EXPECT_EQ(ReadIntValue(s, "e"), 42);
  EXPECT_EQ(ReadIntValue(s, "f"), -7);
  EXPECT_EQ(ReadIntValue(s, "c"), std::nullopt);
  // An unquoted comma makes QSettings hand out a list; the text survives.
  EXPECT_EQ(ReadStringValue(s, "g"), QString("x, y|z"));

  QSettings w(path(), QSettings::IniFormat);
  WriteBool(w, "flag", true);
  WriteInt(w, "n", 5);
  WriteString(w, "text", "a, b");
  w.sync();
  EXPECT_TRUE(ReadFile().contains("flag=1\n"));
  EXPECT_EQ(ReadString(store(), "text", ""), "a, b");
}

TEST_F(SettingsStoreTest, TempUnitOtherThanOneReadsAsCelsiusAndIsWrittenBackAsZero) {
  WriteFile("[General]\nVersion=3.0.4\nTempMWZ=2\n");
  TProgramState st;
  TSelectionSettings sel;
  Load(st, sel);
  EXPECT_EQ(st.TempUnit, 0);
  EXPECT_EQ(store().value("TempMWZ").toString(), "2");  // up to date: nothing written yet
  QSettings s(path(), QSettings::IniFormat);
  SaveSettings(s, st, sel);
  EXPECT_EQ(store().value("TempMWZ").toString(), "0");
}

struct OverrideCase {
  const char* stored;
  const char* name;
  const char* textDe;
  const char* textEn;
};

void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.stored; }

class ModelOverrideTest : public SettingsStoreTest,
                          public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(ModelOverrideTest, SetsNameAndTextsOfRow71100) {
  const OverrideCase& c = GetParam();
  WriteFile(QByteArray("[General]\nVersion=3.0.4\n71100=\"") + c.stored + "\"\n");
  TProgramState st;
  TSelectionSettings sel;
  Load(st, sel);
  const TDeviceRow& row = st.DeviceTable[kRowKR71100];
  EXPECT_EQ(row.Name, c.name);
  EXPECT_EQ(row.TextDe, c.textDe);
  EXPECT_EQ(row.TextEn, c.textEn);
  EXPECT_EQ(row.TextFr, "Transmetteur de température");
  // Rows without an override are named by their model number.
  EXPECT_EQ(st.DeviceTable[kRowKR71300].Name, "71300");
  EXPECT_EQ(st.DeviceTable[kRowKR71300].TextDe, "Pt-Temperatur-Messumformer");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ModelOverrideTest,
    ::testing::Values(OverrideCase{"TX-100", "TX-100", "", ""}, OverrideCase{"-", "-", "", ""},
                      OverrideCase{"TX 1|Umformer|Converter", "TX 1", "Umformer", "Converter"},
                      OverrideCase{"TX 2||Converter|extra", "TX 2", "", "Converter"},
                      OverrideCase{"TX 3|Umformer, Kopf", "TX 3", "Umformer, Kopf", ""}));

TEST_F(SettingsStoreTest, OemValuesAreReadButNeverWritten) {
  const QByteArray original =
      "[General]\nComAutoStart=0\ncompany=Muster GmbH\naddress=Weg 1||12345 Ort\n71900=-\n"
      "COMdialog=0\nPort=/dev/ttyUSB0\nCOMconfirmed=1\n";
  WriteFile(original);
  TProgramState st;
  st.OemCompany = "stale";
  TSelectionSettings sel;
  Load(st, sel);  // outdated: writes the full set
  EXPECT_EQ(st.OemCompany, "Muster GmbH");
  EXPECT_EQ(st.OemAddress, "Weg 1||12345 Ort");
  EXPECT_FALSE(st.ComAutoStart);

  st.OemCompany = "changed in the run";
  st.ComAutoStart = true;
  st.ComConfirmed = false;
  st.DeviceTable[kRowKR71900].Name = "71900";
  {
    QSettings s(path(), QSettings::IniFormat);
    SaveSettings(s, st, sel);
  }
  const QSettings s = store();
  EXPECT_EQ(s.value("ComAutoStart").toString(), "0");
  EXPECT_EQ(s.value("company").toString(), "Muster GmbH");
  EXPECT_EQ(s.value("address").toString(), "Weg 1||12345 Ort");
  EXPECT_EQ(s.value("71900").toString(), "-");
  EXPECT_EQ(s.value("COMdialog").toString(), "0");
  EXPECT_EQ(s.value("Port").toString(), "/dev/ttyUSB0");
  EXPECT_EQ(s.value("COMconfirmed").toString(), "1");
}

// A file QSettings cannot parse is rewritten on the next save, which would
// drop the lines it did not understand; the original is kept beside it.
TEST_F(SettingsStoreTest, DamagedFileIsKeptBeforeItIsRewritten) {
  const QByteArray damaged = "\x01\x02\xff garbage\n[[[\ncompany=Muster\n=\n";
  WriteFile(damaged);
  TProgramState st;
  TSelectionSettings sel;
  Load(st, sel);
  EXPECT_TRUE(st.SettingsOutdated);
  EXPECT_EQ(store().value("Version").toString(), "3.0.4");
  QFile copy(path() + ".damaged");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), damaged);
}

TEST(SettingsLocation, StoreLivesInTheUsersConfigFolder) {
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  if (config.isEmpty()) GTEST_SKIP() << "needs the test harness' private XDG_CONFIG_HOME";
  auto s = OpenSettings();
  EXPECT_EQ(s->fileName(), QString::fromLocal8Bit(config) + "/OEM/VESTRIN.conf");
}

}  // namespace
