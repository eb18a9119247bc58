// The KR71100 window with files and its report page: rejected dataset files
// with their messages and nothing taken, the older 260-byte form, the report
// lines, and a characteristic with odd points that must not upset the
// diagram or the report.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

#include "DatasetFile.h"
#include "FakeSession.h"
#include "Kr71100Form.h"
#include "Kr71100Record.h"
#include "Kr71100Tables.h"
#include "Kr71100Transfer.h"
#include "Messages.h"
#include "RecordHelpers.h"

namespace {

class TExchangeKr71100Form : public TKR71100Form {
 public:
  using TKR71100Form::DatasetFileImage;
  using TKR71100Form::TKR71100Form;
  using TKR71100Form::TransferSteps;
};

class Kr71100Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
    form = std::make_unique<TExchangeKr71100Form>(fake.session, fake.services);
    form->onStartupTick();
  }
  void TearDown() override {
    fake.state.FileModified = false;
    form.reset();
    SetMessageHook(nullptr);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
  }
  // A framed payload of `record` cut or extended to `size` bytes.
  static QByteArray FileOf(TDeviceRecord record, size_t size) {
    std::vector<uint8_t> payload = EncodeKr71100Payload(record);
    payload.resize(size, 0);
    return Bytes(FrameDataset(payload));
  }
  void PickSensorCode(uint8_t code) {
    const int item = form->ListedSensors().ItemForCode(code);
    ASSERT_GE(item, 0);
    form->sensorList->setCurrentIndex(item);
    form->onSensorChanged();
  }
  const TReportRow* Row(const TReportPage& page, const QString& label) const {
    for (const TReportRow& row : page.Rows)
      if (row.Label == label) return &row;
    return nullptr;
  }

  QTemporaryDir dir;
  TFakeSession fake;
  std::unique_ptr<TExchangeKr71100Form> form;
  QStringList messages;
};

}  // namespace

TEST_F(Kr71100Exchange, WindowRunsTheModelsChains) {
  const TTransferSteps& steps = form->TransferSteps();
  const TTransferStep read = steps.FirstRead();
  EXPECT_EQ(read.Step, kKr71100StepReadSerial);
  EXPECT_EQ(read.Request.Data, (std::vector<uint8_t>{0x0B, 0xBA, 0, 10}));
  const TTransferStep write = steps.FirstWrite(fake.record);
  EXPECT_EQ(write.Step, kKr71100StepWriteTag);
  EXPECT_EQ(write.Request.Function, 16);
  EXPECT_TRUE(steps.IsReadStep(read.Step));
  EXPECT_FALSE(steps.IsReadStep(write.Step));
}

// Every rejected file: its message, and the record and current file as they were.
TEST_F(Kr71100Exchange, RejectedFilesChangeNothing) {
  TDeviceRecord good = fake.record;
  good.CodeLo = 2;
  good.CodeHi = 0;
  const QByteArray bytes = FileOf(good, kKr71100PayloadSize);
  Write(Path("good.dat"), bytes);
  ASSERT_TRUE(form->LoadDatasetFile(Path("good.dat")));

  auto reframed = [](QByteArray f) {
    const uint16_t crc = DatasetCrc(std::span(reinterpret_cast<const uint8_t*>(f.constData()),
                                              static_cast<size_t>(f.size() - 2)));
    f[f.size() - 2] = static_cast<char>(crc & 0xFF);
    f[f.size() - 1] = static_cast<char>(crc >> 8);
    return f;
  };
  QByteArray changed = bytes, version2 = bytes, kr71300 = bytes, k38 = bytes;
  changed[3 + 49] = 7;
  version2[0] = 2;
  kr71300[4] = 2;  // 268 bytes, but of another model
  k38[3] = 0;
  k38[4] = 1;
  TDeviceRecord olderOther = good;
  olderOther.CodeHi = 4;
  struct {
    const char* name;
    QByteArray content;
    const char* message;
    bool otherModel;
  } cases[] = {
      {"changed.dat", changed, "Datei fehlerhaft!", false},
      {"short.dat", bytes.left(272), "Datei fehlerhaft!", false},
      {"long.dat", bytes + QByteArray(1, '\0'), "Datei fehlerhaft!", false},
      {"empty.dat", QByteArray(), "Datei fehlerhaft!", false},
      {"huge.dat", QByteArray(2000, '\1'), "Datei fehlerhaft!", false},
      {"payload259.dat", FileOf(good, 259), "Datei fehlerhaft!", false},
      {"version2.dat", reframed(version2), "Datensatz-Version wird nicht unterstützt!", false},
      {"kr71300.dat", reframed(kr71300), "Datensatz passt nicht zum Gerät!", true},
      {"k38r72100.dat", reframed(k38), "Datensatz passt nicht zum Gerät!", true},
      {"older-kr71500.dat", FileOf(olderOther, 260), "Datensatz passt nicht zum Gerät!", true},
      {"missing.dat", QByteArray(), "Fehler beim Lesen der Datei!", false},
  };
  SetKr71100Defaults(fake.record);
  SetFixedText(fake.record.Messstelle, "KEEP");
  fake.record.OutEnd = 7.5f;
  fake.state.CurrentFile = Path("good.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (QLatin1String(c.name) != QLatin1String("missing.dat")) Write(Path(c.name), c.content);
    fake.record.MatchState = TMatchState::Matches;
    const std::vector<uint8_t> before = EncodeKr71100Payload(fake.record);
    messages.clear();
    EXPECT_FALSE(form->LoadDatasetFile(Path(c.name)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8(c.message) + '\n' + Path(c.name));  // names the file
    EXPECT_EQ(fake.state.CurrentFile, Path("good.dat"));
    TDeviceRecord now = fake.record;
    EXPECT_EQ(now.MatchState, c.otherModel ? TMatchState::OtherModel : TMatchState::Matches);
    now.MatchState = TMatchState::Matches;
    EXPECT_EQ(EncodeKr71100Payload(now), before);
  }
}

TEST_F(Kr71100Exchange, OlderFileOf265BytesOpensWithTheDefaultOutputRange) {
  TDeviceRecord saved = fake.record;
  saved.CodeLo = 2;
  saved.CodeHi = 0;
  saved.Pc.SensorCode = 4;
  saved.Pc.StartTemp = -20.0f;
  saved.Pc.EndTemp = 500.0f;
  SetFixedText(saved.Messstelle, "OLD FILE");
  const QByteArray file = FileOf(saved, kKr71100OlderPayloadSize);
  ASSERT_EQ(file.size(), 265);
  Write(Path("older.dat"), file);

  fake.record.OutBegin = 2.0f;
  fake.record.OutEnd = 6.0f;
  fake.record.SerialNo = 99;
  ASSERT_TRUE(form->LoadDatasetFile(Path("older.dat")));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(fake.record.Pc.SensorCode, 4);
  EXPECT_EQ(fake.record.Pc.EndTemp, 500.0f);
  EXPECT_EQ(FixedTextToString(fake.record.Messstelle), "OLD FILE");
  EXPECT_EQ(fake.record.OutBegin, 0.0f);
  EXPECT_EQ(fake.record.OutEnd, 10.0f);
  EXPECT_EQ(fake.record.SerialNo, 99u);
  EXPECT_EQ(fake.state.CurrentFile, Path("older.dat"));
  EXPECT_FALSE(fake.state.FileModified);

  // Saved again, it becomes the current 273-byte form.
  EXPECT_EQ(form->DatasetFileImage().size(), 273u);
}

TEST_F(Kr71100Exchange, ReportLinesFollowTheWindow) {
  fake.record.SerialNo = 4321;
  fake.record.Firmware = 0x0210;
  PickSensorCode(6);  // ±100 mV
  form->outputList->setCurrentIndex(kKr71100AdjustableVoltage);
  form->onOutputChanged();
  form->outputBeginEdit->setValue(1.0);
  form->outputEndEdit->setValue(9.5);
  const TReportPage page = form->BuildReportPage();
  ASSERT_NE(Row(page, "Firmware:"), nullptr);
  EXPECT_EQ(Row(page, "Firmware:")->Value, "Version 02.1.0");
  EXPECT_EQ(Row(page, "Seriennummer:")->Value, "00004321");
  EXPECT_EQ(Row(page, "Messstellennummer")->Value, QString(29, '_'));
  ASSERT_NE(Row(page, "Messbereichsanfang"), nullptr);
  EXPECT_TRUE(Row(page, "Messbereichsanfang")->Value.endsWith(" mV"));
  ASSERT_NE(Row(page, "Ausgangsbereich"), nullptr);
  EXPECT_EQ(Row(page, "Ausgangsbereich")->Value, "1.0 V bis 9.5 V");
  EXPECT_TRUE(page.ExtraPages.empty()) << "the table page belongs to the editable characteristic";

  form->outputList->setCurrentIndex(2);
  form->onOutputChanged();
  EXPECT_EQ(Row(form->BuildReportPage(), "Ausgangsbereich"), nullptr);
}

TEST_F(Kr71100Exchange, FirmwareLineOfANewWindowIsEmptyAndZeroIsFormatted) {
  fake.record.Firmware = kKr71100NewWindowFirmware;
  EXPECT_EQ(Row(form->BuildReportPage(), "Firmware:")->Value, "");
  fake.record.Firmware = 0;
  EXPECT_EQ(Row(form->BuildReportPage(), "Firmware:")->Value, "Version 00.0.0");
  EXPECT_EQ(Row(form->BuildReportPage(), "Seriennummer:"), nullptr);
}

// A device may hold anything in its curve: the window shows it, the report
// prints the usable points and leaves the others empty.
TEST_F(Kr71100Exchange, OddCharacteristicPointsNeverUpsetDiagramOrReport) {
  TDeviceRecord& r = fake.record;
  r.Pc.SensorCode = kKr71100CharacteristicCode;
  SetFixedText(r.SensorText, "ODD");
  r.CharInput = 0;
  for (int k = 0; k < 21; ++k) r.CharTable[k] = {(k % 2) ? -100 * k : 100 * k, 10.0f * (20 - k)};
  r.CharTable[3].Value = std::numeric_limits<float>::quiet_NaN();
  r.CharTable[4].Value = std::numeric_limits<float>::infinity();
  r.CharTable[5] = {0, 1.0e37f};
  r.CharTable[6] = {-32768, -1.0e38f};
  form->ShowRecord();
  form->UpdateViews();
  const TReportPage page = form->BuildReportPage();
  ASSERT_EQ(page.ExtraPages.size(), 1u);
  const std::vector<TReportRow>& rows = page.ExtraPages[0].Rows;
  ASSERT_EQ(rows.size(), 7u + 21u);
  EXPECT_EQ(rows[7].Value, "200.0");
  EXPECT_EQ(rows[7].Third, "0");
  EXPECT_EQ(rows[8].Third, "-100");
  for (int k : {3, 4, 5}) EXPECT_TRUE(rows[size_t(7 + k)].IsBlank()) << k;
  EXPECT_EQ(rows[13].Third, "-32768");
  QImage image(400, 300, QImage::Format_ARGB32);
  QPainter p(&image);
  page.Diagram.Paint(p, QRectF(0, 0, 400, 300));
}
