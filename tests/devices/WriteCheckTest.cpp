// What a write is checked against: only the fields the model's chain sent
// (never the identity, a DIP-switch set or what the firmware lacks), and the
// comparison of a window with a device as the two show their settings.
#include <gtest/gtest.h>

#include "ConfigFields.h"
#include "DeviceTable.h"
#include "FrameStrings.h"
#include "K38r71400Record.h"
#include "K38r71400Strings.h"
#include "K38r72100Strings.h"
#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "Kr713x0Strings.h"
#include "ModelData.h"
#include "RecordHelpers.h"
#include "TerminalStrings.h"
#include "WriteCheck.h"

namespace {

const QString kGerman = QStringLiteral("de_DE");

// What a new window of the model holds, with a tag.
TDeviceRecord NewWindowRecord(int row) {
  TDeviceRecord r;
  ModelDataForRow(row)->SetDefaults(r);
  StartNewConfig(row, r);
  SetFixedText(r.Messstelle, "TT 1");
  return r;
}

QStringList Keys(const std::vector<TFieldMismatch>& fields) {
  QStringList keys;
  for (const TFieldMismatch& f : fields) keys << f.Key;
  return keys;
}

constexpr int kAllRows[] = {kRowK38R71400, kRowK38R72100, kRowKR71100, kRowKR71300,
                            kRowKR71500,   kRowKR71700,   kRowKR71900};

}  // namespace

// A device answers with its own identity, its DIP-switch set and mode, its
// time stamp and switches: none of that was written, so none of it is a
// field the device did not take.
TEST(WriteCheck, WhatNoChainSendsIsNeverNotTaken) {
  for (int row : kAllRows) {
    SCOPED_TRACE(row);
    const TDeviceRecord written = NewWindowRecord(row);
    TDeviceRecord device = written;
    device.SerialNo = 4711;
    device.CodeHi ^= 0x01;
    device.Firmware = 0x0150;
    SetFixedText(device.DeviceText, "OTHER");
    device.ProgStamp = 123456;
    device.Word3029 = 0x1120;
    device.DipSet.SensorCode = 9;
    device.DipSet.StartTemp = -200.0f;
    device.DipSet.Ausgang = 2;
    device.Mode = 0;             // running on its switches now
    device.Info20 = 0x00000400;  // a switch of the K38R71400 reads ON
    EXPECT_EQ(Keys(UntakenFields(row, written, device, {true, 0x0312}, kGerman, 0)), QStringList());
  }
}

// Per model a field its chain sends, held otherwise by the device.
TEST(WriteCheck, ASentFieldTheDeviceHoldsOtherwiseIsNamed) {
  struct TCase {
    int Row;
    void (*Change)(TDeviceRecord& device);
    const char* Key;
  };
  const TCase cases[] = {
      {kRowKR71300, [](TDeviceRecord& d) { d.Pc.Ausgang = 3; }, "output"},
      {kRowKR71900, [](TDeviceRecord& d) { d.Pc.Kennlinie = 1; }, "characteristic"},
      {kRowKR71500, [](TDeviceRecord& d) { SetFixedText(d.Messstelle, "OLD"); }, "tag"},
      {kRowK38R72100, [](TDeviceRecord& d) { d.Pc.Fehler = 1; }, "on_error"},
      {kRowK38R72100, [](TDeviceRecord& d) { d.Pc.EndTemp = 50.0f; }, "range_end"},
      {kRowKR71100, [](TDeviceRecord& d) { d.Pc.Kennlinie = 1; }, "characteristic"},
      {kRowK38R71400, [](TDeviceRecord& d) { d.DipWord ^= 1u << 14; }, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Row);
    const TDeviceRecord written = NewWindowRecord(c.Row);
    TDeviceRecord device = written;
    c.Change(device);
    const std::vector<TFieldMismatch> untaken =
        UntakenFields(c.Row, written, device, {true, 0x0312}, kGerman, 0);
    ASSERT_FALSE(untaken.empty());
    if (c.Key) EXPECT_EQ(Keys(untaken), QStringList{c.Key});
    if (!c.Key) continue;
    const TConfigDescription sent = DescribeConfig(c.Row, written, kGerman, 0);
    EXPECT_EQ(untaken[0].Label, sent.Find(c.Key)->Label) << "labelled as the window labels it";
    EXPECT_EQ(untaken[0].Expected, sent.Find(c.Key)->Text);
    EXPECT_NE(untaken[0].Actual, untaken[0].Expected);
  }
}

// With the switches not in PC mode the temperature transmitters take the
// tag alone: their PC set is not compared, the tag is.
TEST(WriteCheck, ADeviceOnItsSwitchesIsCheckedForTheTagAlone) {
  for (int row : {kRowKR71300, kRowKR71100}) {
    SCOPED_TRACE(row);
    const TDeviceRecord written = NewWindowRecord(row);
    TDeviceRecord device = written;
    device.Mode = 0;
    device.Pc.Ausgang = 3;
    device.Pc.SensorCode = 99;
    EXPECT_TRUE(UntakenFields(row, written, device, {false, 0x0312}, kGerman, 0).empty());
    SetFixedText(device.Messstelle, "OLD");
    EXPECT_EQ(Keys(UntakenFields(row, written, device, {false, 0x0312}, kGerman, 0)),
              QStringList{"tag"});
  }
}

// The output range goes only to a KR71100 from firmware 0x0200 on; a field
// that follows another (the error levels of the output) is no own value.
TEST(WriteCheck, Kr71100OutputRangeCountsWhereTheFirmwareHasIt) {
  TDeviceRecord written = NewWindowRecord(kRowKR71100);
  written.Pc.Ausgang = kKr71100AdjustableCurrent;
  written.OutBegin = 4.0f;
  written.OutEnd = 20.0f;
  TDeviceRecord device = written;
  device.OutBegin = 0.0f;
  device.OutEnd = 10.0f;
  EXPECT_TRUE(UntakenFields(kRowKR71100, written, device, {true, 0x0150}, kGerman, 0).empty());
  const QStringList newer =
      Keys(UntakenFields(kRowKR71100, written, device, {true, 0x0210}, kGerman, 0));
  EXPECT_TRUE(newer.contains("output_begin") && newer.contains("output_end"))
      << newer.join(",").toStdString();

  // An older device that refused the adjustable output keeps its own: the
  // output is named, not the rows and levels that only follow it.
  device = written;
  device.Pc.Ausgang = 1;
  EXPECT_EQ(Keys(UntakenFields(kRowKR71100, written, device, {true, 0x0150}, kGerman, 0)),
            QStringList{"output"});
}

TEST(WriteCheck, CharacteristicPointsAreNamedWithTheirNumber) {
  TDeviceRecord written = NewWindowRecord(kRowKR71100);
  written.Pc.SensorCode = kKr71100CharacteristicCode;
  for (int k = 0; k < 21; ++k) written.CharTable[k] = {10 * k, 100.0f + k};
  TDeviceRecord device = written;
  device.CharTable[2].Value = 50.0f;
  const std::vector<TFieldMismatch> untaken =
      UntakenFields(kRowKR71100, written, device, {true, 0x0210}, kGerman, 0);
  ASSERT_EQ(Keys(untaken), QStringList{"point_3_input"});
  EXPECT_TRUE(untaken[0].Label.startsWith("3. ")) << untaken[0].Label.toStdString();
  EXPECT_EQ(untaken[0].Expected, "102.0");
  EXPECT_EQ(untaken[0].Actual, "50.0");
}

// The window shows (and writes) its PC set, also after reading a device on
// its switches; the device shows the set it runs with.
TEST(WriteCheck, ComparisonShowsTheWindowsSetAgainstTheSetTheDeviceRunsWith) {
  TDeviceRecord window = NewWindowRecord(kRowKR71300);
  window.Mode = 0;  // read from a device on its switches, then edited
  window.DipSet = window.Pc;
  window.Pc.Ausgang = 2;
  TDeviceRecord device = window;
  device.Mode = 1;
  EXPECT_TRUE(DeviceDifferences(kRowKR71300, window, device, kGerman, 0).empty());

  device.Mode = 0;  // runs on the switch set, which lacks the edit
  const std::vector<TFieldMismatch> d = DeviceDifferences(kRowKR71300, window, device, kGerman, 0);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].Key, "output");
  EXPECT_FALSE(Keys(d).contains("sensor"));
  const TConfigDescription shown = DescribeConfig(kRowKR71300, device, kGerman, 0);
  const TConfigField* output = shown.Find("output");
  EXPECT_EQ(d[0].Expected, output->Choices[2]);
  EXPECT_EQ(d[0].Actual, output->Text);
}

// A row only one side shows is listed, with the other side empty.
TEST(WriteCheck, ComparisonListsRowsOnlyOneSideShows) {
  TDeviceRecord window = NewWindowRecord(kRowKR71100);
  window.Pc.Ausgang = kKr71100AdjustableVoltage;
  window.OutBegin = 1.0f;
  window.OutEnd = 5.0f;
  TDeviceRecord device = window;
  device.Pc.Ausgang = 1;
  const std::vector<TFieldMismatch> d =
      DeviceDifferences(kRowKR71100, window, device, QStringLiteral("en_EN"), 0);
  const QStringList keys = Keys(d);
  EXPECT_TRUE(keys.contains("output") && keys.contains("output_begin"))
      << keys.join(",").toStdString();
  for (const TFieldMismatch& f : d)
    if (f.Key == "output_begin") EXPECT_TRUE(f.Actual.isEmpty());
  const QStringList labels = MismatchLabels(d);
  EXPECT_TRUE(labels.contains("Output")) << labels.join(',').toStdString();
  for (const TFieldMismatch& f : d) EXPECT_EQ(labels.count(f.Label), 1) << "each label once";
}
