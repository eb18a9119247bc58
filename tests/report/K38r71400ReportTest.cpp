// The report of a configured K38R71400 window: its lines in two languages,
// the serial-number line that a record without a serial leaves out, the two
// switch banks with their caption, PDF and print, and a reference rendering.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPrinter>

#include "FakeSession.h"
#include "FrameStrings.h"
#include "K38r71400Form.h"
#include "K38r71400Strings.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {

// Typ K, "extern", -50 ... 150 °C, 4 ... 20 mA, falling, error low.
constexpr uint32_t kWord = 4u | 1u << 3 | 7u << 5 | 13u << 10 | 1u << 16 | 1u << 18 | 1u << 19;

class K38r71400Report : public ReportFileTest {
 protected:
  void TearDown() override {
    form.reset();
    ReportFileTest::TearDown();
    for (ResourceUnit* u : {&K38r71400Strings(), &FrameStrings()}) u->Translate("de_DE");
  }
  void Configure(const QString& language, const QString& tag, uint32_t serial) {
    fake.state.Language = language;
    form = std::make_unique<TK38R71400Form>(fake.session, fake.services);
    form->onStartupTick();
    SetFixedText(fake.record.Messstelle, tag);
    fake.record.SerialNo = serial;
    fake.record.Firmware = 0x0312;
    fake.record.Info20 = 0;
    fake.record.DipWord = kWord;
    form->ShowRecord();
    fake.state.FileModified = false;
  }
  QString Export(const TReportPage& page) {
    const QString path = dir_.filePath(QString("report%1.pdf").arg(++count_));
    QString error;
    EXPECT_TRUE(WriteReportPdf(page, path, &error)) << error.toStdString();
    return path;
  }
  QString Print(const TReportPage& page) {
    const QString path = dir_.filePath(QString("print%1.pdf").arg(++count_));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(PaintReportOnPrinter(printer, page));
    return path;
  }
  // Every expected line in this order, nothing but spacers between them.
  static void ExpectLines(const QString& pdf, const QList<QStringList>& expected) {
    const QStringList lines = PdfTextLines(pdf);
    int at = FindLine(lines, expected[0]);
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    for (const QStringList& parts : expected.mid(1)) {
      const int next = FindLine(lines, parts, at + 1);
      ASSERT_GT(next, at) << parts.join(" | ").toStdString() << "\n"
                          << lines.join('\n').toStdString();
      for (int i = at + 1; i < next; ++i)
        EXPECT_TRUE(lines[i].trimmed().isEmpty()) << "unexpected: " << lines[i].toStdString();
      at = next;
    }
  }

  TFakeSession fake;
  std::unique_ptr<TK38R71400Form> form;
  int count_ = 0;
};

}  // namespace

TEST_F(K38r71400Report, EnglishLinesWithSerialExportedAndPrinted) {
  Configure("en_EN", "TT-4711", 1234);
  const TReportPage page = form->BuildReportPage();
  const QList<QStringList> expected{
      {"Point of measuring", "TT-4711"},
      {"Device:", form->titleLabel->text()},
      {"Firmware:", "Version 03.1.2"},
      {"Serial number:", "00001234"},
      {"Sensor", "Type K"},
      {"Compensation", "external"},
      {"Temperature range"},
      {"Begin of measuring range", "-50 °C"},
      {"End of measuring range", "150 °C"},
      {"Output", "4 ... 20 mA"},
      {"Characteristics", "falling"},
      {"On Error", "4 mA"},
  };
  const QString pdf = Export(page);
  ExpectLines(pdf, expected);
  ExpectLines(Print(page), expected);
  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Configuration Report - TT-4711");
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"DIP switches:"}), 0);
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"S1", "S2"}), 0);
}

TEST_F(K38r71400Report, GermanLinesLeaveTheSerialOutForSerialZero) {
  Configure("de_DE", " ", 0);
  const TReportPage page = form->BuildReportPage();
  EXPECT_EQ(page.Tag, "");
  const QString pdf = Export(page);
  ExpectLines(pdf, {{"Messstellennummer", QString(29, '_')},
                    {QString::fromUtf8("Gerät:"), form->titleLabel->text()},
                    {"Firmware:", "Version 03.1.2"},
                    {"Sensor", "Typ K"},
                    {"Kompensation", "extern"},
                    {"Temperatur-Messbereich"},
                    {"Messbereichsanfang", "-50 °C"},
                    {"Messbereichsende", "150 °C"},
                    {"Ausgang", "4 ... 20 mA"},
                    {"Kennlinie", "fallend"},
                    {"bei Fehler", "4 mA"}});
  EXPECT_LT(FindLine(PdfTextLines(pdf), {"Seriennummer"}), 0);
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"DIP-Schalter:"}), 0);
  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Konfigurations-Protokoll");
}

TEST_F(K38r71400Report, PicturesAreTheWindowsDrawings) {
  Configure("de_DE", "TT", 1);
  const TReportPage page = form->BuildReportPage();
  EXPECT_TRUE(page.ShowDip);
  for (const TReportPicture* p : {&page.DipS1, &page.DipS2, &page.Diagram, &page.Wiring})
    EXPECT_FALSE(p->IsEmpty());
}

// The exported page against a stored rendering (VESTRIN_UPDATE_REFERENCE=1
// renews it).
TEST_F(K38r71400Report, MatchesTheReferenceRendering) {
  Configure("de_DE", "TT-4711", 1234);
  TReportPage page = form->BuildReportPage();
  page.Date = QDate(2024, 5, 17);
  ExpectPageMatchesReference(Export(page), dir_.path(),
                             QString(VESTRIN_REPORT_REFERENCE_DIR) + "/k38r71400_page.png");
}
