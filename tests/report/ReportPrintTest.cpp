// "Drucken ...": the printer path, printed into a PDF file and read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "Messages.h"
#include "ProgramState.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {
// An inch has 72 points and 25.4 mm, so 35 mm are about 99.2 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

class ReportPrint : public ReportFileTest {
 protected:
  // Prints through the printer path into a PDF, with the given unprintable
  // margin (mm) on every side.
  QString Print(const TReportPage& page, double marginMm = 0, const QString& name = "print.pdf") {
    const QString path = dir_.filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    // Output format and file name have to be set before painting starts; QPrinter refuses to
    // change them while it is active.
    PointAt(printer, path, marginMm);
    EXPECT_TRUE(PaintReportOnPrinter(printer, page));
    return path;
  }
  // Static and separate from Print(), so the print dialog hooks can prepare the printer they are
  // handed in the same way.
  static void PointAt(QPrinter& printer, const QString& path, double marginMm = 0) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm),
                           QPageLayout::Millimeter);
  }
};
}  // namespace

TEST_F(ReportPrint, PrintsTheSameLinesAsTheExport) {
  const TReportPage page = ConfiguredKr71300Page();
  const QStringList lines = PdfTextLines(Print(page));
  int at = FindLine(lines, {"Konfigurations-Protokoll"});
  ASSERT_GE(at, 0) << lines.join('\n').toStdString();
  // The same walk as for the export: each row is searched below the one before, so the order
  // counts as well as the text.
  for (const TReportRow& row : page.Rows) {
    if (row.IsBlank()) continue;
    QStringList parts{row.Label};
    if (!row.Value.isEmpty()) parts << row.Value;
    const int next = FindLine(lines, parts, at + 1);
    ASSERT_GT(next, at) << row.Label.toStdString() << "\n" << lines.join('\n').toStdString();
    at = next;
  }
  EXPECT_GT(FindLine(lines, {"DIP-Schalter:"}, at), at);
  EXPECT_GE(FindLine(lines, {"S1", "S2"}), 0);
  const int date = FindLine(lines, {"07.03.2024"});
  EXPECT_GT(date, at);
  EXPECT_GT(FindLine(lines, {"Datum", "Unterschrift"}), date);
}

// On paper the rows advance by one line height h, with extra lines where the
// spacers are, except between the compensation and the range heading.
TEST_F(ReportPrint, RowSpacingOnPaper) {
  for (bool serial : {true, false}) {
    TReportPage page = ConfiguredKr71300Page();
    // Index 4 is the row "Seriennummer:". Without it "Firmware:" is the last row before the
    // spacer, and the distance to "Sensor" is measured from there.
    if (!serial) page.Rows.erase(page.Rows.begin() + 4);
    const auto words = PdfWords(Print(page));
    auto top = [&](const char* w) {
      const double y = WordTop(words, QString::fromUtf8(w));
      // WordTop() gives -1 for a missing word. The check names that word, which the distances
      // computed from it would not.
      EXPECT_GE(y, 0) << w;
      return y;
    };
    // The line height is taken from two neighbouring rows. The bounds come first, since with h
    // near zero a page with all rows on one spot would satisfy the distances below.
    const double h = top("Firmware:") - top("Gerät:");
    ASSERT_GT(h, 10.0);
    ASSERT_LT(h, 20.0);
    // One blank row lies between the two, so they are two line heights apart.
    EXPECT_NEAR(top("Gerät:") - top("Messstellennummer"), 2 * h, 0.5);
    EXPECT_NEAR(top("Sensor") - top(serial ? "Seriennummer:" : "Firmware:"), 2 * h, 0.5);
    EXPECT_NEAR(top("Kompensation") - top("Sensor"), h, 0.5);
    // The row between these two has 0.0 as its fourth member and takes no height, so the distance
    // is h and not 2 * h.
    EXPECT_NEAR(top("Messbereich") - top("Kompensation"), h, 0.5);
    EXPECT_NEAR(top("Ausgang") - top("Messbereichsende"), 2 * h, 0.5);
    // The word list splits "bei Fehler" in two, so the row is found by its first word.
    EXPECT_NEAR(top("bei") - top("Kennlinie"), h, 0.5);
  }
}

// Positions are millimetres from the paper's edge, whatever part of the
// paper the printer cannot reach.
TEST_F(ReportPrint, PositionsAreMeasuredFromThePaperEdge) {
  // 6.35 mm are 18 points and 12.7 mm are 36. Painting relative to the printable area would shift
  // every position by that much, far beyond the tolerance of 0.5.
  for (double margin : {0.0, 6.35, 12.7}) {
    const auto words = PdfWords(Print(ConfiguredKr71300Page(), margin));
    auto left = [&](const QString& text) {
      for (const TPdfWord& w : words)
        if (w.Text == text) return w.X;
      // A missing word fails the test here, and -1 then also fails the comparison, as all expected
      // positions are positive.
      ADD_FAILURE() << text.toStdString();
      return -1.0;
    };
    EXPECT_NEAR(left("Messstellennummer"), 35 * kPointsPerMm, 0.5) << margin;
    EXPECT_NEAR(left("TT-4711"), 95 * kPointsPerMm, 0.5) << margin;
    EXPECT_NEAR(left("Konfigurations-Protokoll"), 95 * kPointsPerMm, 0.5) << margin;
    EXPECT_NEAR(left("07.03.2024"), 80 * kPointsPerMm, 0.5) << margin;
    // 15 + 45 = 60 mm from the top edge, about 170.1 points.
    EXPECT_NEAR(WordTop(words, "Messstellennummer"), (15 + 45) * kPointsPerMm, 0.5) << margin;
  }
}

TEST_F(ReportPrint, FooterOnlyWithACompany) {
  // Separate file names keep the second print from replacing the first.
  const QStringList without = PdfTextLines(Print(ConfiguredKr71300Page(), 0, "without.pdf"));
  EXPECT_LT(FindLine(without, {"Muster"}), 0);
  TReportPage page = ConfiguredKr71300Page();
  page.CompanyLine = ReportCompanyLine("Muster GmbH", "Hauptstr. 1|12345 Musterstadt");
  const QStringList with = PdfTextLines(Print(page, 0, "with.pdf"));
  EXPECT_GE(FindLine(with, {"Muster GmbH, Hauptstr. 1, 12345 Musterstadt"}), 0);
}

TEST_F(ReportPrint, MenuCommandPrintsOnlyWhenConfirmed) {
  QStringList messages;
  SetMessageHook([&](const QString& text, QMessageBox::Icon) { messages << text; });
  const QString path = dir_.filePath("printed.pdf");
  bool confirm = false;
  // The hook points the printer at the file even when it then refuses. That no file exists after
  // the first call shows that nothing was painted.
  SetPrintDialogHook([&](QPrinter& printer) {
    PointAt(printer, path);
    return confirm;
  });
  PrintReport(nullptr, ConfiguredKr71300Page());
  EXPECT_FALSE(QFileInfo::exists(path));

  confirm = true;
  PrintReport(nullptr, ConfiguredKr71300Page());
  EXPECT_GE(FindLine(PdfTextLines(path), {"Messbereichsende", "302 °F"}), 0);
  EXPECT_TRUE(messages.isEmpty());

  // Confirmed this time, but into a folder that does not exist, so the failure has to come from
  // printing itself and reach the user as one message.
  SetPrintDialogHook([&](QPrinter& printer) {
    PointAt(printer, dir_.filePath("gone/printed.pdf"));
    return true;
  });
  PrintReport(nullptr, ConfiguredKr71300Page());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Fehler beim Schreiben der Datei!"));
}

// A model with a second page (the user characteristic) gets it in both paths,
// with three columns.
TEST_F(ReportPrint, ExtraPagesInBothPaths) {
  TReportPage page = ConfiguredKr71300Page();
  TReportExtraPage extra;
  extra.Title = "Eingebbare Kennlinie";
  // Three texts fill the three columns. The value rows have an empty first text, so the search
  // below looks for two parts in them.
  extra.Rows = {{"Messstellennummer", "TT-4711"},
                {"Datum", "07.03.2024"},
                {},
                {"Kennlinie", "Eingangswert [Ohm]", "Temperatur"},
                {"", "18.5", "-200"},
                {"", "390.5", "850"}};
  page.ExtraPages = {extra};
  const QString exported = dir_.filePath("export.pdf");
  QString error;
  ASSERT_TRUE(WriteReportPdf(page, exported, &error)) << error.toStdString();
  for (const QString& pdf : {exported, Print(page)}) {
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "2");
    // Only the second page is read, since the tag and the date stand on the first page too and
    // could be matched there.
    const QStringList lines =
        RunTool("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"}).split('\n');
    int at = FindLine(lines, {"Eingebbare Kennlinie"});
    ASSERT_GE(at, 0) << pdf.toStdString();
    for (const QStringList& parts : {QStringList{"Datum", "07.03.2024"},
                                     QStringList{"Kennlinie", "Eingangswert [Ohm]", "Temperatur"},
                                     QStringList{"18.5", "-200"}, QStringList{"390.5", "850"}}) {
      const int next = FindLine(lines, parts, at + 1);
      EXPECT_GT(next, at) << parts.join(' ').toStdString() << "\n"
                          << lines.join('\n').toStdString();
      // A miss gives -1. Keeping the larger index lets the remaining rows be searched from the
      // last hit, so one missing row does not upset the order check of the others.
      at = std::max(at, next);
    }
    EXPECT_LT(FindLine(lines, {"DIP-Schalter:"}), 0);
  }
}
