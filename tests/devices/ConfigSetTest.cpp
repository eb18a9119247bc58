// Changing a KR713x0 configuration without a window: the record after
// SetConfigField must be the record the window keeps after the same change
// made through its controls, from the same shown record.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "ConfigFields.h"
#include "DevicesTestEnv.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

struct TSetCase {
  const char* Name;
  TKr713x0Model Model;
  int TempUnit;
  std::function<void(TDeviceRecord&)> Start;  // applied to the window's fresh record
  const char* Key;
  const char* Value;
  const char* Language;  // of the value's text
  std::function<void(TKr713x0Form&)> Change;  // the same change through the controls
};

void PickSensor(TKr713x0Form& f, int i) {
  f.sensorList->setCurrentIndex(i);
  f.onSensorChanged();
}
void PickConnection(TKr713x0Form& f, int i) {
  f.connectionList->setCurrentIndex(i);
  f.onConnectionChanged();
}
void PickRange(TKr713x0Form& f, QComboBox* list, const char* text) {
  list->setCurrentText(QString::fromUtf8(text));
  f.onRangeChanged(list);
}

std::vector<TSetCase> Cases() {
  auto none = [](TDeviceRecord&) {};
  auto wideRange = [](TDeviceRecord& r) {
    r.Pc.StartTemp = 0.0f;
    r.Pc.EndTemp = 850.0f;
  };
  return {
      {"sensor by its German name in other spacing narrows the range", TKr713x0Model::Kr71300, 0, wideRange,
       "sensor", "pt 2000 (tk 3850)", "de", [](TKr713x0Form& f) { PickSensor(f, 4); }},
      {"sensor by its code keeps the wiring", TKr713x0Model::Kr71300, 0,
       [](TDeviceRecord& r) { r.Pc.Connection = 2; }, "sensor", "31", "",
       [](TKr713x0Form& f) { PickSensor(f, 4); }},
      {"thermocouple keeps its compensation", TKr713x0Model::Kr71900, 1,
       [](TDeviceRecord& r) { r.Pc.Connection = 2; }, "sensor", "Thermocouple Type A", "en",
       [](TKr713x0Form& f) { PickSensor(f, 2); }},
      {"KTY wiring by its English name", TKr713x0Model::Kr71700, 0, none, "connection",
       "2-wire", "en", [](TKr713x0Form& f) { PickConnection(f, 1); }},
      {"range start in Fahrenheit", TKr713x0Model::Kr71300, 1, none, "range_start", "-58", "",
       [](TKr713x0Form& f) { PickRange(f, f.rangeStartList, "-58"); }},
      {"range end", TKr713x0Model::Kr71500, 0, none, "range_end", "150,0", "",
       [](TKr713x0Form& f) { PickRange(f, f.rangeEndList, "150"); }},
      {"output", TKr713x0Model::Kr71300, 0, none, "output", "0 ... 10 V", "",
       [](TKr713x0Form& f) { f.outputGroup->SetItemIndex(2); }},
      {"characteristic by its French name", TKr713x0Model::Kr71300, 0, none, "characteristic",
       "descend.", "fr", [](TKr713x0Form& f) { f.characteristicGroup->SetItemIndex(1); }},
      {"behaviour on error", TKr713x0Model::Kr71300, 0, [](TDeviceRecord& r) { r.Pc.Ausgang = 2; },
       "on_error", "0 V", "", [](TKr713x0Form& f) { f.errorBehaviourGroup->SetItemIndex(1); }},
      {"tag", TKr713x0Model::Kr71300, 0, none, "tag", "TIC 4711", "",
       [](TKr713x0Form& f) {
         f.tagEdit->setText("TIC 4711");
         f.onTagEdited();
       }},
  };
}

std::string Describe(const TDeviceRecord& r) {
  const TParamSet& p = r.Pc;
  return QStringLiteral("tag '%1' sensor %2 connection %3 range %4 ... %5 output %6 "
                        "characteristic %7 error %8")
      .arg(FixedTextToString(r.Messstelle))
      .arg(p.SensorCode)
      .arg(p.Connection)
      .arg(double(p.StartTemp))
      .arg(double(p.EndTemp))
      .arg(p.Ausgang)
      .arg(p.Kennlinie)
      .arg(p.Fehler)
      .toStdString();
}

class ConfigSet : public ::testing::TestWithParam<TSetCase> {
 protected:
  void TearDown() override { State().FileModified = false; }
  TDevicesTestEnv env;
};

}  // namespace

TEST_P(ConfigSet, ChangesTheRecordAsTheWindowDoes) {
  const TSetCase& c = GetParam();
  const TKr713x0ModelInfo& info = Kr713x0Info(c.Model);
  State().SelectedDevice = info.DeviceRow;
  std::unique_ptr<TKr713x0Form> form;
  switch (c.Model) {
    case TKr713x0Model::Kr71300: form = env.Create<TKR71300Form>(); break;
    case TKr713x0Model::Kr71500: form = env.Create<TKR71500Form>(); break;
    case TKr713x0Model::Kr71700: form = env.Create<TKR71700Form>(); break;
    case TKr713x0Model::Kr71900: form = env.Create<TKR71900Form>(); break;
  }
  form->onStartupTick();
  form->onTemperatureUnitChosen(c.TempUnit == 1 ? form->fahrenheitAction : form->celsiusAction);
  TDeviceRecord record = DeviceRecord();
  c.Start(record);
  DeviceRecord() = record;
  form->ShowRecord();
  const TDeviceRecord shown = DeviceRecord();

  TDeviceRecord changed = shown;
  const std::optional<QString> refusal =
      SetConfigField(info.DeviceRow, changed, c.Key, QString::fromUtf8(c.Value), "en_EN", c.TempUnit);
  ASSERT_FALSE(refusal) << refusal->toStdString();
  c.Change(*form);
  EXPECT_EQ(Describe(changed), Describe(DeviceRecord()));
  EXPECT_NE(Describe(changed), Describe(shown)) << "the case changes something";
}

INSTANTIATE_TEST_SUITE_P(Kr713x0, ConfigSet, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TSetCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// --- The other families ----------------------------------------------------------
// The same comparison for the windows with their own controls: the record after
// SetConfigField saves to the bytes the window saves after the change.

#include <QDoubleSpinBox>

#include "K38r71400Form.h"
#include "K38r72100Form.h"
#include "Kr71100Form.h"
#include "ModelData.h"

namespace {

struct TModelSetCase {
  const char* Name;
  int Row;
  std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Create;
  std::function<void(TDeviceRecord&)> Start;  // applied to the window's fresh record
  const char* Key;
  const char* Value;
  std::function<void(TDeviceForm&)> Change;
};

template <typename Window>
std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Make() {
  return [](TDevicesTestEnv& env) -> std::unique_ptr<TDeviceForm> {
    return env.Create<Window>();
  };
}

TK38R71400Form& K38(TDeviceForm& f) { return static_cast<TK38R71400Form&>(f); }
void K38Range(TDeviceForm& f, QComboBox* (*list)(TK38R71400Form&), const char* text) {
  list(K38(f))->setCurrentText(QString::fromUtf8(text));
  K38(f).onChoiceChanged();
}
QComboBox* K38Start(TK38R71400Form& f) { return f.rangeStartList; }
QComboBox* K38End(TK38R71400Form& f) { return f.rangeEndList; }

TK38R72100Form& K72(TDeviceForm& f) { return static_cast<TK38R72100Form&>(f); }
void K72Sensor(TDeviceForm& f, int item) {
  K72(f).sensorList->setCurrentIndex(item);
  K72(f).onSensorChanged();
}
TKR71100Form& K71(TDeviceForm& f) { return static_cast<TKR71100Form&>(f); }
void K71Sensor(TDeviceForm& f, uint8_t code) {
  K71(f).sensorList->setCurrentIndex(K71(f).ListedSensors().ItemForCode(code));
  K71(f).onSensorChanged();
}
void K71Pick(QComboBox* list, int item, const std::function<void()>& changed) {
  list->setCurrentIndex(item);
  changed();
}
void K72Connection(TDeviceForm& f, int item) {
  K72(f).connectionList->setCurrentIndex(item);
  K72(f).onConnectionChanged();
}

std::vector<TModelSetCase> ModelCases() {
  auto none = [](TDeviceRecord&) {};
  // Ni 100, 3-wire, 0 ... 150 °C, 4 ... 20 mA.
  auto ni100 = [](TDeviceRecord& r) { r.DipWord = 2u | 1u << 3 | 9u << 5 | 14u << 10 | 1u << 16; };
  return {
      {"K38R71400 sensor keeps the range texts it can", kRowK38R71400, Make<TK38R71400Form>(),
       ni100, "sensor", "Pt 1000", [](TDeviceForm& f) { K38(f).sensorGroup->SetItemIndex(1); }},
      {"K38R71400 sensor by number falls back to the first entries", kRowK38R71400,
       Make<TK38R71400Form>(),
       [](TDeviceRecord& r) { r.DipWord = 4u | 1u << 5 | 62u << 10; }, "sensor", "2",
       [](TDeviceForm& f) { K38(f).sensorGroup->SetItemIndex(2); }},
      {"K38R71400 thermocouple compensation in French", kRowK38R71400, Make<TK38R71400Form>(),
       [](TDeviceRecord& r) { r.DipWord = 3u; }, "connection", "externe",
       [](TDeviceForm& f) { K38(f).compensationGroup->SetItemIndex(1); }},
      {"K38R71400 range start by its number", kRowK38R71400, Make<TK38R71400Form>(), none,
       "range_start", "-50", [](TDeviceForm& f) { K38Range(f, K38Start, "-50 °C"); }},
      {"K38R71400 range end by its text", kRowK38R71400, Make<TK38R71400Form>(), none,
       "range_end", "400 °C", [](TDeviceForm& f) { K38Range(f, K38End, "400 °C"); }},
      {"K38R71400 output", kRowK38R71400, Make<TK38R71400Form>(), none, "output", "0 ... 5 V",
       [](TDeviceForm& f) { K38(f).outputGroup->SetItemIndex(3); }},
      {"K38R71400 characteristic", kRowK38R71400, Make<TK38R71400Form>(), none,
       "characteristic", "falling", [](TDeviceForm& f) { K38(f).characteristicGroup->SetItemIndex(1); }},
      {"K38R71400 on error", kRowK38R71400, Make<TK38R71400Form>(), ni100, "on_error", "4 mA",
       [](TDeviceForm& f) { K38(f).errorBehaviourGroup->SetItemIndex(1); }},
      {"K38R71400 switches set rule what is changed", kRowK38R71400, Make<TK38R71400Form>(),
       [](TDeviceRecord& r) { r.Info20 = 1u | 1u << 18; }, "output", "0 ... 10 V",
       [](TDeviceForm& f) { K38(f).outputGroup->SetItemIndex(2); }},

      // K38R72100: lists and spin edits.
      {"K38R72100 thermocouple clamps the range and keeps its compensation", kRowK38R72100,
       Make<TK38R72100Form>(),
       [](TDeviceRecord& r) {
         r.Pc.Connection = 2;
         r.Pc.StartTemp = -100.0f;
       },
       "sensor", "Thermoelement Typ B", [](TDeviceForm& f) { K72Sensor(f, 8); }},
      {"K38R72100 mV input by its code forces its wiring", kRowK38R72100, Make<TK38R72100Form>(),
       none, "sensor", "10", [](TDeviceForm& f) { K72Sensor(f, 23); }},
      {"K38R72100 manual compensation", kRowK38R72100, Make<TK38R72100Form>(),
       [](TDeviceRecord& r) { r.Pc.SensorCode = 4; }, "connection", "manuelle",
       [](TDeviceForm& f) { K72Connection(f, 3); }},
      {"K38R72100 range start with a comma", kRowK38R72100, Make<TK38R72100Form>(), none,
       "range_start", "-12,5", [](TDeviceForm& f) { K72(f).rangeStartEdit->setValue(-12.5); }},
      {"K38R72100 range end", kRowK38R72100, Make<TK38R72100Form>(), none, "range_end", "850",
       [](TDeviceForm& f) { K72(f).rangeEndEdit->setValue(850); }},
      {"K38R72100 line resistance", kRowK38R72100, Make<TK38R72100Form>(),
       [](TDeviceRecord& r) { r.Pc.Connection = 2; }, "line_resistance", "12.25",
       [](TDeviceForm& f) { K72(f).lineResistanceEdit->setText("12.25"); }},
      {"K38R72100 cold junction", kRowK38R72100, Make<TK38R72100Form>(),
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = 3;
         r.Pc.Connection = 3;
       },
       "cold_junction", "-5", [](TDeviceForm& f) { K72(f).coldJunctionEdit->setText("-5"); }},
      {"K38R72100 output keeps the error item", kRowK38R72100, Make<TK38R72100Form>(),
       [](TDeviceRecord& r) { r.Pc.Fehler = 1; }, "output", "2 ... 10 V",
       [](TDeviceForm& f) { K72(f).outputGroup->SetItemIndex(6); }},
      {"K38R72100 characteristic", kRowK38R72100, Make<TK38R72100Form>(), none,
       "characteristic", "fallend",
       [](TDeviceForm& f) { K72(f).characteristicGroup->SetItemIndex(1); }},
      {"K38R72100 on error", kRowK38R72100, Make<TK38R72100Form>(), none, "on_error", "0 mA",
       [](TDeviceForm& f) { K72(f).errorBehaviourGroup->SetItemIndex(1); }},
      // KR71100: lists for its firmware, spin edits, the adjustable outputs.
      {"KR71100 thermocouple keeps the compensation it can", kRowKR71100, Make<TKR71100Form>(),
       [](TDeviceRecord& r) {
         r.Pc.Connection = 1;
         r.Pc.StartTemp = -100.0f;
       },
       "sensor", "Thermocouple Type K", [](TDeviceForm& f) { K71Sensor(f, 4); }},
      {"KR71100 millivolt input by its code clamps the range", kRowKR71100, Make<TKR71100Form>(),
       [](TDeviceRecord& r) { r.Pc.EndTemp = 400.0f; }, "sensor", "6",
       [](TDeviceForm& f) { K71Sensor(f, 6); }},
      {"KR71100 connection by its code", kRowKR71100, Make<TKR71100Form>(),
       [](TDeviceRecord& r) { r.Pc.SensorCode = 3; }, "connection", "1",
       [](TDeviceForm& f) { K71Pick(K71(f).connectionList, 1, [&f] { K71(f).onConnectionChanged(); }); }},
      {"KR71100 range start with a comma", kRowKR71100, Make<TKR71100Form>(), none,
       "range_start", "-50,5", [](TDeviceForm& f) { K71(f).rangeStartEdit->setValue(-50.5); }},
      {"KR71100 range end", kRowKR71100, Make<TKR71100Form>(), none, "range_end", "400",
       [](TDeviceForm& f) { K71(f).rangeEndEdit->setValue(400); }},
      {"KR71100 line resistance", kRowKR71100, Make<TKR71100Form>(),
       [](TDeviceRecord& r) { r.Pc.Connection = 2; }, "line_resistance", "3.75",
       [](TDeviceForm& f) {
         K71(f).lineResistanceEdit->setText("3.75");
         K71(f).onExtraRowEdited();
       }},
      {"KR71100 adjustable output keeps its range within its limits", kRowKR71100,
       Make<TKR71100Form>(),
       [](TDeviceRecord& r) {
         r.OutBegin = 4.0f;
         r.OutEnd = 20.0f;
         r.Pc.Fehler = 1;
       },
       "output", "9", [](TDeviceForm& f) { K71Pick(K71(f).outputList, 9, [&f] { K71(f).onOutputChanged(); }); }},
      {"KR71100 adjustable output end", kRowKR71100, Make<TKR71100Form>(),
       [](TDeviceRecord& r) {
         r.Pc.Ausgang = 8;
         r.OutEnd = 5.0f;
       },
       "output_end", "7.125", [](TDeviceForm& f) { K71(f).outputEndEdit->setValue(7.125); }},
      {"KR71100 characteristic", kRowKR71100, Make<TKR71100Form>(), none, "characteristic",
       "falling", [](TDeviceForm& f) { K71Pick(K71(f).characteristicList, 1, [&f] { K71(f).onCharacteristicChanged(); }); }},
      {"KR71100 on error", kRowKR71100, Make<TKR71100Form>(), none, "on_error", "1",
       [](TDeviceForm& f) { K71Pick(K71(f).errorBehaviourList, 1, [&f] { K71(f).onErrorBehaviourChanged(); }); }},
      {"KR71100 tag", kRowKR71100, Make<TKR71100Form>(), none, "tag", "PT-9",
       [](TDeviceForm& f) {
         K71(f).tagEdit->setText("PT-9");
         K71(f).onTagEdited();
       }},
      {"K38R72100 tag as typed", kRowK38R72100, Make<TK38R72100Form>(), none, "tag",
       " TT 12 ", [](TDeviceForm& f) {
         K72(f).tagEdit->setText(" TT 12 ");
         K72(f).onTagEdited();
       }},
  };
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
      .toHex(' ')
      .toStdString();
}

class ConfigSetModel : public ::testing::TestWithParam<TModelSetCase> {
 protected:
  void TearDown() override { State().FileModified = false; }
  TDevicesTestEnv env;
};

}  // namespace

TEST_P(ConfigSetModel, ChangesTheRecordAsTheWindowDoes) {
  const TModelSetCase& c = GetParam();
  const TModelData& data = *ModelDataForRow(c.Row);
  State().SelectedDevice = c.Row;
  std::unique_ptr<TDeviceForm> form = c.Create(env);
  form->onStartupTick();
  TDeviceRecord record = DeviceRecord();
  c.Start(record);
  DeviceRecord() = record;
  form->ShowRecord();
  const TDeviceRecord shown = DeviceRecord();

  TDeviceRecord changed = shown;
  const std::optional<QString> refusal =
      SetConfigField(c.Row, changed, c.Key, QString::fromUtf8(c.Value), "en_EN", 0);
  ASSERT_FALSE(refusal) << refusal->toStdString();
  c.Change(*form);
  EXPECT_EQ(Hex(DatasetImage(data, changed)), Hex(DatasetImage(data, DeviceRecord())));
  EXPECT_NE(Hex(DatasetImage(data, changed)), Hex(DatasetImage(data, shown)))
      << "the case changes something";
}

INSTANTIATE_TEST_SUITE_P(Families, ConfigSetModel, ::testing::ValuesIn(ModelCases()),
                         [](const ::testing::TestParamInfo<TModelSetCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Refusals name the key and what is allowed, and leave the record alone.
TEST(ConfigSetRefusal, NamesTheKeyAndWhatIsAllowed) {
  struct TRefusal {
    int Row;
    const char* Key;
    const char* Value;
    std::vector<const char*> Says;
  };
  const std::vector<TRefusal> cases = {
      {kRowK38R71400, "colour", "red", {"colour", "sensor", "range_end", "on_error"}},
      {kRowK38R71400, "switches", "5", {"switches", "cannot be changed"}},
      {kRowK38R71400, "sensor", "Pt 500", {"sensor", "Pt 500", "Pt 100", "Type K"}},
      {kRowK38R71400, "range_start", "-55", {"range_start", "-200 °C", "800 °C"}},
      {kRowK38R71400, "range_start", "-175", {"range_start", "-175 °C", "-150 °C", "50 K"}},
      {kRowK38R71400, "tag", "0123456789abcdefg", {"tag", "16"}},
      {kRowK38R72100, "range_end", "900", {"range_end", "900", "-150.0", "850.0"}},
      {kRowK38R72100, "range_start", "80", {"range_start", "80.0 °C", "100.0 °C", "50 °C"}},
      {kRowK38R72100, "range_start", "abc", {"range_start", "abc", "not a number"}},
      {kRowK38R72100, "line_resistance", "3", {"line_resistance", "range_start"}},
      {kRowK38R72100, "connection", "manual", {"connection", "4-wire", "2-wire"}},
      {kRowKR71100, "range_end", "2000", {"range_end", "2000", "850.0"}},
      {kRowKR71100, "range_end", "5", {"range_end", "0.0 °C", "5.0 °C", "below 10 °C"}},
      {kRowKR71100, "output_begin", "1", {"output_begin", "output"}},
      {kRowKR71100, "sensor", "Pt 9", {"sensor", "\"Pt 9\"", "Pt 1000", "Thermocouple Type K"}},
  };
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    const TModelData& data = *ModelDataForRow(c.Row);
    TDeviceRecord record;
    data.SetDefaults(record);
    const TDeviceRecord before = record;
    const std::optional<QString> refusal =
        SetConfigField(c.Row, record, c.Key, QString::fromUtf8(c.Value), "en_EN", 0);
    ASSERT_TRUE(refusal);
    for (const char* part : c.Says)
      EXPECT_TRUE(refusal->contains(QString::fromUtf8(part))) << refusal->toStdString();
    EXPECT_EQ(Hex(DatasetImage(data, record)), Hex(DatasetImage(data, before)));
  }
}
