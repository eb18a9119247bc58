// The report page built from the record alone (ConfigReportPage.h) against
// each model window showing the same record: the window's page must be the
// builder's, and the pictures the builder computes must be the ones the
// window draws on screen (diagram, both DIP banks, wiring), pixel for pixel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <functional>

#include "ConfigReportPage.h"
#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "FakeSession.h"
#include "FrameStrings.h"
#include "K38r71400Form.h"
#include "K38r71400Strings.h"
#include "K38r71400Tables.h"
#include "K38r72100Form.h"
#include "K38r72100Strings.h"
#include "K38r72100Tables.h"
#include "Kr71100Form.h"
#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "Kr713x0Form.h"
#include "Kr713x0Strings.h"
#include "PicturePainter.h"
#include "ProgramState.h"
#include "RecordHelpers.h"

namespace {

using TChange = std::function<void(TDeviceRecord&)>;

struct TRecordCase {
  const char* Name;
  TChange Change;
};

// A PC-mode set: sensor, connection, -50 ... 150, output 1, falling, error low.
TChange PcSet(uint8_t sensor, uint8_t connection) {
  return [=](TDeviceRecord& r) {
    r.Mode = 1;
    r.Pc.SensorCode = sensor;
    r.Pc.Connection = connection;
    r.Pc.StartTemp = -50;
    r.Pc.EndTemp = 150;
    r.Pc.Ausgang = 1;
    r.Pc.Kennlinie = 1;
    r.Pc.Fehler = 1;
  };
}

class ConfigReportPage : public ::testing::Test {
 protected:
  void TearDown() override {
    State().TempUnit = 0;
    State().Language = "de_DE";
    State().DeviceModified = false;
    for (ResourceUnit* u : {&Kr713x0Strings(), &Kr71100Strings(), &K38r72100Strings(),
                            &K38r71400Strings(), &FrameStrings()})
      u->Translate("de_DE");
  }

  // Shows every record case in a fresh window of `Form` in each language
  // (and in °F where `fahrenheit`) and compares.
  template <class Form>
  void Check(const std::vector<TRecordCase>& cases, bool fahrenheit) {
    for (const char* language : {"de_DE", "en_EN", "fr_FR"}) {
      for (int unit : fahrenheit ? std::vector<int>{0, 1} : std::vector<int>{0}) {
        for (const TRecordCase& c : cases) {
          SCOPED_TRACE(std::string(c.Name) + " " + language + " unit " + std::to_string(unit));
          State().Language = language;
          State().TempUnit = unit;
          TDeviceSession session{State(), DeviceRecord()};
          TFakeServices services;
          auto form = std::make_unique<Form>(session, services);
          form->onStartupTick();
          DeviceRecord().SerialNo = 4711;
          DeviceRecord().Firmware = 0x0312;
          SetFixedText(DeviceRecord().Messstelle, QStringLiteral("TT-1"));
          c.Change(DeviceRecord());
          form->ShowRecord();
          Compare(*form);
        }
      }
    }
  }

  template <class Form>
  void Compare(const Form& form) {
    const int row = form.DeviceRow();
    const TDeviceRecord& record = DeviceRecord();
    const QColor background = form.palette().color(QPalette::Window);
    const TConfigReportPictures p = ConfigReportPictures(row, record, State().Language,
                                                         State().TempUnit, background);
    auto shown = [](const QLabel* label) { return label->pixmap().toImage(); };
    EXPECT_EQ(shown(form.diagramPicture), RenderDiagram(p.Diagram)) << "diagram";
    EXPECT_EQ(shown(form.wiringPicture),
              PicturePixmap(p.Wiring, form.wiringPicture->size(), form.devicePixelRatioF())
                  .toImage())
        << "wiring " << p.Wiring.toStdString();
    if constexpr (requires { form.dipS1Picture; }) {
      ASSERT_TRUE(p.ShowDip);
      EXPECT_EQ(shown(form.dipS1Picture), RenderDipBank(p.DipS1, p.DipS1Highlight)) << "S1";
      EXPECT_EQ(shown(form.dipS2Picture), RenderDipBank(p.DipS2, 0)) << "S2";
    } else {
      EXPECT_FALSE(p.ShowDip);
    }

    // The window's page is the builder's with what only the window knows.
    TReportContext context;
    context.Subject = form.windowTitle();
    context.Background = background;
    const TReportPage expected =
        BuildConfigReportPage(row, record, State().Language, State().TempUnit, context);
    const TReportPage page = form.BuildReportPage();
    auto texts = [](const std::vector<TReportRow>& rows) {
      QStringList t;
      for (const TReportRow& r : rows) t << r.Label + "|" + r.Value + "|" + r.Third;
      return t;
    };
    EXPECT_EQ(texts(page.Rows), texts(expected.Rows));
    EXPECT_EQ(page.Title, expected.Title);
    EXPECT_EQ(page.Subject, expected.Subject);
    EXPECT_EQ(page.Tag, QStringLiteral("TT-1"));
    EXPECT_EQ(page.Note, expected.Note);
    EXPECT_EQ(page.DipCaption, expected.DipCaption);
    ASSERT_EQ(page.ExtraPages.size(), expected.ExtraPages.size());
    for (size_t i = 0; i < page.ExtraPages.size(); ++i)
      EXPECT_EQ(texts(page.ExtraPages[i].Rows), texts(expected.ExtraPages[i].Rows));
  }
};

TEST_F(ConfigReportPage, Kr713x0WindowsDrawWhatTheBuilderComputes) {
  const std::vector<TRecordCase> cases{
      {"fresh", [](TDeviceRecord&) {}},
      {"pt100 3-wire", PcSet(0, 1)},
      {"on its switches",
       [](TDeviceRecord& r) {
         PcSet(1, 0)(r);
         r.DipSet = r.Pc;
         r.Pc.SensorCode = 0;
         r.Mode = 0;
       }},
  };
  Check<TKR71300Form>(cases, true);
  Check<TKR71900Form>({{"type K", PcSet(4, 2)}, {"fresh", [](TDeviceRecord&) {}}}, true);
}

TEST_F(ConfigReportPage, K38r71400WindowDrawsWhatTheBuilderComputes) {
  auto word = [](int sensor, int compensation, int start, int end, int output) {
    return [=](TDeviceRecord& r) {
      TK38Selection s;
      s.Sensor = sensor;
      s.Compensation = compensation;
      s.StartText = K38ListTexts(K38StartList(sensor)).value(start);
      s.EndText = K38ListTexts(K38EndList(sensor)).value(end);
      s.Output = output;
      s.Kennlinie = 1;
      s.Fehler = 1;
      r.DipWord = K38ConfigWord(s);
    };
  };
  Check<TK38R71400Form>({{"fresh", [](TDeviceRecord&) {}},
                         {"sensor 1", word(1, 0, 1, 2, 2)},
                         {"sensor 2", word(2, 1, 0, 3, 3)}},
                        false);
}

TEST_F(ConfigReportPage, K38r72100WindowDrawsWhatTheBuilderComputes) {
  std::vector<TRecordCase> cases{{"fresh", [](TDeviceRecord&) {}}};
  // One row of each class, with each connection and a changed output.
  for (int index : {0, 5, 20, 40, 44, 45}) {
    const TK72Sensor* s = K72SensorAt(index);
    if (!s) continue;
    for (uint8_t connection : {0, 1, 2})
      cases.push_back({"row", [code = s->Code, connection](TDeviceRecord& r) {
                         PcSet(code, connection)(r);
                         r.Pc.Ausgang = 2;
                         r.Pc.ManTemp = 21.5f;
                         r.Pc.Ofs2Wire = 1.25f;
                       }});
  }
  Check<TK38R72100Form>(cases, false);
}

TEST_F(ConfigReportPage, Kr71100WindowDrawsWhatTheBuilderComputes) {
  const std::vector<TRecordCase> cases{
      {"fresh", [](TDeviceRecord&) {}},
      {"pt100", PcSet(0, 1)},
      {"characteristic",
       [](TDeviceRecord& r) {
         PcSet(kKr71100CharacteristicCode, 0)(r);
         r.CharTable[0] = {0, 100.0f};
         r.CharTable[1] = {100, 138.5f};
       }},
      {"adjustable output",
       [](TDeviceRecord& r) {
         PcSet(0, 0)(r);
         r.Pc.Ausgang = static_cast<uint8_t>(kKr71100AdjustableCurrent);
         r.OutBegin = 2.0f;
         r.OutEnd = 18.5f;
       }},
  };
  Check<TKR71100Form>(cases, true);
}

}  // namespace
