// Every model window against the configuration described from the record
// alone: for a few records per model, in each language and unit, the window
// shows the record; its controls must show the description's texts, the
// record it keeps must describe the same, and its report must print the
// lines built from that description.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <functional>

#include "ConfigFields.h"
#include "DevicesTestEnv.h"
#include "K38r71400Form.h"
#include "K38r71400Tables.h"
#include "K38r72100Form.h"
#include "K38r72100Tables.h"
#include "Kr71100Form.h"
#include "Kr713x0Form.h"
#include "ModelData.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

using TOpen = std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)>;
using TChange = std::function<void(TDeviceRecord&)>;
// What a control shows for a description key.
using TShown = std::function<QString(const TDeviceForm&)>;

struct TRecordCase {
  const char* Name;
  TChange Change;  // applied to the window's fresh record
  // The record the window keeps after showing it describes what it shows.
  bool KeptAsShown = true;
};

struct TModelCase {
  const char* Name;
  int Row;
  TOpen Open;
  bool Fahrenheit;
  std::vector<TRecordCase> Records;
  std::vector<std::pair<QString, TShown>> Shown;
  // The window builds its lists for the record's firmware on a language
  // switch only, not when it shows a record: the test switches the language
  // with the record in place first, so the lists are those of the record.
  bool ListsOnLanguageSwitch = false;
};

// What opening a dataset file of `record` gives.
void ThroughDatasetFile(int row, TDeviceRecord& record) {
  const TModelData* model = ModelDataForRow(row);
  ASSERT_NE(model, nullptr);
  TDeviceRecord opened = record;
  ASSERT_EQ(ApplyDatasetImage(*model, DatasetImage(*model, record), opened), TDatasetError::None);
  record = opened;
}

template <typename Window>
TOpen OpenWindow() {
  return [](TDevicesTestEnv& env) -> std::unique_ptr<TDeviceForm> {
    auto form = env.Create<Window>();
    form->onStartupTick();
    return form;
  };
}

QString Combo(const QComboBox* c) { return c->currentText(); }

// --- KR71300 / KR71500 / KR71700 / KR71900 ---------------------------------

const TKr713x0Form& Kr(const TDeviceForm& f) { return static_cast<const TKr713x0Form&>(f); }

std::vector<std::pair<QString, TShown>> Kr713x0Shown() {
  return {
      {"sensor", [](const TDeviceForm& f) { return Combo(Kr(f).sensorList); }},
      {"connection", [](const TDeviceForm& f) { return Combo(Kr(f).connectionList); }},
      {"range_start",
       [](const TDeviceForm& f) {
         return Combo(Kr(f).rangeStartList) + " " + Kr(f).rangeStartUnitLabel->text();
       }},
      {"range_end",
       [](const TDeviceForm& f) {
         return Combo(Kr(f).rangeEndList) + " " + Kr(f).rangeEndUnitLabel->text();
       }},
      {"output", [](const TDeviceForm& f) { return Kr(f).outputGroup->ItemText(); }},
      {"characteristic", [](const TDeviceForm& f) { return Kr(f).characteristicGroup->ItemText(); }},
      // A fresh window pads its low item ("  0 mA") to line up with "22 mA"
      // until the output changes; the report prints the item unpadded.
      {"on_error",
       [](const TDeviceForm& f) { return Kr(f).errorBehaviourGroup->ItemText().trimmed(); }},
  };
}

std::vector<TRecordCase> Kr713x0Records(int row, uint8_t otherSensor, uint8_t otherConnection) {
  return {
      {"defaults", [](TDeviceRecord&) {}},
      {"low error output at 0 ... 20 mA", [](TDeviceRecord& r) { r.Pc.Fehler = 1; }},
      {"typical dataset",
       [row](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, "TIC-4711");
         r.Pc.StartTemp = -50.0f;
         r.Pc.EndTemp = 150.0f;
         r.Pc.Ausgang = 1;
         r.SerialNo = 12345678;
         r.Firmware = 0x0312;
         ThroughDatasetFile(row, r);
       }},
      {"other choices",
       [otherSensor, otherConnection](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, "Ofen 3 / oben");
         r.Pc.SensorCode = otherSensor;
         r.Pc.Connection = otherConnection;
         r.Pc.StartTemp = 20.0f;
         r.Pc.EndTemp = 7000.0f;  // beyond the sensor: the last end entry
         r.Pc.Ausgang = 3;
         r.Pc.Kennlinie = 1;
         r.Pc.Fehler = 1;
       }},
      {"DIP set of a device",
       [otherSensor](TDeviceRecord& r) {
         r.Mode = 0;
         r.DipSet = r.Pc;
         r.DipSet.SensorCode = otherSensor;
         r.DipSet.StartTemp = 7.3f;  // no entry: the first start entry
         r.DipSet.Ausgang = 2;
         r.DipSet.Fehler = 1;
         r.Pc.Ausgang = 0;
       }},
  };
}

// --- K38R71400 --------------------------------------------------------------

const TK38R71400Form& K38(const TDeviceForm& f) { return static_cast<const TK38R71400Form&>(f); }

std::vector<std::pair<QString, TShown>> K38r71400Shown() {
  return {
      {"sensor", [](const TDeviceForm& f) { return K38(f).sensorGroup->ItemText(); }},
      {"connection", [](const TDeviceForm& f) { return K38(f).compensationGroup->ItemText(); }},
      {"range_start", [](const TDeviceForm& f) { return Combo(K38(f).rangeStartList); }},
      {"range_end", [](const TDeviceForm& f) { return Combo(K38(f).rangeEndList); }},
      {"output", [](const TDeviceForm& f) { return K38(f).outputGroup->ItemText(); }},
      {"characteristic", [](const TDeviceForm& f) { return K38(f).characteristicGroup->ItemText(); }},
      {"on_error", [](const TDeviceForm& f) { return K38(f).errorBehaviourGroup->ItemText(); }},
  };
}

uint32_t K38Word(int sensor, int compensation, const QString& start, const QString& end,
                 int output, int kennlinie, int fehler) {
  TK38Selection s;
  s.Sensor = sensor;
  s.Compensation = compensation;
  s.StartText = start;
  s.EndText = end;
  s.Output = output;
  s.Kennlinie = kennlinie;
  s.Fehler = fehler;
  return K38ConfigWord(s);
}

std::vector<TRecordCase> K38r71400Records() {
  return {
      {"defaults", [](TDeviceRecord&) {}},
      {"typical dataset",
       [](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, "TT 12");
         r.DipWord = K38Word(1, 1, "-50 °C", "150 °C", 1, 0, 0);
         ThroughDatasetFile(kRowK38R71400, r);
       }},
      {"other choices",
       [](TDeviceRecord& r) {
         r.DipWord = K38Word(kK38TypeK, 2, "100 °C", "600 °C", 3, 1, 1);
       }},
      {"switches of a device",
       [](TDeviceRecord& r) {
         r.DipWord = K38Word(0, 0, "0 °C", "100 °C", 0, 0, 0);
         r.Info20 = K38Word(2, 2, "-50 °C", "100 °C", 2, 1, 0);
       }},
      // Sensor field 7 selects no item: the window shows none, but the word
      // it then keeps (and would write) holds the first sensor.
      {"word without sensor", [](TDeviceRecord& r) { r.DipWord = 0x7; }, false},
  };
}

// --- KR71100 --------------------------------------------------------------------

const TKR71100Form& Kr1(const TDeviceForm& f) { return static_cast<const TKR71100Form&>(f); }

QString Spin(const QDoubleSpinBox* s, const QLabel* unit) {
  return QString::asprintf("%.1f", s->value()) + " " + unit->text();
}

std::vector<std::pair<QString, TShown>> Kr71100Shown() {
  return {
      {"sensor", [](const TDeviceForm& f) { return Combo(Kr1(f).sensorList); }},
      {"connection", [](const TDeviceForm& f) { return Combo(Kr1(f).connectionList); }},
      {"range_start",
       [](const TDeviceForm& f) { return Spin(Kr1(f).rangeStartEdit, Kr1(f).rangeStartUnitLabel); }},
      {"range_end",
       [](const TDeviceForm& f) { return Spin(Kr1(f).rangeEndEdit, Kr1(f).rangeEndUnitLabel); }},
      {"output", [](const TDeviceForm& f) { return Combo(Kr1(f).outputList); }},
      {"characteristic", [](const TDeviceForm& f) { return Combo(Kr1(f).characteristicList); }},
      {"on_error", [](const TDeviceForm& f) { return Combo(Kr1(f).errorBehaviourList); }},
  };
}

std::vector<TRecordCase> Kr71100Records() {
  return {
      {"defaults", [](TDeviceRecord&) {}},
      {"typical dataset",
       [](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, "TT-0815");
         r.Firmware = 0x0312;
         r.SerialNo = 4711;
         r.Pc.SensorCode = 1;  // Pt 1000
         r.Pc.Connection = 2;  // two wires: the line resistance row
         r.Pc.Ofs2Wire = 1.25f;
         r.Pc.StartTemp = -50.0f;
         r.Pc.EndTemp = 150.5f;
         r.Pc.Ausgang = 1;
         r.Pc.Fehler = 2;
         ThroughDatasetFile(kRowKR71100, r);
       }},
      {"thermocouple, manual cold junction, beyond its range",
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = 3;  // type J
         r.Pc.Connection = 3;
         r.Pc.ManTemp = 23.4f;
         r.Pc.StartTemp = -500.0f;
         r.Pc.EndTemp = 5000.0f;
         r.Pc.Kennlinie = 1;
         r.Pc.Fehler = 3;
       }},
      {"adjustable voltage output beyond its limits",
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = 6;
         r.Pc.StartTemp = 0.0f;
         r.Pc.EndTemp = 50.0f;
         r.Pc.Ausgang = 8;
         r.OutBegin = 2.0f;
         r.OutEnd = 25.0f;
         r.Pc.Fehler = 1;
       }},
      {"editable characteristic over millivolts",
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = kKr71100CharacteristicCode;
         SetFixedText(r.SensorText, "Sonde A ");
         r.CharInput = 1;
         for (size_t i = 0; i < r.CharTable.size(); ++i)
           r.CharTable[i] = i < 3 ? TCharPoint{int32_t(i * 100), 1.5f * float(i)}
                                  : TCharPoint{0, 1.0e37f};
         r.Pc.Ausgang = 9;
         r.OutBegin = 4.0f;
         r.OutEnd = 20.0f;
       }},
      {"older device",
       [](TDeviceRecord& r) {
         r.Firmware = 0x0150;
         r.Pc.SensorCode = 0;
         r.Pc.StartTemp = 0.0f;
         r.Pc.EndTemp = 820.0f;  // beyond the older rows' limits
         r.Pc.Ausgang = 9;       // the older devices have no adjustable output
         r.Pc.Fehler = 3;
       }},
      {"DIP set of a device",
       [](TDeviceRecord& r) {
         r.Firmware = 0x0312;
         r.Mode = 0;
         r.DipSet = r.Pc;
         r.DipSet.SensorCode = 1;
         r.DipSet.Connection = 2;
         r.DipSet.StartTemp = -100.0f;
         r.DipSet.Ausgang = 2;
         r.DipSet.Fehler = 3;  // the switches know bit 0 only
         r.Pc.Ofs2Wire = 0.5f;
       }},
  };
}

// --- K38R72100 -------------------------------------------------------------------

const TK38R72100Form& K72(const TDeviceForm& f) { return static_cast<const TK38R72100Form&>(f); }

std::vector<std::pair<QString, TShown>> K38r72100Shown() {
  return {
      {"sensor", [](const TDeviceForm& f) { return Combo(K72(f).sensorList); }},
      {"connection", [](const TDeviceForm& f) { return Combo(K72(f).connectionList); }},
      {"output", [](const TDeviceForm& f) { return K72(f).outputGroup->ItemText(); }},
      {"characteristic", [](const TDeviceForm& f) { return K72(f).characteristicGroup->ItemText(); }},
      {"on_error", [](const TDeviceForm& f) { return K72(f).errorBehaviourGroup->ItemText(); }},
  };
}

std::vector<TRecordCase> K38r72100Records() {
  return {
      {"defaults", [](TDeviceRecord&) {}},
      {"typical dataset",
       [](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, "  TIC 12  ");  // a file's blanks around the tag go
         r.Firmware = 0x0105;
         r.Pc.SensorCode = 0;   // Pt 100
         r.Pc.Connection = kK72TwoWire;
         r.Pc.Ofs2Wire = 0.75f;
         r.Pc.StartTemp = -25.5f;
         r.Pc.EndTemp = 300.0f;
         r.Pc.Ausgang = 1;
         ThroughDatasetFile(kRowK38R72100, r);
       }},
      {"thermocouple, manual cold junction, beyond its range",
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = 4;  // type K
         r.Pc.Connection = kK72ManualCompensation;
         r.Pc.ManTemp = -12.35f;
         r.Pc.StartTemp = -1000.0f;
         r.Pc.EndTemp = 9000.0f;
         r.Pc.Ausgang = 6;
         r.Pc.Kennlinie = 1;
         r.Pc.Fehler = 1;
       }},
      {"millivolt input, output code without item",
       [](TDeviceRecord& r) {
         r.Pc.SensorCode = 9;
         r.Pc.Connection = 0;
         r.Pc.StartTemp = 0.0f;
         r.Pc.EndTemp = 20.0f;
         r.Pc.Ausgang = 12;
         r.Pc.Fehler = 1;
       }},
      {"unknown sensor code", [](TDeviceRecord& r) { r.Pc.SensorCode = 250; }},
  };
}

std::vector<TModelCase> Models() {
  auto kr = [](const char* name, TKr713x0Model model, TOpen open) {
    const TKr713x0ModelInfo& info = Kr713x0Info(model);
    const uint8_t otherSensor = info.Sensors[info.Sensors.size() > 2 ? 2 : 1].Code;
    const uint8_t otherConnection = info.Connections.back().Code;
    return TModelCase{name,
                      info.DeviceRow,
                      std::move(open),
                      true,
                      Kr713x0Records(info.DeviceRow, otherSensor, otherConnection),
                      Kr713x0Shown()};
  };
  return {
      kr("KR71300", TKr713x0Model::Kr71300, OpenWindow<TKR71300Form>()),
      kr("KR71500", TKr713x0Model::Kr71500, OpenWindow<TKR71500Form>()),
      kr("KR71700", TKr713x0Model::Kr71700, OpenWindow<TKR71700Form>()),
      kr("KR71900", TKr713x0Model::Kr71900, OpenWindow<TKR71900Form>()),
      {"KR71100", kRowKR71100, OpenWindow<TKR71100Form>(), true, Kr71100Records(),
       Kr71100Shown(), true},
      {"K38R72100", kRowK38R72100, OpenWindow<TK38R72100Form>(), false, K38r72100Records(),
       K38r72100Shown()},
      {"K38R71400", kRowK38R71400, OpenWindow<TK38R71400Form>(), false, K38r71400Records(),
       K38r71400Shown()},
  };
}

class ConfigReport : public ::testing::TestWithParam<TModelCase> {
 protected:
  void TearDown() override { State().FileModified = false; }
  TDevicesTestEnv env;
};

// A report line with its advance on paper, for comparing whole pages.
template <typename Row>
QString RowText(const Row& r) {
  return QStringLiteral("[%1 | %2 | %3 | %4]").arg(r.Label, r.Value, r.Third).arg(r.PrintAdvance);
}

}  // namespace

TEST_P(ConfigReport, WindowReportIsTheDescribedConfiguration) {
  const TModelCase& model = GetParam();
  State().SelectedDevice = model.Row;
  std::unique_ptr<TDeviceForm> form = model.Open(env);
  const TDeviceRecord fresh = DeviceRecord();
  const std::vector<int> units = model.Fahrenheit ? std::vector<int>{0, 1} : std::vector<int>{0};

  for (int languageTag : {0, 1, 2}) {
    form->onLanguageChosen(languageTag);
    const QString language = State().Language;
    for (int unit : units) {
      if (model.Fahrenheit)
        form->onTemperatureUnitChosen(unit == 1 ? form->fahrenheitAction : form->celsiusAction);
      for (const TRecordCase& c : model.Records) {
        SCOPED_TRACE(QStringLiteral("%1, %2, %3, unit %4")
                         .arg(model.Name, c.Name, language)
                         .arg(unit)
                         .toStdString());
        TDeviceRecord record = fresh;
        c.Change(record);
        if (::testing::Test::HasFatalFailure()) return;
        const TConfigDescription description =
            DescribeConfig(model.Row, record, language, unit);
        if (model.ListsOnLanguageSwitch) {
          DeviceRecord() = record;
          form->onLanguageChosen(languageTag);
        }
        DeviceRecord() = record;
        form->ShowRecord();

        // The controls show the description of the record.
        for (const auto& [key, shown] : model.Shown) {
          const TConfigField* field = description.Find(key);
          ASSERT_NE(field, nullptr) << key.toStdString();
          EXPECT_EQ(field->Text.toStdString(), shown(*form).toStdString()) << key.toStdString();
        }

        // The record the window keeps describes the same ...
        const TConfigDescription kept = DescribeConfig(model.Row, DeviceRecord(), language, unit);
        if (c.KeptAsShown) {
          ASSERT_EQ(kept.Fields.size(), description.Fields.size());
          for (size_t i = 0; i < kept.Fields.size(); ++i) {
            EXPECT_EQ(kept.Fields[i].Text.toStdString(), description.Fields[i].Text.toStdString())
                << kept.Fields[i].Key.toStdString();
            EXPECT_EQ(kept.Fields[i].Value.toString().toStdString(),
                      description.Fields[i].Value.toString().toStdString())
                << kept.Fields[i].Key.toStdString();
          }
        }

        // ... and the report, after its frame, prints the lines of that.
        const TReportPage page = form->BuildReportPage();
        ASSERT_NE(kept.Find("tag"), nullptr);
        EXPECT_EQ(kept.Find("tag")->Text.toStdString(), page.Tag.toStdString());
        const size_t frame = form->ReportFrame(true).Rows.size();
        ASSERT_GE(page.Rows.size(), frame);
        QStringList printed, described;
        for (size_t i = frame; i < page.Rows.size(); ++i)
          printed << RowText(page.Rows[i]);
        for (const TConfigReportRow& r : ReportRows(kept))
          described << RowText(r);
        EXPECT_EQ(printed.join('\n').toStdString(), described.join('\n').toStdString());

        // A second page shows its rows after the tag, the date and a spacer.
        const std::vector<TConfigReportRow> extra = ReportExtraRows(kept);
        ASSERT_EQ(page.ExtraPages.size(), extra.empty() ? 0u : 1u);
        if (!extra.empty()) {
          const std::vector<TReportRow>& rows = page.ExtraPages.front().Rows;
          ASSERT_EQ(rows.size(), extra.size() + 3);
          QStringList printedExtra, describedExtra;
          for (size_t i = 0; i < extra.size(); ++i) {
            printedExtra << RowText(rows[i + 3]);
            describedExtra << RowText(extra[i]);
          }
          EXPECT_EQ(printedExtra.join('\n').toStdString(), describedExtra.join('\n').toStdString());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ConfigReport, ::testing::ValuesIn(Models()),
                         [](const ::testing::TestParamInfo<TModelCase>& info) {
                           return std::string(info.param.Name);
                         });
