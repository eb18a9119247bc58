// vestrin-cli set and new against the windows: the built program, given the
// changes a user makes in a model's window, writes the very bytes the window
// saves after making them through its controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "CliDataset.h"
#include "CliTestData.h"
#include "DevicesTestEnv.h"
#include <QDoubleSpinBox>

#include "K38r71400Form.h"
#include "K38r72100Form.h"
#include "Kr71100Form.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"

namespace {

struct TWindowCase {
  const char* Name;
  int Row;
  bool FromFile;  // set on a file the window opens; else new
  QStringList Assignments;
  std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Create;
  std::function<void(TDeviceForm&)> Change;  // the same changes through the controls
  // What the file holds beyond a fresh record's settings (set only).
  std::function<void(TDeviceRecord&)> File = [](TDeviceRecord&) {};
};

template <typename Window>
std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Make() {
  return [](TDevicesTestEnv& env) -> std::unique_ptr<TDeviceForm> {
    return env.Create<Window>();
  };
}

TKr713x0Form& Kr(TDeviceForm& f) { return static_cast<TKr713x0Form&>(f); }
TK38R71400Form& K38(TDeviceForm& f) { return static_cast<TK38R71400Form&>(f); }
TK38R72100Form& K72(TDeviceForm& f) { return static_cast<TK38R72100Form&>(f); }
TKR71100Form& K71(TDeviceForm& f) { return static_cast<TKR71100Form&>(f); }

void Tag(QLineEdit* edit, const char* text, const std::function<void()>& edited) {
  edit->setText(QString::fromUtf8(text));
  edited();
}

std::vector<TWindowCase> Cases() {
  return {
      {"KR71300_new_sensor_then_range", kRowKR71300, false,
       {"sensor=Pt 1000    (TK 3850)", "range_end=150", "output=0 ... 10 V", "tag=TIC 4711"},
       Make<TKR71300Form>(),
       [](TDeviceForm& f) {
         TKr713x0Form& k = Kr(f);
         k.sensorList->setCurrentIndex(3);
         k.onSensorChanged();
         k.rangeEndList->setCurrentText("150");
         k.onRangeChanged(k.rangeEndList);
         k.outputGroup->SetItemIndex(2);
         Tag(k.tagEdit, "TIC 4711", [&k] { k.onTagEdited(); });
       }},
      {"KR71500_set_on_a_file", kRowKR71500, true, {"characteristic=fallend", "tag=TT-7"},
       Make<TKR71500Form>(),
       [](TDeviceForm& f) {
         TKr713x0Form& k = Kr(f);
         k.characteristicGroup->SetItemIndex(1);
         Tag(k.tagEdit, "TT-7", [&k] { k.onTagEdited(); });
       }},
      {"KR71700_set_connection", kRowKR71700, true, {"connection=2-wire"},
       Make<TKR71700Form>(),
       [](TDeviceForm& f) {
         TKr713x0Form& k = Kr(f);
         k.connectionList->setCurrentIndex(1);
         k.onConnectionChanged();
       }},
      {"KR71900_new_thermocouple", kRowKR71900, false, {"sensor=Thermocouple Type A"},
       Make<TKR71900Form>(),
       [](TDeviceForm& f) {
         TKr713x0Form& k = Kr(f);
         k.sensorList->setCurrentIndex(2);
         k.onSensorChanged();
       }},
      {"K38R71400_new_as_a_window_starts", kRowK38R71400, false, {}, Make<TK38R71400Form>(),
       [](TDeviceForm&) {}},
      {"K38R71400_set_sensor_then_range", kRowK38R71400, true,
       {"sensor=Typ J", "range_end=1000", "on_error=0 mA"}, Make<TK38R71400Form>(),
       [](TDeviceForm& f) {
         TK38R71400Form& k = K38(f);
         k.sensorGroup->SetItemIndex(3);
         k.rangeEndList->setCurrentText(QString::fromUtf8("1000 °C"));
         k.onChoiceChanged();
         k.errorBehaviourGroup->SetItemIndex(1);
       }},
      {"K38R72100_new_as_a_window_starts", kRowK38R72100, false, {}, Make<TK38R72100Form>(),
       [](TDeviceForm&) {}},
      {"K38R72100_new_thermocouple_manual", kRowK38R72100, false,
       {"sensor=Thermocouple Type K", "connection=Manual", "cold_junction=21,5",
        "range_end=1200", "output=4 ... 20 mA"},
       Make<TK38R72100Form>(),
       [](TDeviceForm& f) {
         TK38R72100Form& k = K72(f);
         k.sensorList->setCurrentIndex(13);
         k.onSensorChanged();
         k.connectionList->setCurrentIndex(3);
         k.onConnectionChanged();
         k.coldJunctionEdit->setText("21.5");
         k.rangeEndEdit->setValue(1200);
         k.outputGroup->SetItemIndex(1);
       }},
      {"KR71100_new_as_a_window_starts", kRowKR71100, false, {}, Make<TKR71100Form>(),
       [](TDeviceForm&) {}},
      {"KR71100_new_thermocouple_then_range", kRowKR71100, false,
       {"sensor=Thermoelement Typ J", "connection=1", "range_end=600,5", "on_error=1"},
       Make<TKR71100Form>(),
       [](TDeviceForm& f) {
         TKR71100Form& k = K71(f);
         k.sensorList->setCurrentIndex(k.ListedSensors().ItemForCode(3));
         k.onSensorChanged();
         k.connectionList->setCurrentIndex(1);
         k.onConnectionChanged();
         k.rangeEndEdit->setValue(600.5);
         k.errorBehaviourList->setCurrentIndex(1);
         k.onErrorBehaviourChanged();
       }},
      {"KR71100_set_adjustable_output", kRowKR71100, true,
       {"output=9", "output_begin=4", "tag=FT-9"}, Make<TKR71100Form>(),
       [](TDeviceForm& f) {
         TKR71100Form& k = K71(f);
         k.outputList->setCurrentIndex(9);
         k.onOutputChanged();
         k.outputBeginEdit->setValue(4);
         Tag(k.tagEdit, "FT-9", [&k] { k.onTagEdited(); });
       }},
      // Files with what their windows cannot show as it is.
      {"KR71300_set_on_a_file_with_a_range_off_the_lists", kRowKR71300, true, {"tag=TT-2"},
       Make<TKR71300Form>(),
       [](TDeviceForm& f) { Tag(Kr(f).tagEdit, "TT-2", [&f] { Kr(f).onTagEdited(); }); },
       [](TDeviceRecord& r) {
         r.Pc.StartTemp = 3.0f;
         r.Pc.EndTemp = 2000.0f;
         r.Pc.Ausgang = 0x17;
       }},
      {"K38R71400_set_on_a_file_with_switches_set", kRowK38R71400, true, {"output=0 ... 5 V"},
       Make<TK38R71400Form>(), [](TDeviceForm& f) { K38(f).outputGroup->SetItemIndex(3); },
       [](TDeviceRecord& r) {
         r.Info20 = 2u | 1u << 19;
         r.DipWord = 7u;
       }},
      {"K38R72100_set_on_a_file_with_blanks_round_the_tag", kRowK38R72100, true,
       {"characteristic=1"}, Make<TK38R72100Form>(),
       [](TDeviceForm& f) { K72(f).characteristicGroup->SetItemIndex(1); },
       [](TDeviceRecord& r) {
         SetFixedText(r.Messstelle, QStringLiteral("  TT 4  "));
         r.Pc.Ofs2Wire = 1.26f;
         r.Pc.EndTemp = 5000.0f;
       }},
      {"KR71100_set_on_a_file_with_an_output_range_off_limits", kRowKR71100, true,
       {"on_error=0"}, Make<TKR71100Form>(),
       [](TDeviceForm& f) {
         TKR71100Form& k = K71(f);
         k.errorBehaviourList->setCurrentIndex(0);
         k.onErrorBehaviourChanged();
       },
       [](TDeviceRecord& r) {
         r.Pc.Ausgang = 8;
         r.OutBegin = -3.0f;
         r.OutEnd = 20.0f;
         r.Pc.Fehler = 3;
         r.Pc.StartTemp = -500.0f;
       }},
      {"K38R72100_set_on_a_file", kRowK38R72100, true, {"characteristic=falling", "tag=FT-3"},
       Make<TK38R72100Form>(),
       [](TDeviceForm& f) {
         TK38R72100Form& k = K72(f);
         k.characteristicGroup->SetItemIndex(1);
         Tag(k.tagEdit, "FT-3", [&k] { k.onTagEdited(); });
       }},
  };
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int RunCliProgram(const QStringList& arguments, QString* err) {
  QProcess p;
  p.setProgram(QStringLiteral(VESTRIN_CLI));
  p.setArguments(arguments);
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("LANGUAGE", "en");
  p.setProcessEnvironment(e);
  p.start();
  if (!p.waitForFinished(30000)) return -1;
  *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitCode();
}

class CliWindowSave : public ::testing::TestWithParam<TWindowCase> {
 protected:
  void TearDown() override { State().FileModified = false; }
  QTemporaryDir dir;
};

}  // namespace

TEST_P(CliWindowSave, WritesTheBytesTheWindowSaves) {
  const TWindowCase& c = GetParam();
  const QString model = ModelName(*ModelForRow(c.Row));
  const QString tpl = dir.filePath("template.dat");
  {
    // A file read from another device: the window that opens it keeps its own identity.
    TDeviceRecord r = DefaultRecord(c.Row);
    SetFixedText(r.Messstelle, QStringLiteral("TPL-1"));
    r.SerialNo = 20261214;
    r.Firmware = 0x0312;
    c.File(r);
    const std::vector<uint8_t> image = DatasetImage(*ModelDataForRow(c.Row), r);
    ASSERT_EQ(WriteDatasetBytes(tpl, image), TDatasetWriteResult::Ok);
  }
  const QByteArray tplBytes = Read(tpl);

  const QString windowFile = dir.filePath("window.dat");
  {
    TDevicesTestEnv env;
    State().SelectedDevice = c.Row;
    std::unique_ptr<TDeviceForm> form = c.Create(env);
    form->onStartupTick();
    if (c.FromFile) {
      env.fileAnswer = tpl;
      form->openDatasetFile();
    }
    c.Change(*form);
    env.fileAnswer = windowFile;
    form->saveDatasetFile(form->saveAsAction);
    ASSERT_TRUE(env.messages.empty()) << env.messages.front().toStdString();
    State().FileModified = false;
  }

  const QString cliFile = dir.filePath("cli.dat");
  QStringList args = c.FromFile ? QStringList{"set", tpl} : QStringList{"new", model};
  args << c.Assignments << "-o" << cliFile;
  QString err;
  ASSERT_EQ(RunCliProgram(args, &err), 0) << err.toStdString();
  EXPECT_EQ(Read(cliFile).toHex().toStdString(), Read(windowFile).toHex().toStdString());
  EXPECT_EQ(Read(tpl), tplBytes) << "with -o the input stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Models, CliWindowSave, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TWindowCase>& info) {
                           return std::string(info.param.Name);
                         });
