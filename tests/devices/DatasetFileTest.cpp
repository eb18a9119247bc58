// Dataset files: field layout, framing, every rejection, and saving that
// never destroys the previous file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>

#include "DatasetFile.h"
#include "Kr713x0Tables.h"
#include "RecordHelpers.h"

namespace {

std::vector<uint8_t> Bytes(const char* s) { return {s, s + std::strlen(s)}; }

// A record whose every payload field holds a value of its own.
TDeviceRecord Distinct(uint8_t codeHi) {
  TDeviceRecord r;
  SetKr713x0Defaults(r, codeHi);
  r.ExtLo = 0x31;
  r.ExtHi = 0x01;
  SetFixedText(r.Messstelle, "TT 101 Kessel 3");
  r.ProgStamp = 0x11223344;
  r.SerialNo = 0x01020304;
  SetFixedText(r.DeviceText, "KR 71300 REV B");
  r.Firmware = 0x0312;
  r.Word3029 = 0x1370;
  r.MatchState = TMatchState::Matches;
  r.Pc = {31, 2, -50.0f, 150.0f, 250, 1.5f, 2.25f, 1, 3, 251, 1};
  SetFixedText(r.SensorText, "Pt1000 special");
  r.CharRange = 3;
  r.CharInput = 1;
  for (int i = 0; i < 21; ++i) r.CharTable[i] = {i * 10 - 100, 100.0f + i * 0.5f};
  return r;
}

void ExpectSameFields(const TDeviceRecord& a, const TDeviceRecord& b) {
  EXPECT_EQ(a.CodeLo, b.CodeLo);
  EXPECT_EQ(a.CodeHi, b.CodeHi);
  EXPECT_EQ(a.ExtLo, b.ExtLo);
  EXPECT_EQ(a.ExtHi, b.ExtHi);
  EXPECT_EQ(a.Messstelle, b.Messstelle);
  EXPECT_EQ(a.ProgStamp, b.ProgStamp);
  EXPECT_EQ(a.SerialNo, b.SerialNo);
  EXPECT_EQ(a.DeviceText, b.DeviceText);
  EXPECT_EQ(a.Firmware, b.Firmware);
  EXPECT_EQ(a.Word3029, b.Word3029);
  EXPECT_EQ(a.MatchState, b.MatchState);
  EXPECT_EQ(a.Pc.SensorCode, b.Pc.SensorCode);
  EXPECT_EQ(a.Pc.Connection, b.Pc.Connection);
  EXPECT_EQ(a.Pc.StartTemp, b.Pc.StartTemp);
  EXPECT_EQ(a.Pc.EndTemp, b.Pc.EndTemp);
  EXPECT_EQ(a.Pc.Reg5106, b.Pc.Reg5106);
  EXPECT_EQ(a.Pc.ManTemp, b.Pc.ManTemp);
  EXPECT_EQ(a.Pc.Ofs2Wire, b.Pc.Ofs2Wire);
  EXPECT_EQ(a.Pc.Kennlinie, b.Pc.Kennlinie);
  EXPECT_EQ(a.Pc.Ausgang, b.Pc.Ausgang);
  EXPECT_EQ(a.Pc.Reg5206, b.Pc.Reg5206);
  EXPECT_EQ(a.Pc.Fehler, b.Pc.Fehler);
  EXPECT_EQ(a.SensorText, b.SensorText);
  EXPECT_EQ(a.CharRange, b.CharRange);
  EXPECT_EQ(a.CharInput, b.CharInput);
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(a.CharTable[i].Temp, b.CharTable[i].Temp) << i;
    EXPECT_EQ(a.CharTable[i].Value, b.CharTable[i].Value) << i;
  }
}

std::vector<uint8_t> FileOf(const TDeviceRecord& r) {
  return FrameDataset(EncodeKr713x0Payload(r));
}

}  // namespace

TEST(DatasetCrc, IsCrc16Arc) { EXPECT_EQ(DatasetCrc(Bytes("123456789")), 0xBB3D); }

TEST(DatasetLayout, FieldsSitAtTheirOffsetsLittleEndian) {
  const std::vector<uint8_t> file = FileOf(Distinct(2));
  ASSERT_EQ(file.size(), 265u);
  EXPECT_EQ(file[0], 1);
  EXPECT_EQ(file[1], 0x04);  // 260
  EXPECT_EQ(file[2], 0x01);
  const uint8_t* p = file.data() + 3;
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 0x31);
  EXPECT_EQ(p[3], 0x01);
  EXPECT_EQ(std::memcmp(p + 4, "TT 101 Kessel 3\0", 16), 0);
  EXPECT_EQ((std::vector<uint8_t>{p + 20, p + 24}), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ((std::vector<uint8_t>{p + 24, p + 28}), (std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(p[44], 0x12);
  EXPECT_EQ(p[45], 0x03);
  EXPECT_EQ(p[48], 1);   // MatchState
  EXPECT_EQ(p[49], 31);  // SensorCode
  EXPECT_EQ(p[50], 2);   // Connection
  // -50.0f = 0xC2480000, 150.0f = 0x43160000
  EXPECT_EQ((std::vector<uint8_t>{p + 51, p + 55}), (std::vector<uint8_t>{0, 0, 0x48, 0xC2}));
  EXPECT_EQ((std::vector<uint8_t>{p + 55, p + 59}), (std::vector<uint8_t>{0, 0, 0x16, 0x43}));
  EXPECT_EQ(p[59], 250);  // Reg5106
  EXPECT_EQ(p[69], 1);    // Kennlinie
  EXPECT_EQ(p[70], 3);    // Ausgang
  EXPECT_EQ(p[71], 251);  // Reg5206
  EXPECT_EQ(p[73], 1);    // Fehler
  EXPECT_EQ(p[90], 3);    // CharRange
  EXPECT_EQ(p[91], 1);    // CharInput
  // first point: -100 °C (0xFFFFFF9C), 100.0f (0x42C80000)
  EXPECT_EQ((std::vector<uint8_t>{p + 92, p + 100}),
            (std::vector<uint8_t>{0x9C, 0xFF, 0xFF, 0xFF, 0, 0, 0xC8, 0x42}));
  const uint16_t crc = DatasetCrc(std::span(file).first(263));
  EXPECT_EQ(file[263], crc & 0xFF);
  EXPECT_EQ(file[264], crc >> 8);
}

class DatasetRoundTrip : public ::testing::TestWithParam<TKr713x0Model> {};

TEST_P(DatasetRoundTrip, EveryPayloadFieldComesBack) {
  const TKr713x0ModelInfo& info = Kr713x0Info(GetParam());
  const TDeviceRecord original = Distinct(info.CodeHi);
  std::vector<uint8_t> payload;
  ASSERT_EQ(CheckDataset(FileOf(original), 2, info.CodeHi, kKr713x0PayloadSize, &payload),
            TDatasetError::None);
  TDeviceRecord back;
  DecodeKr713x0Payload(payload, back);
  ExpectSameFields(original, back);
}

INSTANTIATE_TEST_SUITE_P(AllModels, DatasetRoundTrip,
                         ::testing::Values(TKr713x0Model::Kr71300, TKr713x0Model::Kr71500,
                                           TKr713x0Model::Kr71700, TKr713x0Model::Kr71900));

TEST(DatasetApply, TakesSettingsAndKeepsTheDeviceIdentification) {
  const TDeviceRecord file = Distinct(2);
  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  r.SerialNo = 1234;
  r.Firmware = 0x0207;
  r.ExtLo = 7;
  r.ProgStamp = 99;
  r.Mode = 0;
  SetFixedText(r.DeviceText, "from device");
  ApplyKr713x0Payload(EncodeKr713x0Payload(file), r);
  EXPECT_EQ(r.SerialNo, 1234u);
  EXPECT_EQ(r.Firmware, 0x0207);
  EXPECT_EQ(r.ExtLo, 7);
  EXPECT_EQ(r.ProgStamp, 99u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "from device");
  EXPECT_EQ(r.Mode, 1);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT 101 Kessel 3");
  EXPECT_EQ(r.Pc.SensorCode, 31);
  EXPECT_EQ(r.Pc.StartTemp, -50.0f);
  EXPECT_EQ(r.Pc.Fehler, 1);
  EXPECT_EQ(r.CharTable[20].Temp, 100);
}

// Each damaged file and the error it must give.
struct TBadFile {
  const char* name;
  std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
  TDatasetError expected;
};

void PrintTo(const TBadFile& f, std::ostream* os) { *os << f.name; }

class DatasetRejects : public ::testing::TestWithParam<TBadFile> {};

TEST_P(DatasetRejects, WithItsError) {
  const std::vector<uint8_t> file = GetParam().damage(FileOf(Distinct(2)));
  std::vector<uint8_t> payload{0xAB};
  EXPECT_EQ(CheckDataset(file, 2, 2, kKr713x0PayloadSize, &payload), GetParam().expected);
  EXPECT_EQ(payload, std::vector<uint8_t>{0xAB}) << "a rejected file hands out nothing";
}

std::vector<uint8_t> Reframe(std::vector<uint8_t> f) {
  const uint16_t crc = DatasetCrc(std::span(f).first(f.size() - 2));
  f[f.size() - 2] = crc & 0xFF;
  f[f.size() - 1] = crc >> 8;
  return f;
}

const TBadFile kBadFiles[] = {
    {"OnePayloadByteChanged",
     [](auto f) {
       f[3 + 60] ^= 0x01;
       return f;
     },
     TDatasetError::Corrupt},
    {"CrcByteChanged",
     [](auto f) {
       f.back() ^= 0x80;
       return f;
     },
     TDatasetError::Corrupt},
    {"OneByteShort",
     [](auto f) {
       f.pop_back();
       return f;
     },
     TDatasetError::Corrupt},
    {"OneByteAppended",
     [](auto f) {
       f.push_back(0);
       return f;
     },
     TDatasetError::Corrupt},
    {"Version2WithCorrectCrc",
     [](auto f) {
       f[0] = 2;
       return Reframe(f);
     },
     TDatasetError::Version},
    {"AnotherModel",
     [](auto f) {
       f[4] = 4;
       return Reframe(f);
     },
     TDatasetError::WrongModel},
    {"AnotherFamily",
     [](auto f) {
       f[3] = 0;
       return Reframe(f);
     },
     TDatasetError::WrongModel},
    {"Empty", [](auto) { return std::vector<uint8_t>{}; }, TDatasetError::Corrupt},
    {"ThreeBytes",
     [](auto f) {
       f.resize(3);
       return f;
     },
     TDatasetError::Corrupt},
    {"Over1024Bytes",
     [](auto) {
       // Correctly framed in its first 1024 bytes, then more: still faulty.
       std::vector<uint8_t> payload(1019, 0);
       payload[0] = 2;
       payload[1] = 2;
       auto f = FrameDataset(payload);
       f.push_back(0);
       return f;
     },
     TDatasetError::Corrupt},
    {"ShortPayloadOfTheRightModel",
     [](auto f) {
       std::vector<uint8_t> payload(f.begin() + 3, f.begin() + 3 + 200);
       return FrameDataset(payload);
     },
     TDatasetError::Corrupt},
};

INSTANTIATE_TEST_SUITE_P(Files, DatasetRejects, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatasetRejects, LongerPayloadOfTheRightModelIsTaken) {
  auto payload = EncodeKr713x0Payload(Distinct(2));
  payload.resize(268, 0);  // e.g. a newer writer appending fields
  std::vector<uint8_t> out;
  EXPECT_EQ(CheckDataset(FrameDataset(payload), 2, 2, kKr713x0PayloadSize, &out),
            TDatasetError::None);
  EXPECT_EQ(out.size(), 268u);
}

// --- Files on disk -----------------------------------------------------------

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

}  // namespace

TEST(DatasetDisk, ReadsAtMostOneByteMoreThanADatasetMayHave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.dat");
  WriteAll(path, QByteArray(5000, 'x'));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadDatasetBytes(path, &bytes));
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kDatasetMaxFileSize + 1));
  EXPECT_FALSE(ReadDatasetBytes(dir.filePath("missing.dat"), &bytes));
  EXPECT_FALSE(ReadDatasetBytes(dir.path(), &bytes)) << "a folder is not a file";
}

TEST(DatasetDisk, SaveReplacesTheFileCompletely) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.dat");
  WriteAll(path, QByteArray(2000, 'o'));
  const auto image = FileOf(Distinct(2));
  ASSERT_EQ(WriteDatasetBytes(path, image), TDatasetWriteResult::Ok);
  const QByteArray written = ReadAll(path);
  EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(image.data()), 265));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
}

TEST(DatasetDisk, SaveWhereNoFileCanBeCreatedFails) {
  QTemporaryDir dir;
  WriteAll(dir.filePath("plain"), "x");
  EXPECT_EQ(WriteDatasetBytes(dir.filePath("plain/a.dat"), FileOf(Distinct(2))),
            TDatasetWriteResult::CreateFailed);
}

TEST(DatasetDisk, SaveIntoAnUnwritableFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  QTemporaryDir dir;
  const QString path = dir.filePath("a.dat");
  WriteAll(path, "old contents");
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const auto result = WriteDatasetBytes(path, FileOf(Distinct(2)));
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(result, TDatasetWriteResult::CreateFailed);
  EXPECT_EQ(ReadAll(path), "old contents");
}

TEST(DatasetDisk, AWriteThatFailsAfterCreationKeepsTheOldFile) {
  // The file-size limit makes the system refuse the write after the
  // temporary file was created, as a full disk would.
  QTemporaryDir dir;
  const QString path = dir.filePath("a.dat");
  WriteAll(path, "old contents");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = WriteDatasetBytes(path, FileOf(Distinct(2)));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, TDatasetWriteResult::WriteFailed);
  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"})
      << "no temporary file left behind";
}
