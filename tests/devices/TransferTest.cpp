// Read and write chains of the temperature transmitters, driven by fixed
// answers without a port.
#include <gtest/gtest.h>

#include <QByteArray>
#include <map>

#include "DatasetFile.h"
#include "Kr713x0Transfer.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// Registers of a device as a map; answers function-3 requests from it.
struct TRegisters {
  std::map<int, uint16_t> regs;
  void Float(int reg, float v) {
    uint8_t b[4];
    PutFloatBE(b, v);
    regs[reg] = GetU16BE(b);
    regs[reg + 1] = GetU16BE(b + 2);
  }
  void Text(int reg, const char* s, int words) {
    QByteArray t(s);
    t.resize(words * 2, '\0');
    for (int i = 0; i < words; ++i)
      regs[reg + i] = static_cast<uint16_t>(uint8_t(t[2 * i]) << 8 | uint8_t(t[2 * i + 1]));
  }
  std::vector<uint8_t> Answer(const TModbusRequest& q) const {
    const int start = q.Data[0] << 8 | q.Data[1], count = q.Data[2] << 8 | q.Data[3];
    std::vector<uint8_t> f{68, 3, static_cast<uint8_t>(2 * count)};
    for (int i = 0; i < count; ++i) {
      const auto it = regs.find(start + i);
      const uint16_t v = it == regs.end() ? 0 : it->second;
      f.push_back(v >> 8);
      f.push_back(v & 0xFF);
    }
    f.push_back(0);  // CRC bytes: the handler never looks at them
    f.push_back(0);
    return f;
  }
};

TRegisters PcModeDevice() {
  TRegisters d;
  d.regs[3002] = 0x0001;
  d.regs[3003] = 0xE240;  // serial 123456
  d.Text(3004, "KR71300", 8);
  d.regs[3028] = 0x0312;
  d.regs[3029] = 0x1370;
  d.regs[5100] = 31;  // Pt 2000
  d.regs[5101] = 2;
  d.Float(5102, -50.0f);
  d.Float(5104, 150.0f);
  d.regs[5106] = 250;
  d.regs[5120] = 1;  // DIP set: Pt 1000, 3-wire, 0 ... 100
  d.regs[5121] = 1;
  d.Float(5122, 0.0f);
  d.Float(5124, 100.0f);
  d.regs[5126] = 0x1234;
  d.regs[5200] = 0x0102;  // falling, 0 ... 10 V
  d.regs[5206] = 251;
  d.regs[5207] = 1;
  d.regs[5220] = 0x0001;
  d.regs[5226] = 0x4321;
  d.regs[5227] = 0;
  d.Text(5150, "  TT 101  ", 8);
  d.regs[20] = 0xABCD;
  d.regs[21] = 0x0001;
  d.regs[22] = 1;
  return d;
}

struct TChainRun {
  std::vector<std::pair<int, int>> reads;  // (start, count) in order
  TDeviceRecord record;
  bool finished = false;
};

TChainRun RunRead(const TRegisters& device, TKr713x0Model model) {
  const auto& info = Kr713x0Info(model);
  TChainRun run;
  SetKr713x0Defaults(run.record, info.CodeHi);
  TModbusRequest q = Kr713x0FirstReadRequest();
  int32_t step = kStepReadSerial;
  for (int guard = 0; guard < 20; ++guard) {
    run.reads.emplace_back(q.Data[0] << 8 | q.Data[1], q.Data[2] << 8 | q.Data[3]);
    const auto answer = device.Answer(q);
    const auto a = Kr713x0HandleAnswer(step, answer.data(), static_cast<int>(answer.size()), info,
                                       run.record, true, 0);
    if (a.ReadFinished) {
      run.finished = true;
      break;
    }
    if (!a.Next) break;
    q = *a.Next;
    step = a.NextStep;
  }
  return run;
}

}  // namespace

TEST(Kr713x0Read, ChainReadsEveryBlockInOrderAndDecodesIt) {
  const TChainRun run = RunRead(PcModeDevice(), TKr713x0Model::Kr71300);
  ASSERT_TRUE(run.finished);
  const std::vector<std::pair<int, int>> expected = {{3002, 10}, {3028, 2}, {5100, 7}, {5120, 7},
                                                     {5200, 1},  {5206, 2}, {5220, 1}, {5226, 2},
                                                     {5150, 8},  {20, 3}};
  EXPECT_EQ(run.reads, expected);
  const TDeviceRecord& r = run.record;
  EXPECT_EQ(r.SerialNo, 123456u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "KR71300");
  EXPECT_EQ(r.Firmware, 0x0312);
  EXPECT_EQ(r.Word3029, 0x1370);
  EXPECT_EQ(r.Pc.SensorCode, 31);
  EXPECT_EQ(r.Pc.Connection, 2);
  EXPECT_EQ(r.Pc.StartTemp, -50.0f);
  EXPECT_EQ(r.Pc.EndTemp, 150.0f);
  EXPECT_EQ(r.Pc.Reg5106, 250);
  EXPECT_EQ(r.Pc.Kennlinie, 1);
  EXPECT_EQ(r.Pc.Ausgang, 2);
  EXPECT_EQ(r.Pc.Reg5206, 251);
  EXPECT_EQ(r.Pc.Fehler, 1);
  EXPECT_EQ(r.DipSet.SensorCode, 1);
  EXPECT_EQ(r.DipSet.Connection, 1);
  EXPECT_EQ(r.DipSet.EndTemp, 100.0f);
  EXPECT_EQ(r.DipSet.Reg5106, 0x1234);
  EXPECT_EQ(r.DipSet.Ausgang, 1);
  EXPECT_EQ(r.DipSet.Reg5206, 0x4321);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT 101") << "blanks trimmed at both ends";
  EXPECT_EQ(r.Info20, 0xABCD0001u);
  EXPECT_EQ(r.Mode, 1);
}

TEST(Kr713x0Read, ConnectionAndSensorAreCheckedPerModel) {
  TRegisters d = PcModeDevice();
  d.regs[5101] = 7;
  d.regs[5100] = 99;  // no sensor of any model
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71300).record.Pc.Connection, 0);
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71700).record.Pc.Connection, 1);
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71900).record.Pc.Connection, 0);
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71300).record.Pc.SensorCode, 0);
  d.regs[5101] = 2;
  d.regs[5100] = 37;  // a KTY sensor
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71700).record.Pc.Connection, 2);
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71700).record.Pc.SensorCode, 37);
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71500).record.Pc.SensorCode, 0);
}

TEST(Kr713x0Read, NoValueFloatsAndShortAnswersReadAsZero) {
  TRegisters d = PcModeDevice();
  d.regs[5102] = 0xFF00;  // the devices' "no value"
  EXPECT_EQ(RunRead(d, TKr713x0Model::Kr71300).record.Pc.StartTemp, 0.0f);

  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  r.SerialNo = 55;
  const uint8_t shortAnswer[] = {68, 3 | 0x80, 2, 0, 0};  // exception answer, 5 bytes
  const auto a = Kr713x0HandleAnswer(kStepReadSerial, shortAnswer, 5,
                                     Kr713x0Info(TKr713x0Model::Kr71300), r, true, 0);
  EXPECT_EQ(a.NextStep, kStepReadFirmware) << "the chain does not test the flags";
  EXPECT_EQ(r.SerialNo, 0u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "");
}

TEST(Kr713x0Read, UnknownStepsOnlyEndTheTransaction) {
  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  const TDeviceRecord before = r;
  const uint8_t answer[16] = {68, 3, 2, 1, 2};
  for (int step : {0, 1, 8, 14, 99}) {
    const auto a =
        Kr713x0HandleAnswer(step, answer, 16, Kr713x0Info(TKr713x0Model::Kr71300), r, true, 0);
    EXPECT_FALSE(a.Next) << step;
    EXPECT_FALSE(a.ReadFinished || a.WriteFinished) << step;
  }
  EXPECT_EQ(EncodeKr713x0Payload(r), EncodeKr713x0Payload(before));
  EXPECT_EQ(r.Info20, before.Info20);
  EXPECT_EQ(r.Mode, before.Mode);
}

namespace {

QByteArray Hex(const TModbusRequest& q) {
  QByteArray b(1, static_cast<char>(q.Function));
  b.append(reinterpret_cast<const char*>(q.Data.data()), static_cast<qsizetype>(q.Data.size()));
  return b.toHex(' ');
}

std::vector<QByteArray> RunWrite(const TDeviceRecord& r, bool pcMode) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71300);
  std::vector<QByteArray> sent{Hex(TagWriteRequest(r.Messstelle))};
  TDeviceRecord work = r;
  int32_t step = kStepWriteTag;
  const uint8_t echo[8] = {68, 16, 0, 0, 0, 0, 0, 0};
  for (int guard = 0; guard < 10; ++guard) {
    const auto a = Kr713x0HandleAnswer(step, echo, 8, info, work, pcMode, 0x12345678);
    if (a.WriteFinished) {
      sent.push_back("end");
      break;
    }
    if (!a.Next) break;
    sent.push_back(Hex(*a.Next));
    step = a.NextStep;
  }
  return sent;
}

}  // namespace

TEST(Kr713x0Write, PcModeWritesTagSetOutputErrorStampAndCommand) {
  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  SetFixedText(r.Messstelle, "TT 101");
  r.Pc.SensorCode = 1;
  r.Pc.Connection = 2;
  r.Pc.StartTemp = -50.0f;
  r.Pc.EndTemp = 150.0f;
  r.Pc.Kennlinie = 1;
  r.Pc.Ausgang = 3;
  r.Pc.Fehler = 1;
  const std::vector<QByteArray> expected = {
      "10 14 1e 00 08 10 54 54 20 31 30 31 20 20 20 20 20 20 20 20 20 20",  // tag, blank-padded
      "10 13 ec 00 06 0c 00 01 00 02 c2 48 00 00 43 16 00 00",              // 5100 block
      "06 14 50 01 03",                                                     // 5200 := 0x0103
      "06 14 57 00 01",                                                     // 5207 := 1
      "10 13 8a 00 02 04 12 34 56 78",                                      // 5002 time stamp
      "06 20 14 00 43",                                                     // 8212 := 0x0043
      "end"};
  EXPECT_EQ(RunWrite(r, true), expected);
}

TEST(Kr713x0Write, DipModeWritesOnlyTheTag) {
  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  const std::vector<QByteArray> sent = RunWrite(r, false);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].startsWith("10 14 1e 00 08 10 20 20"));  // default tag: one blank
  EXPECT_EQ(sent[1], "end");
}
