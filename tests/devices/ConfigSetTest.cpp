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
