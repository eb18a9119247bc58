// The universal transmitter K38R72100 without a window: its sensor and output
// tables, the connection codes, the span rule, the dataset codec and the read
// and write chains driven by a small fake device without a port.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DatasetFile.h"
#include "K38r72100Tables.h"
#include "K38r72100Transfer.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// --- Tables --------------------------------------------------------------------

struct SensorRow {
  // Position in the table, which is not the code stored in the device: row 8 carries code 16 and
  // row 13 carries code 4.
  int row;
  const char* en;
  const char* fr;
  uint8_t code;
  TK72Class cls;
  uint8_t set;
  float min, max, span;
};

class K72SensorRows : public ::testing::TestWithParam<SensorRow> {};

// Goes both ways through the table, from row to sensor and from the sensor's code back to the same
// row, so a code moved to another row fails here. The ASSERT stops the test before a missing row
// would be dereferenced.
TEST_P(K72SensorRows, HoldTheirCodeClassSetAndLimits) {
  const SensorRow& p = GetParam();
  const TK72Sensor* s = K72SensorAt(p.row);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name("en"), QString::fromUtf8(p.en));
  EXPECT_EQ(s->Name("fr_FR"), QString::fromUtf8(p.fr));
  EXPECT_EQ(s->Code, p.code);
  EXPECT_EQ(s->Class, p.cls);
  EXPECT_EQ(s->SensorSet, p.set);
  // Exact float comparison works because the limits and spans in the list below are whole numbers,
  // which a float holds without rounding.
  EXPECT_EQ(s->Min, p.min);
  EXPECT_EQ(s->Max, p.max);
  EXPECT_EQ(s->Span, p.span);
  EXPECT_EQ(K72SensorIndexForCode(p.code), p.row);
}

// The picked rows include both ends of the table (0 and 45), all four classes named here and the
// sets 0 to 3. The names with "è", "é" and "±" also check that the table's text is read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    SpotRows, K72SensorRows,
    ::testing::Values(SensorRow{0, "Pt 100", "Pt 100", 0, TK72Class::Resistance, 0, -200, 850, 50},
                      SensorRow{8, "Thermocouple Type B", "Thermocouple typ B", 16,
                                TK72Class::Thermocouple, 2, 250, 1820, 100},
                      SensorRow{13, "Thermocouple Type K", "Thermocouple typ K", 4,
                                TK72Class::Thermocouple, 1, -270, 1372, 50},
                      SensorRow{20, "Potentiometer", "Potentiomètre", 8, TK72Class::Potentiometer,
                                0, 0, 100, 10},
                      SensorRow{21, "Resistance 0-5 kOhms", "Résistance 0-5 kOhm", 48,
                                TK72Class::Resistance, 0, 0, 5000, 100},
                      SensorRow{22, "mV-Input ±125 mV (min. span 5 mV)",
                                "mV-Entrée ±125 mV (Intervalle min. 5 mV)", 9, TK72Class::Millivolt,
                                0, -125, 125, 5},
                      SensorRow{35, "KTY84-130, KTY84-150", "KTY84-130, KTY84-150", 37,
                                TK72Class::Resistance, 3, -40, 300, 50},
                      SensorRow{45, "KTY81-252, KTY82-252", "KTY81-252, KTY82-252", 47,
                                TK72Class::Resistance, 3, -55, 150, 50}));

TEST(K72Sensors, HaveFortySixRowsWithUniqueCodesAndThreeHints) {
  const auto rows = K72Sensors();
  ASSERT_EQ(rows.size(), 46u);
  // A set drops duplicates, so it reaches 46 entries only if no two rows share a code; one
  // repeated code would leave 45.
  std::set<int> codes;
  int hints = 0;
  for (const TK72Sensor& s : rows) {
    codes.insert(s.Code);
    if (s.Hint) ++hints;
  }
  EXPECT_EQ(codes.size(), 46u);
  EXPECT_EQ(hints, 3);
  EXPECT_EQ(QString::fromUtf8(rows[38].Hint).count(','), 14);
  EXPECT_EQ(rows[12].Name("de"), "Thermoelement Typ J");
}

TEST(K72Sensors, UnknownCodesAndIndicesFindNoRow) {
  // Gaps inside and above the codes in use; row 21 has code 48, the next value finds nothing. The
  // streamed code names the failing value, since the loop shares one line.
  for (int code : {5, 6, 7, 49, 255}) EXPECT_EQ(K72SensorIndexForCode(code), -1) << code;
  EXPECT_EQ(K72SensorAt(-1), nullptr);
  // With 46 rows the last valid index is 45, so 46 is the first one past the end.
  EXPECT_EQ(K72SensorAt(46), nullptr);
}

// The code is not simply the item's position. The two single-entry lists turn item 0 into code 1
// or 2, while thermocouples and resistances pass their item through, as 3 to 3 and 2 to 2.
TEST(K72Connections, MillivoltAndPotentiometerForceTheirCodes) {
  EXPECT_EQ(K72ConnectionKeys(TK72Class::Potentiometer), QStringList{"rs3leiter"});
  EXPECT_EQ(K72ConnectionKeys(TK72Class::Millivolt), QStringList{"rs2leiter"});
  EXPECT_EQ(K72ConnectionCode(TK72Class::Potentiometer, 0), 1);
  EXPECT_EQ(K72ConnectionCode(TK72Class::Millivolt, 0), 2);
  EXPECT_EQ(K72ConnectionCode(TK72Class::Thermocouple, 3), 3);
  EXPECT_EQ(K72ConnectionCode(TK72Class::Resistance, 2), 2);
  // "Manuell" (3) has no place among the three wirings: item 0.
  EXPECT_EQ(K72ConnectionItem(TK72Class::Resistance, 3), 0);
  // An item outside the resistance list falls back to code 0 instead of being passed on to the
  // device.
  EXPECT_EQ(K72ConnectionCode(TK72Class::Resistance, 3), 0);
  EXPECT_EQ(K72ConnectionItem(TK72Class::Thermocouple, 3), 3);
}

TEST(K72Ranges, LimitsLeaveRoomForTheSpanAndAnExactSpanIsValid) {
  const TK72Sensor& mv = *K72SensorAt(22);
  // Each limit keeps one minimum span free on the other side. For -125 to 125 with span 5 the
  // start may reach 125 - 5 = 120 and the end may go down to -125 + 5 = -120.
  const TK72Limits l = K72RangeLimits(mv);
  EXPECT_EQ(l.StartMin, -125);
  EXPECT_EQ(l.StartMax, 120);
  EXPECT_EQ(l.EndMin, -120);
  EXPECT_EQ(l.EndMax, 125);
  const TK72Sensor& pt = *K72SensorAt(0);
  EXPECT_TRUE(K72SpanValid(pt, 0.0, 50.0));
  EXPECT_FALSE(K72SpanValid(pt, 0.0, 49.9));
  // The difference is exactly 50 on paper, but neither -10.3 nor 39.7 has an exact binary form.
  // The rule must accept such a pair in spite of rounding and still reject the 49.9 above, so any
  // tolerance has to stay below 0.1.
  EXPECT_TRUE(K72SpanValid(pt, -10.3, 39.7));
  // The unit follows the kind of sensor: resistance row 21 is set in ohms, yet Pt 100, also of
  // class Resistance, is set in degrees. The class alone therefore does not decide it.
  EXPECT_EQ(K72RangeUnit(*K72SensorAt(21)), "Ohm");
  EXPECT_EQ(K72RangeUnit(*K72SensorAt(20)), "%");
  EXPECT_EQ(K72RangeUnit(mv), "mV");
  EXPECT_EQ(K72RangeUnit(pt), QString::fromUtf8("°C"));
}

TEST(K72Outputs, ErrorItemsScalesAndLiveZero) {
  const TK72Output* o3 = K72OutputForCode(3);
  ASSERT_NE(o3, nullptr);
  EXPECT_STREQ(o3->ErrorHigh, "5,5 V");
  EXPECT_STREQ(o3->ErrorLow, "0 V");
  EXPECT_DOUBLE_EQ(o3->Scale, 0.05);
  EXPECT_FALSE(o3->LiveZero());
  for (int code : {1, 5, 6, 7}) EXPECT_TRUE(K72OutputForCode(code)->LiveZero()) << code;
  EXPECT_STREQ(K72OutputForCode(7)->ErrorHigh, "5,5 V");
  // Compares pointers, so both codes must lead to the same table entry: 0x13 & 0x0F is 3.
  EXPECT_EQ(K72OutputForCode(0x13), K72OutputForCode(3)) << "only the low four bits count";
  // 0x1F is masked to 15, which has no entry, so the masking does not turn an unknown output into
  // a known one.
  for (int code : {8, 9, 15, 0x1F}) EXPECT_EQ(K72OutputForCode(code), nullptr) << code;
}

// --- Dataset ----------------------------------------------------------------------

TDeviceRecord SampleRecord() {
  // Defaults come first so that the fields not set below also hold defined values. The values that
  // follow differ from one another byte by byte where order matters, so swapped bytes or fields
  // show up in the payload.
  TDeviceRecord r;
  SetK72Defaults(r);
  SetFixedText(r.Messstelle, "TT-4711");
  r.ProgStamp = 0x01020304;
  r.SerialNo = 20240017;
  SetFixedText(r.DeviceText, "K38R72100");
  r.Firmware = 0x0312;
  r.Pc.SensorCode = 4;
  r.Pc.Connection = 3;
  // The four floats used here (-50.5, 1200, 21.5 and 1.25) are exact in binary, which allows plain
  // equality checks after encoding and decoding.
  r.Pc.StartTemp = -50.5f;
  r.Pc.EndTemp = 1200.0f;
  r.Pc.Reg5106 = 0x1234;
  r.Pc.ManTemp = 21.5f;
  r.Pc.Ofs2Wire = 1.25f;
  r.Pc.Kennlinie = 1;
  r.Pc.Ausgang = 7;
  r.Pc.Reg5206 = 0x5678;
  r.Pc.Fehler = 1;
  return r;
}

// Pins the file format by absolute offsets, since files already saved depend on them. The offsets
// fit together: 16 bytes of tag from 4 put the stamp at 20, and two 4-byte floats lie between
// Connection at 50 and Reg5106 at 59, two more between Reg5106 and Kennlinie at 69.
TEST(K72Dataset, PayloadLayoutAndRoundTrip) {
  const TDeviceRecord r = SampleRecord();
  const std::vector<uint8_t> p = EncodeK72Payload(r);
  ASSERT_EQ(p.size(), kK72PayloadSize);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[4], 'T');
  EXPECT_EQ(p[20], 0x04);  // ProgStamp, low byte first
  EXPECT_EQ(p[49], 4);     // SensorCode
  EXPECT_EQ(p[50], 3);     // Connection
  EXPECT_EQ(p[59], 0x34);  // Reg5106
  EXPECT_EQ(p[69], 1);     // Kennlinie
  EXPECT_EQ(p[70], 7);     // Ausgang
  EXPECT_EQ(p[71], 0x78);  // Reg5206
  EXPECT_EQ(p[73], 1);     // Fehler
  TDeviceRecord back;
  DecodeK72Payload(p, back);
  // Encoding the decoded record again compares all payload bytes at once; a field that the decoder
  // forgets would come back with a different value.
  EXPECT_EQ(EncodeK72Payload(back), p);
}

TEST(K72Dataset, OpeningTakesTheTagAndTheSettingsOnly) {
  const std::vector<uint8_t> file = FrameDataset(EncodeK72Payload(SampleRecord()));
  std::vector<uint8_t> payload;
  // 0 and 1 are the model code pair expected in the payload, the same two values the layout test
  // finds in its first two bytes.
  ASSERT_EQ(CheckDataset(file, 0, 1, kK72PayloadSize, &payload), TDatasetError::None);
  TDeviceRecord r;
  SetK72Defaults(r);
  // Serial number and firmware differ from those in the sample (20240017 and 0x0312), so a copy
  // from the file into the record would be noticed.
  r.SerialNo = 99;
  r.Firmware = 0x0101;
  // Unlike DecodeK72Payload, which restores the whole payload, this merges a file into the record
  // of a connected device and must leave that device's identity alone.
  ApplyK72Payload(payload, r);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT-4711");
  EXPECT_EQ(r.Pc.SensorCode, 4);
  EXPECT_EQ(r.Pc.ManTemp, 21.5f);
  EXPECT_EQ(r.Pc.Fehler, 1);
  EXPECT_EQ(r.SerialNo, 99u) << "device information stays";
  EXPECT_EQ(r.Firmware, 0x0101);
}

TEST(K72Dataset, FileErrorsInTheirOrder) {
  const std::vector<uint8_t> good = FrameDataset(EncodeK72Payload(SampleRecord()));
  // Takes the file by value, so each case can hand over a changed copy or a bare iterator range.
  // The null payload pointer asks for the verdict alone.
  auto check = [](std::vector<uint8_t> f) {
    return CheckDataset(f, 0, 1, kK72PayloadSize, nullptr);
  };
  std::vector<uint8_t> crc = good;
  // One flipped bit without a new checksum is enough for Corrupt.
  crc[10] ^= 1;
  EXPECT_EQ(check(crc), TDatasetError::Corrupt);
  EXPECT_EQ(check({good.begin(), good.end() - 1}), TDatasetError::Corrupt);
  std::vector<uint8_t> version = good;
  version[0] = 2;
  // The checksum covers everything but its own two bytes and is stored low byte first. It has to
  // be renewed here, otherwise the changed version byte would be reported as Corrupt before the
  // version is looked at.
  const uint16_t c = DatasetCrc(std::span(version).first(version.size() - 2));
  version[version.size() - 2] = c & 0xFF;
  version[version.size() - 1] = c >> 8;
  EXPECT_EQ(check(version), TDatasetError::Version);
  // Framed afresh with a valid checksum, so the model codes are the one thing wrong with this
  // file.
  TDeviceRecord other = SampleRecord();
  other.CodeLo = 2;
  other.CodeHi = 2;
  EXPECT_EQ(check(FrameDataset(EncodeK72Payload(other))), TDatasetError::WrongModel);
  std::vector<uint8_t> shortPayload = EncodeK72Payload(SampleRecord());
  // The layout test reads up to offset 73, so 60 bytes are too few. The frame's checksum is right,
  // which leaves the length check to reject it.
  shortPayload.resize(60);
  EXPECT_EQ(check(FrameDataset(shortPayload)), TDatasetError::Corrupt);
}

// --- Chains -----------------------------------------------------------------------

// A K38R72100 as far as the chains need it: registers, the write-enable cycle,
// the held set in the high byte of 5100 and a memory that takes the download.
struct FakeK72 {
  // Read through operator[], so a register that no test has set answers with 0.
  std::map<int, uint16_t> regs;
  bool enabled = false;
  bool refusing = false;
  int unlockedAt = -1;  // 0: 8000 unlocked, 1: keyed
  // Register writes in order of arrival, a block under its first register, refusals with the
  // prefix "refused". Reads and the download functions leave no entry.
  std::vector<std::string> log;
  int blocks = 0;

  // Builds the answer as address, function and data without a checksum; the loops that drive the
  // chain append two bytes in its place.
  std::vector<uint8_t> Answer(const TModbusRequest& q) {
    const auto& d = q.Data;
    // Register numbers travel high byte first: 0x0B, 0xBA is 3002. The download functions below do
    // not use this value.
    const int reg = d.size() >= 2 ? d[0] << 8 | d[1] : 0;
    std::vector<uint8_t> f{68, q.Function};
    // An exception answer repeats the function with its top bit set and adds one code byte, which
    // is how the chain tells a refusal from an acknowledgement.
    auto exception = [&] {
      f[1] |= 0x80;
      f.push_back(4);
      log.push_back("refused " + std::to_string(reg));
      return f;
    };
    if (q.Function == 3) {
      const int count = d[2] << 8 | d[3];
      f.push_back(static_cast<uint8_t>(2 * count));
      for (int i = 0; i < count; ++i) {
        const uint16_t v = regs[reg + i];
        f.push_back(v >> 8);
        f.push_back(v & 0xFF);
      }
      return f;
    }
    if (q.Function == 0x65 || q.Function == 0x66) {
      if (q.Function == 0x65) ++blocks;
      // Echoes at most the first four bytes, so a shorter request does not read past its end.
      f.insert(f.end(), d.begin(), d.begin() + std::min<size_t>(d.size(), 4));
      return f;
    }
    const uint16_t value = static_cast<uint16_t>(d[2] << 8 | d[3]);
    // The tag is the first write of the chain, so refusing this one register is enough to start
    // the enable cycle. The refusal returns before anything is stored or logged as a write.
    if (q.Function == 16 && reg == 5150 && (refusing || !enabled)) return exception();
    if (q.Function == 6) {
      log.push_back(std::to_string(reg));
      // The three writes count in this order only: unlock on 8000, key on 5500, confirm on 8000. A
      // key without the unlock, or a confirm without the key, leaves the device disabled.
      if (reg == 8000 && value == kK72WriteEnableUnlock) unlockedAt = 0;
      if (reg == 5500 && value == kK72WriteEnableKey && unlockedAt == 0) unlockedAt = 1;
      if (reg == 8000 && value == kK72WriteEnableConfirm && unlockedAt == 1) enabled = true;
      regs[reg] = value;
    } else {
      log.push_back(std::to_string(reg));
      // d[4] is the byte count and the values start at d[5]. A tag of 16 bytes gives n = 8 and
      // fills 5150 to 5157.
      const int n = d[4] / 2;
      for (int i = 0; i < n; ++i) {
        const auto v = static_cast<uint16_t>(d[5 + 2 * i] << 8 | d[6 + 2 * i]);
        // The high byte of 5100 always names the set the device holds.
        regs[reg + i] =
            reg + i == 5100 ? static_cast<uint16_t>((regs[5100] & 0xFF00) | (v & 0xFF)) : v;
      }
    }
    // A write is acknowledged with its register and its value or count, the first four data bytes
    // of the request.
    f.insert(f.end(), d.begin(), d.begin() + 4);
    return f;
  }
};

struct ChainEnd {
  TStepAction last;
  int requests = 0;
};

// Runs a chain from `first` until it ends; the context's flags follow the answer.
ChainEnd RunChain(const TK72TransferSteps& steps, FakeK72& dev, TTransferStep first,
                  TDeviceRecord& r) {
  ChainEnd end;
  TTransferStep step = first;
  // Bounds the loop so that a chain that keeps asking fails the test instead of hanging it.
  for (int guard = 0; guard < 200; ++guard) {
    ++end.requests;
    std::vector<uint8_t> frame = dev.Answer(step.Request);
    // Two filler bytes where the checksum of a real frame would be, so the length passed on
    // matches what the steps expect from the line.
    frame.push_back(0);
    frame.push_back(0);
    TTransferContext ctx;
    ctx.Flags = (frame[1] & 0x80) ? 128 : 0;
    // A recognisable stamp: the write test finds its high word 0x1234 in register 5002.
    ctx.TimeStamp = 0x12345678;
    end.last = steps.HandleAnswer(step.Step, frame.data(), static_cast<int>(frame.size()), ctx, r);
    if (!end.last.Next) return end;
    step = {end.last.NextStep, *end.last.Next};
  }
  ADD_FAILURE() << "the chain does not end";
  return end;
}

// Loads the fake's registers by hand and compares the record field by field, so the test does not
// lean on the write chain. Six requests end it, one for each of the six read steps.
TEST(K72Chains, ReadFillsTheRecordInTheDesignedOrder) {
  FakeK72 dev;
  dev.regs[3002] = 0x0134;
  dev.regs[3003] = 0xA1B2;
  // Text is packed two characters to a register, high byte first; the registers after it stay 0
  // and end the text at "K3".
  dev.regs[3004] = 'K' << 8 | '3';
  dev.regs[3028] = 0x0312;
  dev.regs[3029] = 0x1120;
  dev.regs[5100] = 0x0216;  // set 2 held, type R
  dev.regs[5101] = 3;
  uint8_t b[4];
  // A float takes two registers, high word first.
  PutFloatBE(b, -20.0f);
  dev.regs[5102] = GetU16BE(b);
  dev.regs[5103] = GetU16BE(b + 2);
  PutFloatBE(b, 12.5f);
  dev.regs[5107] = GetU16BE(b);
  dev.regs[5108] = GetU16BE(b + 2);
  // Two settings share this word: 0x0107 is characteristic 1 in the high byte and output 7 in the
  // low byte.
  dev.regs[5200] = 0x0107;
  dev.regs[5206] = 250;
  dev.regs[5207] = 1;
  dev.regs[5150] = ' ' << 8 | 'T';
  dev.regs[5151] = 'T' << 8 | ' ';
  TK72TransferSteps steps;
  const TTransferStep first = steps.FirstRead();
  EXPECT_EQ(first.Request.Data, (std::vector<uint8_t>{0x0B, 0xBA, 0, 10}));
  EXPECT_TRUE(steps.IsReadStep(first.Step));
  EXPECT_FALSE(steps.IsReadStep(kStepDownloadAbort)) << "the download's steps are not the read's";
  TDeviceRecord r;
  SetK72Defaults(r);
  const ChainEnd end = RunChain(steps, dev, first, r);
  EXPECT_TRUE(end.last.ReadFinished);
  EXPECT_EQ(end.requests, 6);
  EXPECT_EQ(r.SerialNo, 0x0134A1B2u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "K3");
  EXPECT_EQ(r.Word3029, 0x1120);
  // The low byte of 0x0216; the held set in the high byte must not leak into the sensor code.
  EXPECT_EQ(r.Pc.SensorCode, 0x16);
  EXPECT_EQ(r.Pc.Connection, 3);
  EXPECT_EQ(r.Pc.StartTemp, -20.0f);
  EXPECT_EQ(r.Pc.ManTemp, 12.5f);
  EXPECT_EQ(r.Pc.Kennlinie, 1);
  EXPECT_EQ(r.Pc.Ausgang, 7);
  EXPECT_EQ(r.Pc.Fehler, 1);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT") << "blanks at both ends are padding";
}

// HandleAnswer gets the codes of both the chains and the download and tells them apart by number
// alone, so a chain step inside the download's range would be ambiguous.
TEST(K72Chains, StepCodesStayClearOfTheDownload) {
  for (int step : {int(kK72StepReadSerial), int(kK72StepReadFirmware), int(kK72StepReadSet),
                   int(kK72StepReadOutput), int(kK72StepReadError), int(kK72StepReadTag),
                   int(kK72StepWriteTag), int(kK72StepEnableUnlock), int(kK72StepEnableKey),
                   int(kK72StepEnableConfirm), int(kK72StepWriteSet), int(kK72StepWriteAnalog),
                   int(kK72StepWriteOutput), int(kK72StepWriteError), int(kK72StepWriteStamp),
                   int(kK72StepWriteCommand)})
    EXPECT_FALSE(step >= kStepSensorSetDecision && step <= kStepDownloadAbort) << step;
}

TEST(K72Chains, TagIsSentWholeOrBlankPadded) {
  TDeviceRecord r;
  SetK72Defaults(r);
  SetFixedText(r.Messstelle, "ABCDEFGHIJKLMNOP");
  TModbusRequest q = TagWriteRequest(r.Messstelle);
  // Five bytes come before the text: register, register count and byte count.
  ASSERT_EQ(q.Data.size(), 5u + 16u);
  EXPECT_EQ(std::string(q.Data.begin() + 5, q.Data.end()), "ABCDEFGHIJKLMNOP");
  SetFixedText(r.Messstelle, "TT 1");
  q = TagWriteRequest(r.Messstelle);
  // The blanks overwrite all 16 characters in the device, so nothing of a longer earlier tag
  // remains behind "TT 1".
  EXPECT_EQ(std::string(q.Data.begin() + 5, q.Data.end()), "TT 1            ");
}

TEST(K72Chains, WriteRunsTheEnableCycleThenTheWholeChain) {
  FakeK72 dev;
  dev.regs[5100] = 0x0200;  // holds set 2
  TK72TransferSteps steps;
  TDeviceRecord r;
  SetK72Defaults(r);
  r.Pc.Kennlinie = 1;
  r.Pc.Ausgang = 3;
  r.Pc.ManTemp = 5.0f;
  const ChainEnd end = RunChain(steps, dev, steps.FirstWrite(r), r);
  EXPECT_TRUE(end.last.WriteFinished);
  EXPECT_EQ(steps.EnableCycles(), 1);
  // The refused tag triggers unlock, key and confirm, then the tag is sent a second time before
  // the rest follows. The stamp and the command come last, after all settings are in place.
  EXPECT_EQ(dev.log, (std::vector<std::string>{"refused 5150", "8000", "5500", "8000", "5150",
                                               "5100", "5107", "5200", "5207", "5002", "8212"}));
  EXPECT_EQ(dev.regs[8000], kK72WriteEnableConfirm);
  EXPECT_EQ(dev.regs[5200], 0x0103);
  EXPECT_EQ(dev.regs[5002], 0x1234);
  EXPECT_EQ(dev.regs[8212], 0x0043);
  EXPECT_EQ(steps.DownloadedSet(), 0) << "Pt 100 is served by the set held";
}

// The fake goes through the enable cycle but still refuses the tag, so the cycle counter alone
// ends the chain.
TEST(K72Chains, ADeviceThatKeepsRefusingFailsAfterThreeCycles) {
  FakeK72 dev;
  dev.refusing = true;
  TK72TransferSteps steps;
  TDeviceRecord r;
  SetK72Defaults(r);
  const ChainEnd end = RunChain(steps, dev, steps.FirstWrite(r), r);
  EXPECT_TRUE(end.last.Failed);
  EXPECT_FALSE(end.last.WriteFinished);
  EXPECT_EQ(steps.EnableCycles(), kK72MaxWriteEnableCycles);
  EXPECT_EQ(end.requests, 1 + 3 * 4);  // the tag, then three cycles of three writes and the tag
  // A new write starts counting afresh.
  steps.FirstWrite(r);
  EXPECT_EQ(steps.EnableCycles(), 0);
}

struct DownloadCase {
  // The high byte is the held set: 0x0200 means set 2, and 0x0000 means none.
  uint16_t held;  // 5100 as the device reports it
  int sensorRow;
  // 0 means that no download is expected.
  int expectedSet;
};

class K72Download : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(K72Download, FollowsTheSetDecisionAndSendsTheSet) {
  const DownloadCase& c = GetParam();
  FakeK72 dev;
  // Starts enabled, so the tag passes at once and the set decision is what the test sees.
  dev.enabled = true;
  dev.regs[5100] = c.held;
  TK72TransferSteps steps;
  TDeviceRecord r;
  SetK72Defaults(r);
  r.Pc.SensorCode = K72SensorAt(c.sensorRow)->Code;
  const ChainEnd end = RunChain(steps, dev, steps.FirstWrite(r), r);
  EXPECT_TRUE(end.last.WriteFinished);
  EXPECT_EQ(steps.DownloadedSet(), c.expectedSet);
  if (c.expectedSet == 0) {
    EXPECT_EQ(dev.blocks, 0);
    return;
  }
  // Takes the expected block count from the same resource the chain loads, so new set data does
  // not need a new number here.
  TSensorSetDownload reference;
  ASSERT_TRUE(reference.Load(LoadSensorSetResource(c.expectedSet)));
  EXPECT_EQ(dev.blocks, static_cast<int>(reference.SentBlocks().size()));
  EXPECT_EQ(dev.regs[8001], 0) << "the memory is locked again";
}

// Pt 100 has no set of its own: any held set serves it, and set 1 is loaded only when none is
// held. A sensor tied to a set needs exactly that one, so type B replaces set 1 by set 2.
INSTANTIATE_TEST_SUITE_P(Cases, K72Download,
                         ::testing::Values(DownloadCase{0x0200, 0, 0},   // Pt 100, set 2 held
                                           DownloadCase{0x0000, 0, 1},   // none held: set 1
                                           DownloadCase{0x0100, 8, 2},   // type B needs set 2
                                           DownloadCase{0x0300, 24, 0},  // KTY on set 3
                                           DownloadCase{0x0100, 24, 3}));

TEST(K72Chains, ARefusedDownloadEndsInFailure) {
  // A memory that refuses the prepare: the download locks it again and fails.
  FakeK72 dev;
  // Register 5100 stays 0, so no set is held and even the default sensor leads to a download.
  dev.enabled = true;
  TK72TransferSteps steps;
  TDeviceRecord r;
  SetK72Defaults(r);
  TTransferStep step = steps.FirstWrite(r);
  TStepAction a;
  for (int i = 0; i < 50; ++i) {
    std::vector<uint8_t> frame = dev.Answer(step.Request);
    // Replaces the fake's echo by an exception, 0x66 with the top bit set being 0xE6. RunChain has
    // no place for this, hence the loop of its own.
    if (step.Request.Function == 0x66) frame = {68, 0xE6, 1};
    frame.push_back(0);
    frame.push_back(0);
    TTransferContext ctx;
    ctx.Flags = (frame[1] & 0x80) ? 128 : 0;
    a = steps.HandleAnswer(step.Step, frame.data(), static_cast<int>(frame.size()), ctx, r);
    if (!a.Next) break;
    step = {a.NextStep, *a.Next};
  }
  EXPECT_TRUE(a.Failed);
  EXPECT_FALSE(a.WriteFinished);
  EXPECT_EQ(dev.regs[8001], 0);
}

}  // namespace
