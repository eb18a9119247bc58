// The exported page, rendered by poppler at 50 dpi in grey, against a stored
// reference. A deliberate layout change updates the reference:
//   VESTRIN_UPDATE_REFERENCE=1 ctest -R ReportImage
// then check the new tests/report/reference/*.png by eye before committing it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "ProgramState.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {
// Anti-aliased edges may differ a little between poppler and FreeType
// versions. A row moved by one line changes about 700 pixels of the page
// (414 x 585), one value "4 mA" -> "22 mA" about 70; both must fail.
constexpr int kPixelTolerance = 48;            // grey levels
constexpr double kMaxDifferentShare = 0.0002;  // of all pixels, about 48

QImage Render(const QString& pdf, const QString& base) {
  RunTool("pdftoppm", {"-r", "50", "-gray", "-png", "-singlefile", pdf, base});
  return QImage(base + ".png").convertToFormat(QImage::Format_Grayscale8);
}
}  // namespace

TEST(ReportImage, MatchesTheReferenceRendering) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TReportPage page = ConfiguredKr71300Page();
  page.CompanyLine = ReportCompanyLine("Muster GmbH", "Hauptstr. 1|12345 Musterstadt");
  const QString pdf = dir.filePath("page.pdf");
  QString error;
  const bool written = WriteReportPdf(page, pdf, &error);
  ASSERT_TRUE(written) << error.toStdString();

  const QImage actual = Render(pdf, dir.filePath("actual"));
  ASSERT_FALSE(actual.isNull());
  const QString reference = QString(VESTRIN_REPORT_REFERENCE_DIR) + "/kr71300_page.png";
  if (qEnvironmentVariableIntValue("VESTRIN_UPDATE_REFERENCE") == 1) {
    QDir().mkpath(VESTRIN_REPORT_REFERENCE_DIR);
    ASSERT_TRUE(actual.save(reference, "PNG", 9));
    GTEST_SKIP() << "reference updated: " << reference.toStdString();
  }
  const QImage expected = QImage(reference).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(expected.isNull()) << "missing " << reference.toStdString()
                                  << " (create it with VESTRIN_UPDATE_REFERENCE=1)";
  ASSERT_EQ(actual.size(), expected.size());

  QImage diff(actual.size(), QImage::Format_Grayscale8);
  diff.fill(255);
  qint64 different = 0;
  for (int y = 0; y < actual.height(); ++y) {
    const uchar* a = actual.constScanLine(y);
    const uchar* e = expected.constScanLine(y);
    for (int x = 0; x < actual.width(); ++x) {
      if (std::abs(int(a[x]) - int(e[x])) > kPixelTolerance) {
        ++different;
        diff.scanLine(y)[x] = 0;
      }
    }
  }
  const double share = double(different) / (actual.width() * actual.height());
  if (share > kMaxDifferentShare) {
    // Keep both pictures for a look at what moved.
    const QString keep = QDir::currentPath() + "/report_image_";
    actual.save(keep + "actual.png");
    diff.save(keep + "diff.png");
    ADD_FAILURE() << different << " pixels differ (" << share * 100 << " %); see "
                  << keep.toStdString() << "actual.png and diff.png";
  }
}
