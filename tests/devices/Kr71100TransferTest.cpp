// Read and write chains of the universal transmitter, its characteristic
// block and its dataset payload, driven by fixed answers without a port.
#include <gtest/gtest.h>

#include <QByteArray>
#include <bit>
#include <cmath>
#include <map>

#include "DatasetFile.h"
#include "Kr71100Transfer.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// The two output layouts meet at 0x0200: from that value on the output read covers five registers,
// below it one. These two constants lie on either side, and the read order cases below also pin
// 0x0200 and 0x01FF.
constexpr uint16_t kNewer = 0x0210;
constexpr uint16_t kOlder = 0x0150;

// A device's holding registers; answers function-3 requests from them and
// takes function-6 and -16 writes, so a chain can run to its end.
struct TFakeDevice {
  // A register that is not in the map is answered as 0, so a test sets up just the registers it
  // cares about.
  std::map<int, uint16_t> regs;

  // Spreads the float over two registers, high word first. For example 100.0f is 0x42C80000, so
  // `reg` gets 0x42C8 and `reg + 1` gets 0x0000.
  void Float(int reg, float v) {
    uint8_t b[4];
    PutFloatBE(b, v);
    regs[reg] = GetU16BE(b);
    regs[reg + 1] = GetU16BE(b + 2);
  }
  // Packs two characters into a register, the first in the high byte: "KR71100" starts with 'K' <<
  // 8 | 'R', which is 0x4B52. Shorter text is filled up with NUL and longer text is cut to `words
  // * 2` bytes. The uint8_t casts keep characters above 0x7F from sign-extending into the
  // neighbouring byte.
  void Text(int reg, const char* s, int words) {
    QByteArray t(s);
    t.resize(words * 2, '\0');
    for (int i = 0; i < words; ++i)
      regs[reg + i] = static_cast<uint16_t>(uint8_t(t[2 * i]) << 8 | uint8_t(t[2 * i + 1]));
  }
  // Fills three registers, the size of one table point: temperature 0 and the float 0x7CF0BDC2,
  // which is 1.0e37. It can therefore stand in the place of a point as well as before and after
  // the table.
  void Marker(int reg) {
    regs[reg] = 0;
    regs[reg + 1] = 0x7CF0;
    regs[reg + 2] = 0xBDC2;
  }
  // Point k takes three registers, the temperature at 5313 + 3k and the value in the two after it.
  // Point 20 ends at 5375, right before the closing marker at 5376.
  void Point(int k, int16_t temp, float value) {
    regs[5313 + 3 * k] = static_cast<uint16_t>(temp);
    Float(5314 + 3 * k, value);
  }
  // Builds the frame from the request data, which holds the start register and the count, both
  // high byte first. The byte count is a single byte, so `count` must stay at or below 127; the
  // longest read here, 79 registers, gives 158.
  std::vector<uint8_t> Answer(const TModbusRequest& q) const {
    const int start = q.Data[0] << 8 | q.Data[1], count = q.Data[2] << 8 | q.Data[3];
    std::vector<uint8_t> f{68, 3, static_cast<uint8_t>(2 * count)};
    for (int i = 0; i < count; ++i) {
      const auto it = regs.find(start + i);
      const uint16_t v = it == regs.end() ? 0 : it->second;
      f.push_back(v >> 8);
      f.push_back(v & 0xFF);
    }
    f.push_back(0);  // CRC: the handler never sees a frame that failed it
    f.push_back(0);
    return f;
  }
};

// The PC set at 5100 and the DIP set at 5120 hold different values on purpose of comparison:
// sensor code 4 against 1, for instance. A read that put one block into the other set would fail
// the field checks.
TFakeDevice NewerDevice() {
  TFakeDevice d;
  d.regs[3002] = 0x0001;
  d.regs[3003] = 0xE240;  // serial 123456
  d.Text(3004, "KR71100", 8);
  d.regs[3028] = kNewer;
  d.regs[3029] = 0x1370;
  d.regs[5100] = 4;  // type K
  d.regs[5101] = 3;  // manual compensation
  d.Float(5102, -50.0f);
  d.Float(5104, 1200.0f);
  d.regs[5106] = 250;
  d.Float(5107, 21.5f);
  d.Float(5109, 1.25f);
  d.regs[5120] = 1;  // DIP set: Pt 1000 3-wire 0 ... 100
  d.regs[5121] = 1;
  d.Float(5122, 0.0f);
  d.Float(5124, 100.0f);
  d.regs[5126] = 0x1234;
  // One word carries two fields: the high byte 0x01 becomes Kennlinie and the low byte 0x09
  // becomes Ausgang. Register 5220 is split the same way for the DIP set.
  d.regs[5200] = 0x0109;  // falling, adjustable current output
  d.Float(5201, 4.0f);
  d.Float(5203, 20.0f);
  d.regs[5206] = 251;
  d.regs[5207] = 2;
  d.regs[5220] = 0x0003;
  d.regs[5226] = 0x4321;
  d.regs[5227] = 1;
  d.Text(5300, "MY CURVE        ", 8);
  d.regs[5308] = 3;
  d.regs[5309] = 1;  // mV
  d.Marker(5310);
  // Temperatures run from -100 to 100 in steps of 10 and values from 0 to 10 in steps of 0.5, so a
  // point read from the wrong index shows at once.
  for (int k = 0; k < 21; ++k) d.Point(k, static_cast<int16_t>(-100 + 10 * k), 0.5f * k);
  d.Marker(5376);
  // Spaces on both sides, because the tag is expected back trimmed, while the curve text at 5300
  // keeps its trailing spaces.
  d.Text(5150, "  TT 101  ", 8);
  d.regs[20] = 0xABCD;
  d.regs[21] = 0x0001;
  d.regs[22] = 1;
  return d;
}

struct TReadRun {
  std::vector<int32_t> steps;
  std::vector<std::pair<int, int>> reads;  // (start, count) in order
  TDeviceRecord record;
  // Stays false when the chain stops without a next request or runs into the step limit, so tests
  // assert it before they trust the record.
  bool finished = false;
};

// Runs the read chain against `d` from a record reset as the window does.
TReadRun RunRead(const TFakeDevice& d) {
  const TKr71100TransferSteps chain;
  TReadRun run;
  // The reset supplies values the chain may never read, such as the output range on older
  // firmware.
  ResetKr71100ForRead(run.record);
  TTransferStep step = chain.FirstRead();
  // The full chain has eleven steps. The limit turns a chain that loops into a failed `finished`
  // check instead of a hanging test.
  for (int guard = 0; guard < 20; ++guard) {
    EXPECT_EQ(step.Request.Function, 3);
    EXPECT_TRUE(chain.IsReadStep(step.Step));
    run.steps.push_back(step.Step);
    run.reads.emplace_back(step.Request.Data[0] << 8 | step.Request.Data[1],
                           step.Request.Data[2] << 8 | step.Request.Data[3]);
    const std::vector<uint8_t> answer = d.Answer(step.Request);
    // The handler does both jobs in one call: it stores the answer in the record and picks the
    // next request. Later requests can thus depend on earlier answers, as the output read does on
    // the firmware word.
    const TStepAction a =
        chain.HandleAnswer(step.Step, answer.data(), int(answer.size()), {}, run.record);
    if (a.ReadFinished) {
      run.finished = true;
      break;
    }
    if (!a.Next) break;
    // The step number and its request must move on together, since HandleAnswer decodes an answer
    // by the step number alone; the frame does not name the start register.
    step = {a.NextStep, *a.Next};
  }
  return run;
}

struct TSent {
  int32_t step;
  uint8_t function;
  int reg;                     // start register
  std::vector<uint8_t> bytes;  // fn 6: the value; fn 16: the register bytes
};

// Runs the write chain; each answer is a plain echo, as the chain never
// looks at it.
std::vector<TSent> RunWrite(const TDeviceRecord& r, const TTransferContext& context,
                            bool* finished) {
  const TKr71100TransferSteps chain;
  // HandleAnswer takes a record it may change, so the chain runs on a copy and the caller's record
  // stays as the expected value.
  TDeviceRecord working = r;
  std::vector<TSent> sent;
  TTransferStep step = chain.FirstWrite(working);
  *finished = false;
  for (int guard = 0; guard < 20; ++guard) {
    EXPECT_FALSE(chain.IsReadStep(step.Step));
    const std::vector<uint8_t>& q = step.Request.Data;
    TSent s{step.Step, step.Request.Function, q[0] << 8 | q[1], {}};
    // A function-6 request holds the register and the value, two bytes each, so the value starts
    // at index 2. Function 16 puts the register count and a byte count in between, and its data
    // start at index 5.
    if (s.function == 6) s.bytes.assign(q.begin() + 2, q.end());
    if (s.function == 16) {
      EXPECT_EQ(q[4], q.size() - 5) << "byte count";
      // Both counts must agree with the data: the tag's eight registers give a byte count of 16
      // and a request of 21 bytes.
      EXPECT_EQ((q[2] << 8 | q[3]) * 2, q[4]) << "register count";
      s.bytes.assign(q.begin() + 5, q.end());
    }
    sent.push_back(s);
    // The eight bytes are address, function, the first four request bytes and two bytes in the
    // place of the CRC.
    const std::vector<uint8_t> echo{68, step.Request.Function, q[0], q[1], q[2], q[3], 0, 0};
    const TStepAction a =
        chain.HandleAnswer(step.Step, echo.data(), int(echo.size()), context, working);
    if (a.WriteFinished) {
      *finished = true;
      break;
    }
    if (!a.Next) break;
    step = {a.NextStep, *a.Next};
  }
  return sent;
}

// Reads four bytes, high byte first, and reinterprets the bits without conversion, so exact
// comparison with the sent float is right. It does not check the length: `at + 4` must not exceed
// the vector's size.
float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  return std::bit_cast<float>(GetU32BE(b.data() + at));
}

}  // namespace

// --- Read chain -------------------------------------------------------------------

struct TReadChainCase {
  const char* name;
  uint16_t firmware;
  // Registers requested from 5200 on: 5 for the output word and the two floats of the adjustable
  // range, 1 for the word alone.
  int outputCount;
};

class Kr71100ReadOrder : public ::testing::TestWithParam<TReadChainCase> {};

TEST_P(Kr71100ReadOrder, AsksEveryBlockInOrderAndEndsWithTheInfoWords) {
  TFakeDevice d = NewerDevice();
  d.regs[3028] = GetParam().firmware;
  const TReadRun run = RunRead(d);
  ASSERT_TRUE(run.finished);
  // The step numbers are not in ascending order. What matters is the sequence: the firmware read,
  // step 6, has to come before the output read, step 3, whose length depends on it.
  EXPECT_EQ(run.steps, (std::vector<int32_t>{20, 6, 2, 21, 3, 4, 18, 22, 23, 5, 24}));
  // Each pair is a start register and a count. The 79 registers at 5300 are 8 of text, range,
  // input, a marker of 3, 21 points of 3 and a closing marker of 3.
  const std::vector<std::pair<int, int>> expected{
      {3002, 10}, {3028, 2},  {5100, 11}, {5120, 7}, {5200, GetParam().outputCount},
      {5206, 2},  {5300, 79}, {5220, 1},  {5226, 2}, {5150, 8},
      {20, 3}};
  EXPECT_EQ(run.reads, expected);
}

INSTANTIATE_TEST_SUITE_P(Firmware, Kr71100ReadOrder,
                         ::testing::Values(TReadChainCase{"Newer", kNewer, 5},
                                           TReadChainCase{"FirstNewer", 0x0200, 5},
                                           TReadChainCase{"Older", kOlder, 1},
                                           TReadChainCase{"LastOlder", 0x01FF, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Kr71100Read, TakesEveryFieldFromItsBytePosition) {
  const TReadRun run = RunRead(NewerDevice());
  ASSERT_TRUE(run.finished);
  const TDeviceRecord& r = run.record;
  EXPECT_EQ(r.SerialNo, 123456u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "KR71100");
  EXPECT_EQ(r.Firmware, kNewer);
  EXPECT_EQ(r.Word3029, 0x1370);
  EXPECT_EQ(r.Pc.SensorCode, 4);
  EXPECT_EQ(r.Pc.Connection, 3);
  EXPECT_EQ(r.Pc.StartTemp, -50.0f);
  EXPECT_EQ(r.Pc.EndTemp, 1200.0f);
  EXPECT_EQ(r.Pc.Reg5106, 250);
  EXPECT_EQ(r.Pc.ManTemp, 21.5f);
  EXPECT_EQ(r.Pc.Ofs2Wire, 1.25f);
  EXPECT_EQ(r.DipSet.SensorCode, 1);
  EXPECT_EQ(r.DipSet.Connection, 1);
  EXPECT_EQ(r.DipSet.EndTemp, 100.0f);
  EXPECT_EQ(r.DipSet.Reg5106, 0x1234);
  // The DIP block is seven registers long and ends at 5126, so no register supplies a compensation
  // temperature for this set.
  EXPECT_EQ(r.DipSet.ManTemp, 0.0f);
  EXPECT_EQ(r.Pc.Kennlinie, 1);
  EXPECT_EQ(r.Pc.Ausgang, 9);
  EXPECT_EQ(r.OutBegin, 4.0f);
  EXPECT_EQ(r.OutEnd, 20.0f);
  EXPECT_EQ(r.Pc.Reg5206, 251);
  EXPECT_EQ(r.Pc.Fehler, 2);
  EXPECT_EQ(FixedTextToString(r.SensorText), "MY CURVE        ");
  EXPECT_EQ(r.CharRange, 3);
  EXPECT_EQ(r.CharInput, 1);
  EXPECT_EQ(r.CharTable[0].Temp, -100);
  EXPECT_EQ(r.CharTable[20].Temp, 100);
  EXPECT_EQ(r.CharTable[20].Value, 10.0f);
  EXPECT_EQ(r.DipSet.Kennlinie, 0);
  EXPECT_EQ(r.DipSet.Ausgang, 3);
  EXPECT_EQ(r.DipSet.Reg5206, 0x4321);
  EXPECT_EQ(r.DipSet.Fehler, 1);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT 101");
  EXPECT_EQ(r.Info20, 0xABCD0001u);
  EXPECT_EQ(r.Mode, 1);
}

// The fake device still holds 4.0 and 20.0 at 5201 to 5204. The older chain asks for register 5200
// alone, so these never arrive and the 0 to 10 of the reset remains.
TEST(Kr71100Read, OlderFirmwareKeepsTheAdjustableRangeOfTheReset) {
  TFakeDevice d = NewerDevice();
  d.regs[3028] = kOlder;
  d.regs[5200] = 0x0003;
  const TReadRun run = RunRead(d);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.record.Pc.Ausgang, 3);
  EXPECT_EQ(run.record.OutBegin, 0.0f);
  EXPECT_EQ(run.record.OutEnd, 10.0f);
}

struct TSensorCase {
  const char* name;
  uint16_t firmware;
  uint8_t code, connection;
  // What the record must hold after the read, which differs from the device's values where the
  // chain corrects them.
  uint8_t storedCode, storedConnection;
};

class Kr71100SensorFromDevice : public ::testing::TestWithParam<TSensorCase> {};

// An unknown code such as 99 becomes 0 and keeps its wiring. Codes 6 and 7 force the connection to
// 2 and code 8 forces it to 3, whatever the device reports.
TEST_P(Kr71100SensorFromDevice, UnknownCodesAndFixedWiringAreMended) {
  const TSensorCase& c = GetParam();
  TFakeDevice d = NewerDevice();
  d.regs[3028] = c.firmware;
  d.regs[5100] = c.code;
  d.regs[5101] = c.connection;
  const TReadRun run = RunRead(d);
  EXPECT_EQ(run.record.Pc.SensorCode, c.storedCode);
  EXPECT_EQ(run.record.Pc.Connection, c.storedConnection);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Kr71100SensorFromDevice,
    ::testing::Values(TSensorCase{"KnownCodeKeepsItsWiring", kNewer, 1, 1, 1, 1},
                      TSensorCase{"UnknownCodeBecomesTheFirstRow", kNewer, 99, 2, 0, 2},
                      TSensorCase{"MillivoltIsTwoWire", kNewer, 6, 0, 6, 2},
                      TSensorCase{"WideMillivoltIsTwoWire", kOlder, 7, 3, 7, 2},
                      TSensorCase{"PotentiometerIsThreeWire", kNewer, 8, 0, 8, 3},
                      TSensorCase{"CharacteristicOnOlderFirmware", kOlder, 30, 0, 30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Characteristic block ------------------------------------------------------------

TEST(Kr71100CharBlock, MarkerIsZeroAndTheSingleOneE37) {
  uint8_t b[4];
  PutFloatBE(b, kKr71100UnusedPointValue);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4),
            std::vector<uint8_t>(kKr71100CharMarker.begin() + 2, kKr71100CharMarker.end()));
  EXPECT_EQ(kKr71100CharMarker[0], 0);
  EXPECT_EQ(kKr71100CharMarker[1], 0);
}

struct TMarkerCase {
  const char* name;
  int markerAt;  // point replaced by the marker; 21 = none
};

class Kr71100CharMarker : public ::testing::TestWithParam<TMarkerCase> {};

// With the marker at point 10, points 0 to 9 keep their values and 10 to 20 become temperature 0
// with the unused value, even though point 20 was given 500 and 77.0. At 0 the whole table is
// unused, and at 21 it is full.
TEST_P(Kr71100CharMarker, AMarkerInPlaceOfAPointEndsTheTable) {
  const int at = GetParam().markerAt;
  TFakeDevice d = NewerDevice();
  if (at < 21) d.Marker(5313 + 3 * at);
  // A point after the marker that looks used must not come back.
  if (at < 20) d.Point(20, 500, 77.0f);
  const TReadRun run = RunRead(d);
  ASSERT_TRUE(run.finished);
  for (int k = 0; k < 21; ++k) {
    const TCharPoint& p = run.record.CharTable[k];
    if (k < at) {
      EXPECT_EQ(p.Temp, -100 + 10 * k) << k;
      EXPECT_EQ(p.Value, 0.5f * k) << k;
    } else {
      EXPECT_EQ(p.Temp, 0) << k;
      EXPECT_EQ(p.Value, kKr71100UnusedPointValue) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, Kr71100CharMarker,
                         ::testing::Values(TMarkerCase{"AtPointTen", 10},
                                           TMarkerCase{"AtTheFirstPoint", 0},
                                           TMarkerCase{"AtTheLastPoint", 20},
                                           TMarkerCase{"None", 21}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the marker ends the table. A NaN, a falling temperature or a huge value is stored as it is,
// and decoding carries on behind it.
TEST(Kr71100CharBlock, OddPointsAreKeptAsTheDeviceHoldsThem) {
  TFakeDevice d = NewerDevice();
  d.regs[5314 + 3 * 4] = 0x7FC0;  // quiet NaN
  d.regs[5315 + 3 * 4] = 0x0000;
  // The lowest 16-bit temperature also checks the sign: read as unsigned, it would come back as
  // 32768.
  d.Point(5, -32768, -1.0e38f);  // below the previous point, far out of range
  const TReadRun run = RunRead(d);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(std::isnan(run.record.CharTable[4].Value));
  EXPECT_EQ(run.record.CharTable[5].Temp, -32768);
  EXPECT_EQ(run.record.CharTable[5].Value, -1.0e38f);
  EXPECT_EQ(run.record.CharTable[6].Value, 3.0f) << "later points are still read";
}

// The 158 bytes are 16 of text, 2 of range, 2 of input, a 6-byte marker, 21 points of 6 bytes and
// the closing marker at 152.
TEST(Kr71100CharBlock, EncodesTheWrittenLayoutAndDecodesItBack) {
  TDeviceRecord r;
  SetFixedText(r.SensorText, "Curve 7");
  r.CharRange = 3;
  r.CharInput = 1;
  for (int k = 0; k < 21; ++k) r.CharTable[k] = {k < 10 ? -5 * k : 0, k < 10 ? 1.5f * k : 1.0e37f};
  // 70000 is 0x11170, so 0x1170 goes out and 4464 comes back. The round trip loses the upper bits
  // without reporting it.
  r.CharTable[1].Temp = 70000;  // more than 16 bits: only the low 16 go out
  const auto b = EncodeKr71100CharBlock(r);
  ASSERT_EQ(b.size(), 158u);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data()), 7), "Curve 7");
  EXPECT_EQ(b[16], 0);
  EXPECT_EQ(b[17], 3);
  EXPECT_EQ(b[18], 0);
  EXPECT_EQ(b[19], 1);
  EXPECT_TRUE(std::equal(kKr71100CharMarker.begin(), kKr71100CharMarker.end(), b.begin() + 20));
  EXPECT_TRUE(std::equal(kKr71100CharMarker.begin(), kKr71100CharMarker.end(), b.begin() + 152));
  // Point k has its temperature at byte 26 + 6k and its value at 28 + 6k. Point 2 holds -5 * 2,
  // sent as 0xFFF6.
  EXPECT_EQ(GetU16BE(b.data() + 26 + 6 * 2), static_cast<uint16_t>(-10));
  EXPECT_EQ(GetU16BE(b.data() + 26 + 6 * 1), 70000 & 0xFFFF);
  EXPECT_EQ(std::bit_cast<float>(GetU32BE(b.data() + 28 + 6 * 3)), 4.5f);

  TDeviceRecord back;
  DecodeKr71100CharBlock(b.data(), back);
  EXPECT_EQ(back.SensorText, r.SensorText);
  EXPECT_EQ(back.CharRange, 3);
  EXPECT_EQ(back.CharInput, 1);
  EXPECT_EQ(back.CharTable[3].Temp, -15);
  EXPECT_EQ(back.CharTable[3].Value, 4.5f);
  EXPECT_EQ(back.CharTable[1].Temp, static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(back.CharTable[10].Value, 1.0e37f) << "an unused point written as the marker";
}

// --- Write chain ----------------------------------------------------------------------

TDeviceRecord ConfiguredRecord() {
  TDeviceRecord r;
  SetFixedText(r.Messstelle, "TT 5");
  r.Pc.SensorCode = 4;
  r.Pc.Connection = 3;
  r.Pc.StartTemp = -50.0f;
  r.Pc.EndTemp = 1200.0f;
  r.Pc.ManTemp = 21.5f;
  r.Pc.Ofs2Wire = 1.25f;
  r.Pc.Kennlinie = 1;
  r.Pc.Ausgang = 8;
  r.Pc.Fehler = 3;
  r.OutBegin = 1.0f;
  r.OutEnd = 9.0f;
  // 0x9999 lies above the 0x0200 boundary, so a chain that went by the record would send five
  // output registers to an older device too, and the single-word test below would fail.
  r.Firmware = 0x9999;  // a new window: the device's own firmware decides
  SetFixedText(r.SensorText, "S");
  return r;
}

TEST(Kr71100Write, PcModeSendsTheWholeChainAndTheCommandLast) {
  TTransferContext context;
  context.PcMode = true;
  // 86400 is 0x00015180, which gives four different bytes to check the order of the stamp sent to
  // 5002.
  context.TimeStamp = 86400;
  context.Firmware = kNewer;
  bool finished = false;
  const std::vector<TSent> sent = RunWrite(ConfiguredRecord(), context, &finished);
  ASSERT_TRUE(finished);
  ASSERT_EQ(sent.size(), 8u);
  // Step, function, start register and byte count. The writes go around 5106 and 5206: 12 bytes
  // from 5100 end at 5105 and the next write starts at 5107, while 5207 is sent on its own with
  // function 6. The command to 8212 has to stay last, after the settings and the time stamp.
  const std::vector<std::tuple<int32_t, int, int, size_t>> expected{
      {7, 16, 5150, 16}, {8, 16, 5100, 12},   {9, 16, 5107, 8},  {10, 16, 5200, 10},
      {11, 6, 5207, 2},  {25, 16, 5300, 158}, {12, 16, 5002, 4}, {13, 6, 8212, 2}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto [step, function, reg, bytes] = expected[i];
    EXPECT_EQ(sent[i].step, step) << i;
    EXPECT_EQ(sent[i].function, function) << i;
    EXPECT_EQ(sent[i].reg, reg) << i;
    EXPECT_EQ(sent[i].bytes.size(), bytes) << i;
  }
  // The tag is padded with spaces to the full 16 bytes, so the rest of a longer tag in the device
  // is overwritten.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent[0].bytes.data()), 16),
            "TT 5            ");
  EXPECT_EQ(sent[1].bytes[0], 0);
  EXPECT_EQ(sent[1].bytes[1], 4);
  EXPECT_EQ(sent[1].bytes[2], 0);
  EXPECT_EQ(sent[1].bytes[3], 3);
  EXPECT_EQ(FloatAt(sent[1].bytes, 4), -50.0f);
  EXPECT_EQ(FloatAt(sent[1].bytes, 8), 1200.0f);
  EXPECT_EQ(FloatAt(sent[2].bytes, 0), 21.5f);
  EXPECT_EQ(FloatAt(sent[2].bytes, 4), 1.25f);
  // Kennlinie goes into the high byte and Ausgang into the low one, the reverse of how the read
  // splits the word: 1 and 8 make 0x0108.
  EXPECT_EQ(sent[3].bytes[0], 1);
  EXPECT_EQ(sent[3].bytes[1], 8);
  EXPECT_EQ(FloatAt(sent[3].bytes, 2), 1.0f);
  EXPECT_EQ(FloatAt(sent[3].bytes, 6), 9.0f);
  EXPECT_EQ(sent[4].bytes, (std::vector<uint8_t>{0, 3}));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent[5].bytes.data()), 1), "S");
  EXPECT_EQ(sent[6].bytes, (std::vector<uint8_t>{0, 1, 0x51, 0x80}));
  EXPECT_EQ(sent[7].bytes, (std::vector<uint8_t>{0, 0x43}));
}

// The chain keeps its eight steps; only the output step changes from a function-16 block to a
// function-6 write of 0x0103. PcMode is left at its default, which must select the full chain for
// this to pass.
TEST(Kr71100Write, OlderFirmwareWritesTheOutputWordAlone) {
  TTransferContext context;
  context.Firmware = kOlder;
  bool finished = false;
  TDeviceRecord r = ConfiguredRecord();
  r.Pc.Ausgang = 3;
  const std::vector<TSent> sent = RunWrite(r, context, &finished);
  ASSERT_TRUE(finished);
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[3].function, 6);
  EXPECT_EQ(sent[3].reg, 5200);
  EXPECT_EQ(sent[3].bytes, (std::vector<uint8_t>{1, 3}));
}

// Sixteen characters fill the field exactly, so there is no padding and no terminator. The answer
// to the tag write already finishes the chain, and no command to 8212 follows.
TEST(Kr71100Write, DipModeWritesOnlyTheFullTag) {
  TTransferContext context;
  context.PcMode = false;
  context.Firmware = kNewer;
  TDeviceRecord r = ConfiguredRecord();
  SetFixedText(r.Messstelle, "ABCDEFGHIJKLMNOP");
  bool finished = false;
  const std::vector<TSent> sent = RunWrite(r, context, &finished);
  EXPECT_TRUE(finished);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].reg, 5150);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent[0].bytes.data()), 16),
            "ABCDEFGHIJKLMNOP");
}

TEST(Kr71100Transfer, AnswersOutsideTheChainsOnlyEndTheTransaction) {
  const TKr71100TransferSteps chain;
  TDeviceRecord r = ConfiguredRecord();
  const TDeviceRecord before = r;
  // A well-formed answer carrying one register with the value 1, so the result depends on the step
  // number and not on a broken frame.
  const uint8_t frame[] = {68, 3, 2, 0, 1, 0, 0};
  for (int32_t step : {0, 1, 14, 99, 7100}) {
    const TStepAction a = chain.HandleAnswer(step, frame, sizeof frame, {}, r);
    EXPECT_FALSE(a.Next) << step;
    EXPECT_FALSE(a.ReadFinished || a.WriteFinished || a.Failed) << step;
  }
  // Compares the encoded payloads, so a change shows only in fields that the payload holds.
  EXPECT_EQ(EncodeKr71100Payload(r), EncodeKr71100Payload(before));
}

// The frame ends before the byte count. Missing data count as zeros and the chain still moves on.
// Zeros are not the marker, so point 0 becomes 0 and 0.0 rather than an unused point.
TEST(Kr71100Transfer, AShortAnswerReadsAsZeros) {
  const TKr71100TransferSteps chain;
  TDeviceRecord r;
  const uint8_t frame[] = {68, 3};
  const TStepAction a = chain.HandleAnswer(kKr71100StepReadCharacteristic, frame, 2, {}, r);
  EXPECT_EQ(a.NextStep, kKr71100StepReadDipOutput);
  EXPECT_EQ(r.CharTable[0].Temp, 0);
  EXPECT_EQ(r.CharTable[0].Value, 0.0f);
}

// --- Dataset payload --------------------------------------------------------------------

TEST(Kr71100Dataset, RoundTripsThroughA273ByteFile) {
  TDeviceRecord r = ConfiguredRecord();
  r.CodeLo = 2;
  r.CodeHi = 0;
  r.CharTable[7] = {-40, 12.5f};
  const std::vector<uint8_t> payload = EncodeKr71100Payload(r);
  ASSERT_EQ(payload.size(), kKr71100PayloadSize);
  const std::vector<uint8_t> file = FrameDataset(payload);
  ASSERT_EQ(file.size(), 273u);
  std::vector<uint8_t> read;
  ASSERT_EQ(CheckDataset(file, 2, 0, kKr71100OlderPayloadSize, &read), TDatasetError::None);
  TDeviceRecord back;
  // Serial number and mode are preset to values the source record does not supply, to tell what
  // applying a payload touches: 777 has to survive, while the mode has to turn from 0 to 1.
  back.SerialNo = 777;
  back.Mode = 0;
  ApplyKr71100Payload(read, back);
  EXPECT_EQ(back.Messstelle, r.Messstelle);
  EXPECT_EQ(back.Pc.SensorCode, 4);
  EXPECT_EQ(back.Pc.ManTemp, 21.5f);
  EXPECT_EQ(back.Pc.Fehler, 3);
  EXPECT_EQ(back.CharTable[7].Temp, -40);
  EXPECT_EQ(back.CharTable[7].Value, 12.5f);
  EXPECT_EQ(back.OutBegin, 1.0f);
  EXPECT_EQ(back.OutEnd, 9.0f);
  EXPECT_EQ(back.SerialNo, 777u) << "device information is not taken from a file";
  EXPECT_EQ(back.Mode, 1);
}

struct TOlderFormCase {
  const char* name;
  size_t payload;
};

class Kr71100OlderDataset : public ::testing::TestWithParam<TOlderFormCase> {};

TEST_P(Kr71100OlderDataset, ReadsTheFirst260BytesAndTheDefaultRange) {
  TDeviceRecord r = ConfiguredRecord();
  r.CodeLo = 2;
  r.CodeHi = 0;
  std::vector<uint8_t> payload = EncodeKr71100Payload(r);
  // 260 drops the 8 range bytes, 264 leaves half of them, and 300 keeps them and adds 32 filler
  // bytes. In each case the range in the payload must be ignored.
  payload.resize(GetParam().payload, 0xAA);
  const std::vector<uint8_t> file = FrameDataset(payload);
  EXPECT_EQ(file.size(), GetParam().payload + 5);
  std::vector<uint8_t> read;
  ASSERT_EQ(CheckDataset(file, 2, 0, kKr71100OlderPayloadSize, &read), TDatasetError::None);
  TDeviceRecord back;
  // Neither the defaults nor the 1.0 and 9.0 of the source record, so 0 and 10 below prove that
  // the defaults are actively set and not just left in place.
  back.OutBegin = 3.0f;
  back.OutEnd = 4.0f;
  ApplyKr71100Payload(read, back);
  EXPECT_EQ(back.Pc.EndTemp, 1200.0f);
  EXPECT_EQ(back.Messstelle, r.Messstelle);
  EXPECT_EQ(back.OutBegin, 0.0f);
  EXPECT_EQ(back.OutEnd, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Kr71100OlderDataset,
                         ::testing::Values(TOlderFormCase{"Older260", 260},
                                           TOlderFormCase{"Between264", 264},
                                           TOlderFormCase{"Longer300", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// 259 is one byte below the smallest accepted payload. Both layers refuse it on their own:
// CheckDataset reports the file as corrupt, and ApplyKr71100Payload leaves the record alone even
// when it is called directly with the short payload.
TEST(Kr71100Dataset, AShorterPayloadIsRefusedAndAppliesNothing) {
  TDeviceRecord r = ConfiguredRecord();
  r.CodeLo = 2;
  r.CodeHi = 0;
  std::vector<uint8_t> payload = EncodeKr71100Payload(r);
  payload.resize(259);
  EXPECT_EQ(CheckDataset(FrameDataset(payload), 2, 0, kKr71100OlderPayloadSize, nullptr),
            TDatasetError::Corrupt);
  TDeviceRecord untouched;
  const std::vector<uint8_t> before = EncodeKr71100Payload(untouched);
  ApplyKr71100Payload(payload, untouched);
  EXPECT_EQ(EncodeKr71100Payload(untouched), before);
}
