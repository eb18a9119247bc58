// The report of a configured K38R72100 window: its lines (with the cold
// junction row of a thermocouple on manual compensation), no DIP banks,
// exported and printed, read back with poppler.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDate>
#include <QPrinter>

#include "DeviceRecord.h"
#include "FakeSession.h"
#include "FrameStrings.h"
#include "K38r72100Form.h"
#include "K38r72100Strings.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {

class K38r72100Report : public ReportFileTest {
 protected:
  void TearDown() override {
    ReportFileTest::TearDown();
    State().Language = "de_DE";
    for (ResourceUnit* u : {&K38r72100Strings(), &FrameStrings()}) u->Translate("de_DE");
  }
  std::unique_ptr<TK38R72100Form> Configured(const QString& language) {
    State().Language = language;
    K38r72100Strings().Translate(language);
    FrameStrings().Translate(language);
    auto form = std::make_unique<TK38R72100Form>(session, services);
    form->onStartupTick();
    TDeviceRecord& r = DeviceRecord();
    SetFixedText(r.Messstelle, "TT-72");
    r.SerialNo = 4321;
    r.Firmware = 0x0312;
    r.Pc.SensorCode = 4;  // type K
    r.Pc.Connection = 3;  // manual
    r.Pc.ManTemp = 21.5f;
    r.Pc.StartTemp = -50.0f;
    r.Pc.EndTemp = 1200.0f;
    r.Pc.Ausgang = 3;
    r.Pc.Kennlinie = 1;
    r.Pc.Fehler = 0;
    form->ShowRecord();
    return form;
  }
  QString Export(const TReportPage& page, bool print) {
    const QString path = dir_.filePath(QString("k38-%1.pdf").arg(++count_));
    if (print) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      EXPECT_TRUE(PaintReportOnPrinter(printer, page));
    } else {
      QString error;
      EXPECT_TRUE(WriteReportPdf(page, path, &error)) << error.toStdString();
    }
    return path;
  }

  TDeviceSession session{State(), DeviceRecord()};
  TFakeServices services;
  int count_ = 0;
};

}  // namespace

TEST_F(K38r72100Report, LinesOfAThermocoupleOnManualCompensationExportedAndPrinted) {
  auto form = Configured("en_EN");
  const TReportPage page = form->BuildReportPage();
  EXPECT_FALSE(page.ShowDip);
  const QList<QStringList> expected{
      {"Point of measuring", "TT-72"},
      {"Device:", form->titleLabel->text()},
      {"Firmware:", "Version 03.1.2"},
      {"Serial number:", "00004321"},
      {"Sensor", "Thermocouple Type K"},
      {"Compensation", "Manual"},
      {"Manual cold junction temp.", QString::fromUtf8("21.5 °C")},
      {"Measurement range"},
      {"Begin of measuring range", QString::fromUtf8("-50.0 °C")},
      {"End of measuring range", QString::fromUtf8("1200.0 °C")},
      {"Output", "0 ... 5 V"},
      {"Characteristics", "falling"},
      {"On Error", "5,5 V"},
  };
  for (bool print : {false, true}) {
    const QStringList lines = PdfTextLines(Export(page, print));
    int at = -1;
    for (const QStringList& parts : expected) {
      const int next = FindLine(lines, parts, at + 1);
      ASSERT_GT(next, at) << parts.join(" | ").toStdString() << "\n"
                          << lines.join('\n').toStdString();
      at = next;
    }
    EXPECT_LT(FindLine(lines, {"DIP switches:"}), 0);
    EXPECT_LT(FindLine(lines, {"Cable resistance 2-wire"}), 0) << "only while its edit is shown";
  }
}

TEST_F(K38r72100Report, RangeUnitsFollowTheSensor) {
  auto form = Configured("de_DE");
  struct Case {
    int row;
    const char* unit;
  };
  for (const Case& c : {Case{20, " %"}, Case{22, " mV"}, Case{21, " Ohm"}, Case{0, " °C"}}) {
    form->sensorList->setCurrentIndex(c.row);
    form->onSensorChanged();
    const TReportPage page = form->BuildReportPage();
    bool found = false;
    for (const TReportRow& row : page.Rows)
      if (row.Label == "Messbereichsanfang") {
        found = true;
        EXPECT_TRUE(row.Value.endsWith(QString::fromUtf8(c.unit))) << row.Value.toStdString();
      }
    EXPECT_TRUE(found);
  }
}

// The exported page against a stored rendering (VESTRIN_UPDATE_REFERENCE=1
// renews it).
TEST_F(K38r72100Report, MatchesTheReferenceRendering) {
  auto form = Configured("de_DE");
  TReportPage page = form->BuildReportPage();
  page.Date = QDate(2024, 5, 17);
  ExpectPageMatchesReference(Export(page, false), dir_.path(),
                             QString(VESTRIN_REPORT_REFERENCE_DIR) + "/k38r72100_page.png");
}
