// The report of a configured KR713x0 window: its sixteen lines, document
// information and pictures, exported and printed, read back with poppler.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>

#include "DeviceRecord.h"
#include "FakeSession.h"
#include "Kr713x0Form.h"
#include "FrameStrings.h"
#include "Kr713x0Strings.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {
struct TConfig {
  QString Language = "en_EN";
  int TempUnit = 1;
  QString Tag = "TT-4711";
  uint32_t SerialNo = 1234;
  uint16_t Firmware = 0x0312;
};

class Kr713x0Report : public ReportFileTest {
 protected:
  void TearDown() override {
    ReportFileTest::TearDown();
    State().TempUnit = 0;
    State().Language = "de_DE";
    State().OemCompany.clear();
    State().OemAddress.clear();
    for (ResourceUnit* u : {&Kr713x0Strings(), &FrameStrings()}) u->Translate("de_DE");
  }

  // A window showing a record as read from a device: Pt 100 (or type K),
  // 3-wire (or "aus"), -50 ... 150 °C, 4 ... 20 mA, falling, error low.
  // The window alone, on the program-wide state and record.
  TDeviceSession session{State(), DeviceRecord()};
  TFakeServices services;

  template <class Form>
  std::unique_ptr<Form> Configured(ResourceUnit& strings, const TConfig& c) {
    State().Language = c.Language;
    State().TempUnit = c.TempUnit;
    strings.Translate(c.Language);
    FrameStrings().Translate(c.Language);
    auto form = std::make_unique<Form>(session, services);
    form->onStartupTick();  // the start-up tick fills the lists
    TDeviceRecord& r = DeviceRecord();
    SetFixedText(r.Messstelle, c.Tag);
    r.SerialNo = c.SerialNo;
    r.Firmware = c.Firmware;
    r.Mode = 1;
    r.Pc.SensorCode = std::is_same_v<Form, TKR71900Form> ? 4 : 0;
    r.Pc.Connection = std::is_same_v<Form, TKR71900Form> ? 2 : 1;
    r.Pc.StartTemp = -50;
    r.Pc.EndTemp = 150;
    r.Pc.Ausgang = 1;
    r.Pc.Kennlinie = 1;
    r.Pc.Fehler = 1;
    form->ShowRecord();
    return form;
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
  // Every expected line (label, value) in this order, nothing between them
  // but the spacers.
  static void ExpectLines(const QString& pdf, const QList<QStringList>& expected) {
    const QStringList lines = PdfTextLines(pdf);
    int at = FindLine(lines, {expected[0][0]});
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
  int count_ = 0;
};
}  // namespace

TEST_F(Kr713x0Report, ConfiguredKr71300InFahrenheitExportedAndPrinted) {
  auto form = Configured<TKR71300Form>(Kr713x0Strings(), {});
  const TReportPage page = form->BuildReportPage();
  const QList<QStringList> expected{
      {"Point of measuring", "TT-4711"},
      {"Device:", form->titleLabel->text()},
      {"Firmware:", "Version 03.1.2"},
      {"Serial number:", "00001234"},
      {"Sensor", "Pt 100 (Tc 3850)"},
      {"Compensation", "3-wire"},
      {"Measurement range"},
      {"Begin of measuring range", "-58 °F"},
      {"End of measuring range", "302 °F"},
      {"Output", "4 ... 20 mA"},
      {"Characteristics", "falling"},
      {"On Error", "4 mA"},
  };
  const QString pdf = Export(page);
  ExpectLines(pdf, expected);
  ExpectLines(Print(page), expected);

  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Configuration Report - TT-4711");
  EXPECT_EQ(PdfInfoField(pdf, "Author"), "VESTRIN");
  EXPECT_EQ(PdfInfoField(pdf, "Subject"), form->windowTitle());
  EXPECT_FALSE(form->windowTitle().isEmpty());
  EXPECT_EQ(PdfInfoField(pdf, "Creator"), "VESTRIN Version 3.0.4");
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"Date", "Signature"}), 0);
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"DIP switches:"}), 0);
}

// Diagram, DIP banks and wiring picture go into the PDF as drawings: no
// screen copy, so they stay sharp at any zoom.
TEST_F(Kr713x0Report, PicturesAreDrawnNotCopied) {
  auto form = Configured<TKR71300Form>(Kr713x0Strings(), {});
  const TReportPage page = form->BuildReportPage();
  for (const TReportPicture* p : {&page.DipS1, &page.DipS2, &page.Diagram, &page.Wiring})
    EXPECT_TRUE(p->Paint) << "a picture without a drawing";
  const QStringList images =
      RunTool("pdfimages", {"-list", Export(page)}).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(images.size(), 2) << "header lines only:\n" << images.join('\n').toStdString();
}

TEST_F(Kr713x0Report, DeviceInformationLinesFollowTheRecord) {
  TConfig fromFile;  // a file opened without a device read
  fromFile.Language = "de_DE";
  fromFile.TempUnit = 0;
  fromFile.Tag = " ";
  fromFile.SerialNo = 0;
  fromFile.Firmware = 0;
  auto form = Configured<TKR71300Form>(Kr713x0Strings(), fromFile);
  EXPECT_EQ(form->BuildReportPage().CompanyLine, "") << "no company: no footer";
  // The footer names the company of the program's settings.
  State().OemCompany = "Muster GmbH";
  State().OemAddress = "Hauptstr. 1||12345 Musterstadt";
  const TReportPage page = form->BuildReportPage();
  EXPECT_EQ(page.CompanyLine, "Muster GmbH, Hauptstr. 1, 12345 Musterstadt");
  EXPECT_EQ(page.Tag, "");
  const QString pdf = Export(page);
  ExpectLines(pdf, {{"Messstellennummer", QString(29, '_')},
                    {"Gerät:", form->titleLabel->text()},
                    {"Firmware:"},
                    {"Sensor", "Pt 100 (TK 3850)"},
                    {"Kompensation", "3-Leiter"},
                    {"Messbereich"},
                    {"Messbereichsanfang", "-50 °C"},
                    {"Messbereichsende", "150 °C"}});
  EXPECT_LT(FindLine(PdfTextLines(pdf), {"Seriennummer"}), 0);
  EXPECT_LT(FindLine(PdfTextLines(pdf), {"Version"}), 0);
  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Konfigurations-Protokoll");
}

TEST_F(Kr713x0Report, Kr71900LabelsTheCompensationLikeTheFamily) {
  TConfig german;
  german.Language = "de_DE";
  german.TempUnit = 0;
  auto form = Configured<TKR71900Form>(Kr713x0Strings(), german);
  ExpectLines(Export(form->BuildReportPage()),
              {{"Sensor", "Thermoelement Typ K"}, {"Kompensation", "aus"}, {"Messbereich"}});
}

// Under the DIP banks the page says in words which switches are ON, as the
// banks' tooltips do, in the page's language, exported and printed: on S2 the
// range -50 ... 150 °C sets switches 3 and 4, 4 ... 20 mA 7 and falling 9.
TEST_F(Kr713x0Report, DipBanksInWordsUnderThePictures) {
  struct Case {
    const char* Language;
    const char* S2;
  };
  for (const Case& c : {Case{"de_DE", "S2: 3, 4, 7, 9 ON"}, Case{"en_EN", "S2: 3, 4, 7, 9 ON"},
                        Case{"fr_FR", "S2 : 3, 4, 7, 9 ON"}}) {
    SCOPED_TRACE(c.Language);
    TConfig config;
    config.Language = c.Language;
    auto form = Configured<TKR71300Form>(Kr713x0Strings(), config);
    DeviceRecord().Pc.Fehler = 0;  // upscale: no switch of its own
    form->ShowRecord();
    ASSERT_EQ(form->dipS2Picture->toolTip(), QString::fromUtf8(c.S2));
    const QString line = form->dipS1Picture->toolTip() + "; " + QString::fromUtf8(c.S2);
    const TReportPage page = form->BuildReportPage();
    EXPECT_EQ(page.DipInWords, line);
    for (const QString& pdf : {Export(page), Print(page)}) {
      const QStringList lines = PdfTextLines(pdf);
      const int words = FindLine(lines, {line});
      EXPECT_GE(words, 0) << lines.join('\n').toStdString();
      // Below the banks' " S1 ... S2" labels.
      EXPECT_GT(words, FindLine(lines, {"S1", "S2"}));
    }
  }
}
