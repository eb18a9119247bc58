// The configuration described without a window: independent of the language
// the program's texts are in, and with the values, lists and limits a
// command line needs (what the windows show is compared in ConfigReportTest).
#include <gtest/gtest.h>

#include "ConfigFields.h"
#include "DeviceTable.h"
#include "FrameStrings.h"
#include "K38r71400Strings.h"
#include "K38r72100Strings.h"
#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"
#include "RecordHelpers.h"
#include "TerminalStrings.h"

namespace {

void TranslateProgramTexts(const QString& language) {
  for (ResourceUnit* unit : {&FrameStrings(), &TerminalStrings(), &Kr713x0Strings(),
                             &Kr71100Strings(), &K38r71400Strings(), &K38r72100Strings()})
    ASSERT_TRUE(unit->Translate(language));
}

QStringList Texts(const TConfigDescription& d) {
  QStringList texts;
  for (const TConfigField& f : d.Fields)
    texts << f.Key + " | " + f.Label + " | " + f.Text + " | " + f.Choices.join(", ");
  return texts;
}

// A record per model that reaches the texts taken from lists of the model's
// own unit (error items and adjustable outputs of the KR71100 among them).
TDeviceRecord RecordFor(int row) {
  TDeviceRecord r;
  SetKr713x0Defaults(r, 2);
  SetFixedText(r.Messstelle, "TT 1");
  r.Firmware = 0x0312;
  r.Pc.EndTemp = 100.0f;
  for (TKr713x0Model m : {TKr713x0Model::Kr71300, TKr713x0Model::Kr71500,
                          TKr713x0Model::Kr71700, TKr713x0Model::Kr71900}) {
    const TKr713x0ModelInfo& info = Kr713x0Info(m);
    if (info.DeviceRow != row) continue;
    r.Pc.SensorCode = info.Sensors.front().Code;
    r.Pc.Connection = info.Connections.front().Code;
  }
  if (row == kRowKR71100) {
    r.Pc.Ausgang = kKr71100AdjustableCurrent;
    r.OutBegin = 4.0f;
    r.OutEnd = 20.0f;
    r.Pc.Fehler = 2;
  }
  return r;
}

class ConfigFields : public ::testing::Test {
 protected:
  void TearDown() override { TranslateProgramTexts(QStringLiteral("de_DE")); }
};

}  // namespace

TEST_F(ConfigFields, DescriptionDependsOnTheLanguageAskedForOnly) {
  for (int row = kRowK38R71400; row <= kRowKR71900; ++row) {
    SCOPED_TRACE(row);
    const TDeviceRecord record = RecordFor(row);
    for (const char* language : {"en_EN", "fr_FR"}) {
      TranslateProgramTexts(QString::fromLatin1(language));
      const QStringList expected = Texts(DescribeConfig(row, record, language, 0));
      TranslateProgramTexts(QStringLiteral("de_DE"));
      const QString germanTag = FrameString(FrameText::MeasuringPoint);
      EXPECT_EQ(Texts(DescribeConfig(row, record, language, 0)).join('\n').toStdString(),
                expected.join('\n').toStdString())
          << language;
      EXPECT_EQ(FrameString(FrameText::MeasuringPoint), germanTag)
          << "the program's texts keep their language";
    }
  }
}

TEST_F(ConfigFields, TemperatureRangeIsStoredInCelsiusAndLimitedInTheShownUnit) {
  TDeviceRecord r = RecordFor(kRowKR71300);
  r.Pc.StartTemp = -50.0f;
  r.Pc.EndTemp = 150.0f;
  const TConfigDescription d = DescribeConfig(kRowKR71300, r, "en_EN", 1);
  const TConfigField* start = d.Find("range_start");
  const TConfigField* end = d.Find("range_end");
  ASSERT_TRUE(start && end);
  EXPECT_EQ(start->Kind, TFieldKind::Number);
  EXPECT_EQ(start->Text, QString::fromUtf8("-58 °F"));
  EXPECT_DOUBLE_EQ(start->Value.toDouble(), -50.0);
  EXPECT_EQ(end->Text, QString::fromUtf8("302 °F"));
  ASSERT_TRUE(start->Min && start->Max && end->Max);
  EXPECT_DOUBLE_EQ(*start->Min, -328.0);  // -200 °C
  EXPECT_DOUBLE_EQ(*end->Max, 1562.0);    // 850 °C
  EXPECT_TRUE(start->Choices.contains("-58"));
}

TEST_F(ConfigFields, ChoicesCarryTheCodeTheDeviceGets) {
  // KR71700 counts its wirings from 1; the K38R72100 stores the item.
  TDeviceRecord kty = RecordFor(kRowKR71700);
  kty.Pc.Connection = 2;
  const TConfigDescription d = DescribeConfig(kRowKR71700, kty, "de_DE", 0);
  ASSERT_NE(d.Find("connection"), nullptr);
  EXPECT_EQ(d.Find("connection")->Value.toInt(), 2);
  EXPECT_EQ(d.Find("connection")->Choices.indexOf(d.Find("connection")->Text), 1);

  for (int row = kRowK38R71400; row <= kRowKR71900; ++row) {
    SCOPED_TRACE(row);
    const TConfigDescription all = DescribeConfig(row, RecordFor(row), "en_EN", 0);
    EXPECT_EQ(all.Fields.front().Key, "tag");
    EXPECT_EQ(all.Fields.front().Text, "TT 1");
    EXPECT_EQ(all.Fields.front().MaxLength, 16);
    for (const char* key : {"sensor", "connection", "range_start", "range_end", "output",
                            "characteristic", "on_error"}) {
      const TConfigField* f = all.Find(key);
      ASSERT_NE(f, nullptr) << key;
      // Every model's fields can be changed through SetConfigField.
      EXPECT_TRUE(f->Editable) << key;
      if (f->Kind == TFieldKind::Choice) {
        EXPECT_TRUE(f->Choices.contains(f->Text)) << key << ": " << f->Text.toStdString();
      }
    }
  }
}

TEST_F(ConfigFields, RefusalNamesTheFieldAndWhatIsAllowedAndKeepsTheRecord) {
  struct Case {
    int Row;
    const char* Key;
    const char* Value;
    const char* Language;
    QStringList Expected;  // parts of the message
  };
  const Case cases[] = {
      {kRowKR71300, "colour", "red", "en_EN", {"Unknown field", "colour", "sensor", "on_error"}},
      {kRowKR71300, "colour", "red", "de_DE", {"Unbekanntes Feld", "colour"}},
      {kRowKR71300, "range", "1", "en_EN", {"range", "cannot be changed"}},
      {kRowKR71300, "sensor", "Pt 9999", "en_EN", {"sensor", "Pt 9999", "Pt 100 (Tc 3850)"}},
      {kRowKR71300, "sensor", "77", "en_EN", {"sensor", "77", "not in the list"}},
      {kRowKR71300, "range_start", "7", "en_EN", {"range_start", "not in the list", "-200"}},
      {kRowKR71300, "range_start", "abc", "fr_FR", {"range_start", "abc", "pas un nombre"}},
      {kRowKR71300, "range_end", "-25", "en_EN", {"range_end", "span", "0 °C", "-25 °C", "25 °C"}},
      {kRowKR71300, "tag", "12345678901234567", "en_EN", {"tag", "16"}},
      {kRowKR71300, "output", "4 ... 10 V", "en_EN", {"output", "0 ... 10 V"}},
      {kRowK38R72100, "sensor", "Pt 9999", "en_EN", {"sensor", "Pt 9999", "Pt 100"}},
      {kRowK38R71400, "switches", "1", "en_EN", {"switches", "cannot be changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + " = " + c.Value);
    TDeviceRecord record = RecordFor(c.Row);
    const TDeviceRecord before = record;
    const std::optional<QString> refusal =
        SetConfigField(c.Row, record, c.Key, QString::fromUtf8(c.Value), c.Language, 0);
    ASSERT_TRUE(refusal.has_value());
    for (const QString& part : c.Expected)
      EXPECT_TRUE(refusal->contains(part, Qt::CaseInsensitive))
          << refusal->toStdString() << " lacks " << part.toStdString();
    const TConfigDescription now = DescribeConfig(c.Row, record, "en_EN", 0);
    EXPECT_EQ(Texts(now), Texts(DescribeConfig(c.Row, before, "en_EN", 0)));
    EXPECT_EQ(record.Pc.StartTemp, before.Pc.StartTemp);
    EXPECT_EQ(record.Pc.EndTemp, before.Pc.EndTemp);
  }
}
