// Plain logic of the K38R71400: the configuration word, the range lists and
// their codes, the compensation and error items, the span check, the dataset
// payload and the two transfer chains driven by fixed answers.
#include <gtest/gtest.h>

#include <QByteArray>

#include "DatasetFile.h"
#include "K38r71400Record.h"
#include "K38r71400Tables.h"
#include "K38r71400Transfer.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// Base selection that the word tests change one field at a time. Its word is 11552: the start text
// has code 9 and the end text code 11, so 9 << 5 = 288 plus 11 << 10 = 11264. Sensor and
// compensation are item 0 and add nothing. Output, Kennlinie and Fehler keep the defaults of the
// struct, which also add nothing.
TK38Selection NewWindow() {
  TK38Selection s;
  s.Sensor = 0;
  s.Compensation = 0;
  s.StartText = QStringLiteral("0 °C");
  s.EndText = QStringLiteral("100 °C");
  return s;
}

// Builds a range text exactly as the lists hold it, with one blank before the degree sign. Codes
// are looked up by text, so a different spelling would find no entry and give code 0.
QString C(int t) { return QString::number(t) + QStringLiteral(" °C"); }

}  // namespace

// --- Configuration word ----------------------------------------------------

TEST(K38r71400Word, NewWindowGives11552WithItsSwitches) {
  // Bits 0 to 9 of the word mirror switches S1-1 to S1-10 and bits 10 to 19 mirror S2-1 to S2-10.
  // The masks below cut out one switch block each. Start code 9 is binary 1001 from bit 5 on,
  // which is S1-6 and S1-9; end code 11 is binary 1011 from bit 10 on, which is S2-1, S2-2 and
  // S2-4.
  const uint32_t w = K38ConfigWord(NewWindow());
  EXPECT_EQ(w, 11552u);
  EXPECT_EQ(w & 0x3FFu, (1u << 5) | (1u << 8)) << "S1: switches 6 and 9";
  EXPECT_EQ((w >> 10) & 0x3FFu, 1u | 2u | 8u) << "S2: switches 1, 2 and 4";
}

// Codes count from 1, so that 0 can mean "no entry". The start offset is 225 and the end offset
// 175: (-200 + 225) / 25 = 1 and (-150 + 175) / 25 = 1. The word is built and decoded again, so
// both directions have to agree on the field positions.
TEST(K38r71400Word, Pt100NarrowestRangeHasCodesOneAndOne) {
  TK38Selection s = NewWindow();
  s.StartText = C(-200);
  s.EndText = C(-150);
  const TK38WordFields f = K38DecodeWord(K38ConfigWord(s));
  EXPECT_EQ(f.StartCode, 1);
  EXPECT_EQ(f.EndCode, 1);
  EXPECT_TRUE(K38SpanValid(s.StartText, s.EndText)) << "a span of exactly 50 is valid";
}

// The start field has five bits and the end field six, so the largest start code, 31, fills its
// field and the largest end code, 62, leaves only 63 unused. A longer start list would spill into
// the end field. The last check shows that neither code disturbs the sensor bits.
TEST(K38r71400Word, TypeKLargestCodesFillTheirFields) {
  TK38Selection s = NewWindow();
  s.Sensor = kK38TypeK;
  s.StartText = C(1000);
  s.EndText = C(1375);
  const uint32_t w = K38ConfigWord(s);
  EXPECT_EQ((w >> 5) & 0x1Fu, 31u);
  EXPECT_EQ((w >> 10) & 0x3Fu, 62u);
  EXPECT_EQ(w & 7u, 4u);
}

// Each field gets a non-zero value, so a wrong shift or an overlap changes the sum. The fields are
// sensor in bits 0 to 2, compensation in 3 and 4, start code in 5 to 9, end code in 10 to 15,
// output in 16 and 17, Kennlinie in 18 and Fehler in 19. The codes 9 and 11 come from the
// unchanged texts of 0 and 100 °C, which sensor 3 codes as sensor 0 does.
TEST(K38r71400Word, EveryFieldLandsInItsBits) {
  TK38Selection s = NewWindow();
  s.Sensor = 3;
  s.Compensation = 2;
  s.Output = 3;
  s.Kennlinie = 1;
  s.Fehler = 1;
  const uint32_t w = K38ConfigWord(s);
  EXPECT_EQ(w, 3u | 2u << 3 | 9u << 5 | 11u << 10 | 3u << 16 | 1u << 18 | 1u << 19);
  const TK38WordFields f = K38DecodeWord(w);
  EXPECT_EQ(f.Sensor, 3);
  EXPECT_EQ(f.Compensation, 2);
  EXPECT_EQ(f.Output, 3);
  EXPECT_EQ(f.Kennlinie, 1);
  EXPECT_EQ(f.Fehler, 1);
}

// A selection that is not made adds zero bits, just as item 0 does. The second word is therefore
// again 11552, the same as for sensor 0 with compensation 0: the word alone cannot tell "nothing
// selected" from "first item selected".
TEST(K38r71400Word, MissingSelectionsAndUnknownTextsGiveZero) {
  TK38Selection s;
  s.StartText = C(5);  // in no list
  s.EndText = QStringLiteral("abc");
  EXPECT_EQ(K38ConfigWord(s), 0u);
  s.StartText = C(0);  // the list of no sensor
  s.EndText = C(100);
  EXPECT_EQ(K38ConfigWord(s), 9u << 5 | 11u << 10);
}

// Three bits can hold 0 to 7 but there are five sensors, and two bits can hold 0 to 3 but there
// are three compensation items. The surplus values decode to -1, so they cannot be used as an
// index into the item tables. Sensor 4 is checked as the last valid value.
TEST(K38r71400Word, SensorFieldsFiveToSevenAndCompensationThreeAreNoSelection) {
  for (uint32_t sensor : {5u, 6u, 7u}) EXPECT_EQ(K38DecodeWord(sensor).Sensor, -1) << sensor;
  EXPECT_EQ(K38DecodeWord(3u << 3).Compensation, -1);
  EXPECT_EQ(K38DecodeWord(4u).Sensor, 4);
}

// The first argument is the switch word, the second the stored configuration word. Zero means that
// all switches are off, and only then is the stored word shown. 0x41 sets bits 0 and 6, so it
// would read as sensor 1 with start code 2.
TEST(K38r71400Word, TheSwitchWordRulesWhenAnySwitchIsOn) {
  EXPECT_EQ(K38ShownWord(0, 11552), 11552u);
  EXPECT_EQ(K38ShownWord(0x41, 11552), 0x41u);
}

// --- Range lists ---------------------------------------------------------------

TEST(K38r71400Lists, PtStartsAndEnds) {
  // In this list the code is the index plus 1, as the pairs 20 and 21 or 28 and 29 show. The
  // temperature steps do not stay even: up to 300 °C they are 25 degrees, then 350 °C follows
  // directly with the next code. A start code above 21 therefore has to be looked up and cannot be
  // calculated with the step of 25.
  const auto start = K38StartList(0);
  ASSERT_EQ(start.size(), 30u);  // 29 entries and the end entry
  EXPECT_EQ(start.front().Text, C(-200));
  EXPECT_EQ(start.front().Code, 1);
  EXPECT_EQ(start[20].Text, C(300));
  EXPECT_EQ(start[20].Code, 21);
  EXPECT_EQ(start[21].Text, C(350));
  EXPECT_EQ(start[21].Code, 22);
  EXPECT_EQ(start[28].Text, C(800));
  EXPECT_EQ(start[28].Code, 29);
  EXPECT_EQ(start.back().Code, kK38EndOfList);
  EXPECT_TRUE(start.back().Text.isEmpty());
  EXPECT_EQ(K38ListTexts(K38StartList(1)), K38ListTexts(start));
  // The end list keeps the step of 25 degrees to its last entry: (850 + 175) / 25 = 41. Its size
  // is 41 entries plus the end entry.
  const auto end = K38EndList(1);
  ASSERT_EQ(end.size(), 42u);
  EXPECT_EQ(end.front().Text, C(-150));
  EXPECT_EQ(end[40].Text, C(850));
  EXPECT_EQ(end[40].Code, 41);
}

// The Ni 100 lists are cut out of the common numbering and keep its codes, so the first entry has
// code 7 and not 1: (-50 + 225) / 25 = 7 for the start and (0 + 175) / 25 = 7 for the end. Index
// and code therefore differ by 7 here, and code that mixes them up would still pass with the Pt
// lists if it only allowed for a difference of 1.
TEST(K38r71400Lists, Ni100OffersOnlyItsShortLists) {
  EXPECT_EQ(K38ListTexts(K38StartList(2)),
            (QStringList{C(-50), C(-25), C(0), C(25), C(50), C(75), C(100), C(125)}));
  EXPECT_EQ(K38ListTexts(K38EndList(2)),
            (QStringList{C(0), C(25), C(50), C(75), C(100), C(125), C(150), C(175)}));
  EXPECT_EQ(K38CodeOfText(K38StartList(2), C(-50)), 7);
  EXPECT_EQ(K38CodeOfText(K38StartList(2), C(125)), 14);
  EXPECT_EQ(K38CodeOfText(K38EndList(2), C(0)), 7);
  EXPECT_EQ(K38CodeOfText(K38EndList(2), C(175)), 14);
  // "-200 °C" is not there: a list refilled for Ni 100 falls back to its first entry.
  EXPECT_EQ(K38CodeOfText(K38StartList(2), C(-200)), 0);
}

// Both thermocouples share one start list, but their end lists stop at different temperatures. The
// common numbering simply goes on: (1200 + 175) / 25 = 55, and 1375 °C reaches 62. Above 800 °C
// the start codes go on in wider steps, with 30 for 900 °C.
TEST(K38r71400Lists, ThermocouplesReachFurther) {
  EXPECT_EQ(K38ListTexts(K38StartList(3)).last(), C(1000));
  EXPECT_EQ(K38CodeOfText(K38StartList(3), C(900)), 30);
  EXPECT_EQ(K38ListTexts(K38StartList(4)), K38ListTexts(K38StartList(3)));
  EXPECT_EQ(K38ListTexts(K38EndList(3)).last(), C(1200));
  EXPECT_EQ(K38CodeOfText(K38EndList(3), C(1200)), 55);
  EXPECT_EQ(K38ListTexts(K38EndList(4)).last(), C(1375));
}

// Ties the tables to the formula, so that a slipped entry in any sensor's list is noticed. The end
// codes follow it throughout. The start codes do so only up to 300 °C: for 350 °C the formula
// would give 23, while the table has 22.
TEST(K38r71400Lists, EveryCodeFollowsTheOneRule) {
  for (int sensor = 0; sensor < kK38SensorCount; ++sensor) {
    for (const TK38RangeEntry& e : K38EndList(sensor)) {
      // The end entry has no text and its code is a marker, so the formula does not apply to it.
      if (e.Code == kK38EndOfList) continue;
      EXPECT_EQ(e.Code, (K38RangeValue(e.Text, 0) + 175) / 25) << e.Text.toStdString();
    }
    for (const TK38RangeEntry& e : K38StartList(sensor)) {
      // For the end entry the text is empty and the fallback 0 comes back. That would pass the
      // limit of 300, which is why the code is tested as well.
      const int t = K38RangeValue(e.Text, 0);
      if (e.Code != kK38EndOfList && t <= 300) {
        EXPECT_EQ(e.Code, (t + 225) / 25);
      }
    }
  }
}

// With no sensor the lists are not empty but hold one entry each, so the window still has a valid
// range to show. The codes 9 and 11 are those that the same texts have in the sensor lists.
TEST(K38r71400Lists, NoSensorHasOneEntryEach) {
  EXPECT_EQ(K38ListTexts(K38StartList(-1)), QStringList{C(0)});
  EXPECT_EQ(K38ListTexts(K38EndList(-1)), QStringList{C(100)});
  EXPECT_EQ(K38CodeOfText(K38StartList(-1), C(0)), 9);
  EXPECT_EQ(K38CodeOfText(K38EndList(-1), C(100)), 11);
}

// Turns a code from a word back into a list position. In the Ni 100 list code 9 is 0 °C, the third
// entry, so index 2. Code 30 is a thermocouple start and not in this list; the result is 0 and not
// -1, so the caller can always select it.
TEST(K38r71400Lists, CodeWithoutEntrySelectsTheFirst) {
  EXPECT_EQ(K38IndexOfCode(K38StartList(2), 7), 0);
  EXPECT_EQ(K38IndexOfCode(K38StartList(2), 9), 2);
  EXPECT_EQ(K38IndexOfCode(K38StartList(2), 30), 0);
  EXPECT_EQ(K38IndexOfCode(K38EndList(4), 62), 61);
}

// --- Items, span, pictures -------------------------------------------------------

TEST(K38r71400Items, CompensationAndErrorItems) {
  // The keys depend on the kind of sensor: resistance sensors and "no sensor" get the wire counts,
  // thermocouples the other set. The error items are indexed by output first and by Fehler second,
  // so the same Fehler bit shows as "4 mA" or as a voltage, depending on the output.
  EXPECT_STREQ(K38CompensationKeys(0)[2], "rs2leiter");
  EXPECT_STREQ(K38CompensationKeys(-1)[0], "rs4leiter");
  EXPECT_STREQ(K38CompensationKeys(3)[2], "rsaus");
  EXPECT_STREQ(K38CompensationKeys(4)[1], "rsextern");
  EXPECT_STREQ(kK38ErrorItems[1][1], "4 mA");
  EXPECT_STREQ(kK38ErrorItems[3][0], "5,5 V");
}

// The limit is inclusive, and equal ends are refused. A text without a number takes the fallback
// that its caller passes, 0 for the start and 100 for the end, so two empty texts give a valid
// span of 100.
TEST(K38r71400Items, SpanCheckAt50) {
  EXPECT_TRUE(K38SpanValid(C(0), C(50)));
  EXPECT_FALSE(K38SpanValid(C(0), C(25)));
  EXPECT_FALSE(K38SpanValid(C(100), C(100)));
  EXPECT_TRUE(K38SpanValid(QString(), QString())) << "0 and 100 for texts without a number";
  EXPECT_EQ(K38RangeValue(C(-175), 0), -175);
  EXPECT_EQ(K38RangeValue("x °C", 100), 100);
}

// For resistance sensors the compensation picks the picture. For thermocouples item 1 gives the
// external picture and the other items tested the internal one. A missing selection of both still
// yields a picture, so no caller has to handle null for it.
TEST(K38r71400Items, ConnectionPictures) {
  EXPECT_STREQ(K38ConnectionPicture(0, 0), "IDB_4POL");
  EXPECT_STREQ(K38ConnectionPicture(2, 1), "IDB_3POL");
  EXPECT_STREQ(K38ConnectionPicture(1, 2), "IDB_2POL");
  EXPECT_STREQ(K38ConnectionPicture(-1, -1), "IDB_2POL");
  EXPECT_STREQ(K38ConnectionPicture(3, 1), "IDB_TC_EXT");
  EXPECT_STREQ(K38ConnectionPicture(4, 0), "IDB_TC_INT");
  EXPECT_STREQ(K38ConnectionPicture(4, 2), "IDB_TC_INT");
}

// --- Dataset payload ---------------------------------------------------------------

namespace {
// The values have different bytes at each end, such as 0x01020304, so that a wrong byte order or a
// shifted offset shows in the layout test. The defaults come first because they reset fields that
// are set afterwards.
TDeviceRecord Sample() {
  TDeviceRecord r;
  SetK38r71400Defaults(r);
  SetFixedText(r.Messstelle, "TT-14");
  r.Info20 = 0x01020304;
  r.DipWord = 11552;
  r.ProgStamp = 0x0A0B0C0D;
  r.SerialNo = 1234;
  SetFixedText(r.DeviceText, "K38R71400");
  r.Firmware = 0x0312;
  return r;
}
}  // namespace

TEST(K38r71400Dataset, DefaultsAsTheWindowStarts) {
  TDeviceRecord r;
  // Set to a value other than the default first, to show that the call also resets the nested part
  // and does not rely on a fresh record.
  r.Pc.SensorCode = 9;
  SetK38r71400Defaults(r);
  EXPECT_EQ(r.CodeLo, 0);
  EXPECT_EQ(r.CodeHi, 0);
  EXPECT_EQ(r.ExtLo, 255);
  EXPECT_EQ(r.Messstelle[0], ' ');
  EXPECT_EQ(r.Messstelle[1], '\0');
  EXPECT_EQ(r.Word3029, 0x1120);
  EXPECT_EQ(r.MatchState, TMatchState::Matches);
  EXPECT_EQ(r.Pc.SensorCode, 0);
  EXPECT_EQ(r.Pc.EndTemp, 100.0f);
  EXPECT_EQ(r.Pc.Reg5106, 250);
  EXPECT_EQ(r.Pc.Reg5206, 250);
}

// The layout is the file format, so a moved field would make stored files unreadable. Both texts
// take 16 bytes, from 4 and from 36. Numbers are stored low byte first: 11552 is 0x2D20, so byte
// 24 is 0x20 and byte 25 is 0x2D. The match state is the last of the 57 bytes.
TEST(K38r71400Dataset, PayloadLayout) {
  const std::vector<uint8_t> p = EncodeK38r71400Payload(Sample());
  ASSERT_EQ(p.size(), kK38r71400PayloadSize);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[4], 'T');
  EXPECT_EQ(p[20], 0x04);  // Info20, little-endian
  EXPECT_EQ(p[23], 0x01);
  EXPECT_EQ(p[24], 11552 & 0xFF);
  EXPECT_EQ(p[25], 11552 >> 8);
  EXPECT_EQ(p[28], 0x0D);  // ProgStamp
  EXPECT_EQ(p[32], 1234 & 0xFF);
  EXPECT_EQ(p[36], 'K');
  EXPECT_EQ(p[52], 0x12);
  EXPECT_EQ(p[53], 0x03);
  EXPECT_EQ(p[54], 0x20);
  EXPECT_EQ(p[55], 0x11);
  EXPECT_EQ(p[56], 1);
}

// The frame adds five bytes to the payload: the version, a two-byte length with the low byte first
// and a two-byte CRC at the end, so 1 + 2 + 57 + 2 = 62. The records are compared through their
// encoded bytes, which covers each stored field at once.
TEST(K38r71400Dataset, FileRoundTripIs62Bytes) {
  const std::vector<uint8_t> file = FrameDataset(EncodeK38r71400Payload(Sample()));
  ASSERT_EQ(file.size(), 62u);
  EXPECT_EQ(file[0], 1);
  EXPECT_EQ(file[1], 57);
  EXPECT_EQ(file[2], 0);
  std::vector<uint8_t> payload;
  ASSERT_EQ(CheckDataset(file, 0, 0, kK38r71400PayloadSize, &payload), TDatasetError::None);
  TDeviceRecord back;
  DecodeK38r71400Payload(payload, back);
  EXPECT_EQ(EncodeK38r71400Payload(back), EncodeK38r71400Payload(Sample()));
}

// Serial number, firmware, stamp and device text describe the connected device and not the
// settings. Opening a file must leave them as they are, or the window would show the identity of
// the device the file was once saved from. The record gets values that differ from the file to
// prove it.
TEST(K38r71400Dataset, OpeningTakesOnlyTheWordsAndTheTag) {
  const std::vector<uint8_t> p = EncodeK38r71400Payload(Sample());
  TDeviceRecord r;
  SetK38r71400Defaults(r);
  r.SerialNo = 77;
  r.Firmware = 0x0101;
  ApplyK38r71400Payload(p, r);
  EXPECT_EQ(r.Info20, 0x01020304u);
  EXPECT_EQ(r.DipWord, 11552u);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT-14");
  EXPECT_EQ(r.SerialNo, 77u);
  EXPECT_EQ(r.Firmware, 0x0101);
  EXPECT_EQ(r.ProgStamp, 0u);
  EXPECT_EQ(r.DeviceText[0], ' ');
}

TEST(K38r71400Dataset, FileErrors) {
  const std::vector<uint8_t> good = FrameDataset(EncodeK38r71400Payload(Sample()));
  // Another model's file: "Datensatz passt nicht zum Geraet!"
  TDeviceRecord other = Sample();
  // The model codes sit inside the payload, and the frame is built anew with a matching CRC. The
  // result is therefore the model error and not the one for a damaged file.
  other.CodeLo = 2;
  other.CodeHi = 2;
  EXPECT_EQ(CheckDataset(FrameDataset(EncodeK38r71400Payload(other)), 0, 0, 57, nullptr),
            TDatasetError::WrongModel);
  other.CodeLo = 0;
  other.CodeHi = 1;  // K38R72100
  EXPECT_EQ(CheckDataset(FrameDataset(EncodeK38r71400Payload(other)), 0, 0, 57, nullptr),
            TDatasetError::WrongModel);
  // Wrong sizes and a changed byte: "Datei fehlerhaft!"
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_EQ(CheckDataset(cut, 0, 0, 57, nullptr), TDatasetError::Corrupt);
  // An appended byte is refused too: the size has to fit exactly, a valid beginning is not enough.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(CheckDataset(longer, 0, 0, 57, nullptr), TDatasetError::Corrupt);
  std::vector<uint8_t> changed = good;
  // Byte 10 of the file is byte 7 of the payload, inside the tag. Any value there would be a
  // plausible text, so only the CRC can reveal the change.
  changed[10] ^= 1;
  EXPECT_EQ(CheckDataset(changed, 0, 0, 57, nullptr), TDatasetError::Corrupt);
  // This frame is consistent in itself, with a length of 56 and a matching CRC. It fails because
  // the caller expects 57 bytes.
  std::vector<uint8_t> shortPayload = EncodeK38r71400Payload(Sample());
  shortPayload.pop_back();
  EXPECT_EQ(CheckDataset(FrameDataset(shortPayload), 0, 0, 57, nullptr), TDatasetError::Corrupt);
  EXPECT_EQ(CheckDataset({}, 0, 0, 57, nullptr), TDatasetError::Corrupt);
  // Version 2 with a correct CRC: "Datensatz-Version wird nicht unterstuetzt!"
  std::vector<uint8_t> v2(good.begin(), good.end() - 2);
  // The old CRC was cut off above and is calculated again after the change, low byte first. With
  // the old one the file would count as damaged and the version would not be reported.
  v2[0] = 2;
  const uint16_t crc = DatasetCrc(v2);
  v2.push_back(crc & 0xFF);
  v2.push_back(crc >> 8);
  EXPECT_EQ(CheckDataset(v2, 0, 0, 57, nullptr), TDatasetError::Version);
}

// --- Transfer chains ----------------------------------------------------------------

namespace {
// Builds a Modbus answer to function 3: address 68, function, byte count, then each word with its
// high byte first. The last two bytes stand in the place of the CRC and stay 0, since the steps
// under test take the frame without checking it. The length is 5 + 2 * words, so the tests pass 25
// for ten words and 9 for two.
std::vector<uint8_t> ReadAnswer(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> f{68, 3, static_cast<uint8_t>(2 * words.size())};
  for (uint16_t w : words) {
    f.push_back(w >> 8);
    f.push_back(w & 0xFF);
  }
  f.push_back(0);
  f.push_back(0);
  return f;
}
// Request data begins with the register address, high byte first. The next two bytes are the
// register count for functions 3 and 16, but the value itself for function 6, so Count() is of no
// use there.
uint16_t Start(const TModbusRequest& q) { return static_cast<uint16_t>(q.Data[0] << 8 | q.Data[1]); }
uint16_t Count(const TModbusRequest& q) { return static_cast<uint16_t>(q.Data[2] << 8 | q.Data[3]); }
const std::vector<uint8_t> kWriteEcho{68, 16, 0, 0, 0, 0, 0, 0};
}  // namespace

// Each answer is handed in with the step number that the previous action named, as the transfer
// loop would do. The order is 11, 5, 2, 3, 4; the numbers are only labels and do not rise along
// the chain.
TEST(K38r71400Transfer, ReadChainFillsTheRecord) {
  const TK38r71400TransferSteps steps;
  TDeviceRecord r;
  SetK38r71400Defaults(r);
  TTransferContext ctx;
  const TTransferStep first = steps.FirstRead();
  EXPECT_EQ(first.Step, 11);
  EXPECT_EQ(first.Request.Function, 3);
  EXPECT_EQ(Start(first.Request), 3002);
  EXPECT_EQ(Count(first.Request), 10);

  // Registers 3002 and 3003 hold the serial number, high word first, and the eight after them the
  // device text with two characters per word. The zero byte after "K38" ends the text.
  auto a = steps.HandleAnswer(11, ReadAnswer({0, 1234, 'K' << 8 | '3', '8' << 8, 0, 0, 0, 0, 0, 0}).data(), 25, ctx, r);
  EXPECT_EQ(r.SerialNo, 1234u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "K38");
  ASSERT_TRUE(a.Next);
  EXPECT_EQ(a.NextStep, 5);
  EXPECT_EQ(Start(*a.Next), 3028);
  EXPECT_EQ(Count(*a.Next), 2);

  a = steps.HandleAnswer(5, ReadAnswer({0x0312, 0x1120}).data(), 9, ctx, r);
  EXPECT_EQ(r.Firmware, 0x0312);
  EXPECT_EQ(r.Word3029, 0x1120);
  EXPECT_EQ(a.NextStep, 2);
  EXPECT_EQ(Start(*a.Next), 20);

  a = steps.HandleAnswer(2, ReadAnswer({0x0001, 0x0041}).data(), 9, ctx, r);
  EXPECT_EQ(r.Info20, 0x00010041u);
  EXPECT_EQ(a.NextStep, 3);
  EXPECT_EQ(Start(*a.Next), 5002);
  EXPECT_EQ(Count(*a.Next), 4);

  // One read of four registers fetches two values: the stamp from 5002 and the configuration word
  // from 5004, each with the high word first.
  a = steps.HandleAnswer(3, ReadAnswer({0x1234, 0x5678, 0x0000, 11552}).data(), 13, ctx, r);
  EXPECT_EQ(r.ProgStamp, 0x12345678u);
  EXPECT_EQ(r.DipWord, 11552u);
  EXPECT_EQ(a.NextStep, 4);
  EXPECT_EQ(Start(*a.Next), 5150);
  EXPECT_EQ(Count(*a.Next), 8);

  // The answer holds a blank before the text and blanks after it, and neither shows up in the
  // result. This is the last step: the action has no next request and reports the end of the read.
  a = steps.HandleAnswer(4, ReadAnswer({' ' << 8 | 'T', 'T' << 8 | '1', ' ' << 8 | ' ', 0, 0, 0, 0, 0}).data(), 21, ctx, r);
  EXPECT_EQ(FixedTextToString(r.Messstelle), "TT1");
  EXPECT_TRUE(a.ReadFinished);
  EXPECT_FALSE(a.Next);
  for (int step : {11, 5, 2, 3, 4}) EXPECT_TRUE(steps.IsReadStep(step)) << step;
  for (int step : {10, 6, 7, 8, 9, 0}) EXPECT_FALSE(steps.IsReadStep(step)) << step;
}

TEST(K38r71400Transfer, SaveWithAllSwitchesOffWritesWordTagStampCommand) {
  const TK38r71400TransferSteps steps;
  TDeviceRecord r;
  SetK38r71400Defaults(r);
  // 0x000C2D20 is 11552 with bits 18 and 19 set, so both halves of the word are non-zero and
  // swapped halves would be noticed.
  r.DipWord = 0x000C2D20;
  SetFixedText(r.Messstelle, "TT 7");
  TTransferContext ctx;
  ctx.TimeStamp = 0x01020304;
  // A save begins with a read of the switch word at register 20. Nothing may be written before its
  // answer is known.
  const TTransferStep first = steps.FirstWrite(r);
  EXPECT_EQ(first.Step, 10);
  EXPECT_EQ(first.Request.Function, 3);
  EXPECT_EQ(Start(first.Request), 20);
  EXPECT_EQ(Count(first.Request), 2);

  auto a = steps.HandleAnswer(10, ReadAnswer({0, 0}).data(), 9, ctx, r);
  ASSERT_TRUE(a.Next);
  EXPECT_EQ(a.NextStep, 6);
  // Data of function 16: register 0x138C = 5004, two registers, four bytes, then the word with its
  // high half first.
  EXPECT_EQ(a.Next->Data, (std::vector<uint8_t>{0x13, 0x8C, 0, 2, 4, 0x00, 0x0C, 0x2D, 0x20}));
  EXPECT_EQ(a.Next->Function, 16);

  a = steps.HandleAnswer(6, kWriteEcho.data(), 8, ctx, r);
  EXPECT_EQ(a.NextStep, 7);
  EXPECT_EQ(Start(*a.Next), 5150);
  // Five bytes of address, count and byte count come before the 16 bytes of the tag, so index 5 is
  // its first character and index 20 its last.
  EXPECT_EQ(a.Next->Data.size(), 5u + 16u);
  EXPECT_EQ(a.Next->Data[5], 'T');
  EXPECT_EQ(a.Next->Data[20], ' ') << "the tag is padded with blanks";

  a = steps.HandleAnswer(7, kWriteEcho.data(), 8, ctx, r);
  EXPECT_EQ(a.NextStep, 8);
  EXPECT_EQ(a.Next->Data, (std::vector<uint8_t>{0x13, 0x8A, 0, 2, 4, 1, 2, 3, 4}));

  a = steps.HandleAnswer(8, kWriteEcho.data(), 8, ctx, r);
  EXPECT_EQ(a.NextStep, 9);
  EXPECT_EQ(a.Next->Function, 6);
  // The command is a single write of 0x43 to register 0x2014 = 8212. It comes last, after word,
  // tag and stamp have been acknowledged.
  EXPECT_EQ(a.Next->Data, (std::vector<uint8_t>{0x20, 0x14, 0x00, 0x43}));

  // The save counts as finished only with the answer to the command. The handler accepts the
  // function 16 echo here although the request used function 6.
  a = steps.HandleAnswer(9, kWriteEcho.data(), 8, ctx, r);
  EXPECT_TRUE(a.WriteFinished);
  EXPECT_FALSE(a.Next);
}

TEST(K38r71400Transfer, AnySwitchOnStopsTheSaveBeforeAnyWrite) {
  const TK38r71400TransferSteps steps;
  TDeviceRecord r;
  SetK38r71400Defaults(r);
  // One bit in the lowest place, one in the high word (bit 16 + 3 = 19) and one at the top of the
  // low word. A test of only one half, or a signed comparison, would miss one of them.
  for (auto words : {std::pair<uint16_t, uint16_t>{0, 1}, {0x0008, 0}, {0, 0x8000}}) {
    const auto a = steps.HandleAnswer(10, ReadAnswer({words.first, words.second}).data(), 9, {}, r);
    EXPECT_TRUE(a.Failed);
    EXPECT_FALSE(a.Next);
    EXPECT_FALSE(a.WriteFinished);
  }
  EXPECT_TRUE(K38AnySwitchOn(ReadAnswer({0, 0x0100}).data(), 9));
  EXPECT_FALSE(K38AnySwitchOn(ReadAnswer({0, 0}).data(), 9));
}

// --- Texts ----------------------------------------------------------------------------

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "K38r71400Strings.h"
#include "PoCatalog.h"
#include "TerminalStrings.h"

TEST(K38r71400Texts, EveryKeyTheWindowNamesIsInItsUnitAndEveryCatalog) {
  const QDir top(QStringLiteral(VESTRIN_SOURCE_DIR));
  static const QRegularExpression key(QStringLiteral("\"(rs[a-z0-9]+)\""));
  // Counts the keys found. Without the check at the end the test would also pass if the pattern
  // matched nothing.
  int named = 0;
  for (const char* name :
       {"devices/ui/k38r71400/K38r71400Form.cpp", "devices/ui/k38r71400/K38r71400Views.cpp",
        "devices/ui/k38r71400/K38r71400Report.cpp", "devices/core/K38r71400Tables.h",
        "devices/drawing/TerminalPictures.cpp"}) {
    QFile f(top.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    for (const auto& m : key.globalMatch(QString::fromUtf8(f.readAll()))) {
      ++named;
      // The wiring texts all models share are the window's too.
      const QByteArray k = m.captured(1).toLatin1();
      // The keys are collected from the source text, so a misspelt key fails here and not only
      // when the window shows it. Either string unit may hold it.
      EXPECT_TRUE(K38r71400Strings().Has(k.constData()) || TerminalStrings().Has(k.constData()))
          << name << ": " << m.captured(1).toStdString();
    }
  }
  EXPECT_GT(named, 30);
  for (const char* lang : {"de", "en", "fr"}) {
    const auto catalog = PoCatalog::LoadEmbedded(lang);
    ASSERT_TRUE(catalog) << lang;
    for (const auto& item : K38r71400Strings().Items())
      EXPECT_TRUE(catalog->Lookup("k38r71400." + item.name, QString()))
          << lang << " " << item.name.toStdString();
  }
}

// Translate() changes the shared string table, and the language stays set after the test. The
// German part comes last, so the table is left in German.
TEST(K38r71400Texts, TheSwitchMessageAndTheSpanTextInEnglish) {
  ASSERT_TRUE(K38r71400Strings().Translate("en_EN"));
  EXPECT_EQ(K38r71400Strings()["rsdipschaltersindnicht"],
            "The DIP switches are not all set to OFF,\nYou can not change the settings in the "
            "device.\n \nSwitch all DIP switches to OFF an start the transfer again!");
  EXPECT_EQ(K38r71400Strings()["rsminspanne50c"], "min. Span");
  EXPECT_EQ(K38r71400Strings()["rscausgang"], QString::fromUtf8("°C Output"));
  ASSERT_TRUE(K38r71400Strings().Translate("de_DE"));
  EXPECT_EQ(K38r71400Strings()["rskompensation"], "Kompensation");
}
