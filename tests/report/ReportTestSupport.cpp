/*
 * Builds the fixed page that the report tests write or print, and reads the resulting PDF back
 * with the poppler tools. RunTool() starts the tools for the other helpers here, which turn the
 * output into text lines, a single field or word boxes; FindLine() and WordTop() then search those
 * in memory. ExpectPageMatchesReference() renders a page instead and compares it with a stored
 * picture. Failures are recorded in the running test and not thrown, so a caller may go on with an
 * empty result.
 */
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

TReportPage ConfiguredKr71300Page() {
  TReportPage page;
  page.Title = "Konfigurations-Protokoll";
  page.VersionText = "Version";
  page.DipCaption = "DIP-Schalter:";
  page.DateSignature = "Datum              Unterschrift";
  page.WriteError = "Fehler beim Schreiben der Datei!";
  page.Subject = "KR71300 - Pt-Temperatur-Messumformer KR 71300";
  page.Tag = "TT-4711";
  // The tag stands here as finished text besides page.Tag; a test that changes one must change the
  // other. Empty braces make a spacer row. The range limits are -50 and 150 °C: -50 * 1.8 + 32 =
  // -58 and 150 * 1.8 + 32 = 302.
  page.Rows = {
      {"Messstellennummer", "TT-4711"},
      {},
      {"Gerät:", "Pt-Temperatur-Messumformer KR 71300"},
      {"Firmware:", "Version 03.1.2"},
      {"Seriennummer:", "00001234"},
      {},
      {"Sensor", "Pt 100    (TK 3850)"},
      {"Kompensation", "3-Leiter"},
      {"", "", "", 0.0},
      {"Messbereich", ""},
      {"Messbereichsanfang", "-58 °F"},
      {"Messbereichsende", "302 °F"},
      {},
      {"Ausgang", "4 ... 20 mA"},
      {"Kennlinie", "fallend"},
      {"bei Fehler", "4 mA"},
  };
  // Fixed drawings stand in for the window's pictures, so the rendered page
  // depends on the report's layout only.
  auto frame = [](QColor fill) {
    // The colour is captured by value because the painter function is stored in the page and
    // outlives this call.
    return [fill](QPainter& p, const QRectF& r) {
      p.save();
      // Pen and inset scale with the picture. A rectangle 200 wide gets a pen of 2 and a side
      // inset of 4, so the frame's stroke stays inside the area.
      p.setPen(QPen(Qt::black, r.width() / 100));
      p.setBrush(fill);
      p.drawRect(r.adjusted(r.width() / 50, r.height() / 50, -r.width() / 50, -r.height() / 50));
      p.drawLine(r.topLeft(), r.bottomRight());
      p.restore();
    };
  };
  page.DipS1.Paint = frame(Qt::white);
  page.DipS1.Size = {116, 40};
  page.DipS2.Paint = frame(Qt::lightGray);
  page.DipS2.Size = {116, 40};
  page.Wiring.Paint = frame(Qt::white);
  page.Wiring.Size = {196, 141};
  page.Diagram.Paint = frame(QColor(232, 140, 41));
  page.Diagram.Size = {301, 173};
  page.Logo.Paint = frame(Qt::darkGray);
  page.Logo.Size = {200, 100};
  // A fixed date, so that "07.03.2024" and the rendered picture do not change from day to day.
  page.Date = QDate(2024, 3, 7);
  return page;
}

QString RunTool(const QString& program, const QStringList& args, bool* ok) {
  QProcess process;
  process.start(program, args);
  const bool finished = process.waitForFinished(60000);
  // A tool that cannot start or runs over a minute counts as not finished. The exit status is
  // tested before the exit code, which means nothing after a crash.
  const bool good =
      finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  // `ok` is an extra for the caller; a failure is recorded in the test either way.
  if (ok) *ok = good;
  EXPECT_TRUE(good) << program.toStdString()
                    << " failed: " << process.readAllStandardError().toStdString()
                    << " (poppler-utils must be installed)";
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfTextLines(const QString& pdf) {
  QStringList lines = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split('\n');
  for (QString& line : lines) {
    while (line.endsWith(' ')) line.chop(1);
  }
  return lines;
}

QString PdfInfoField(const QString& pdf, const QString& key) {
  const QStringList lines = RunTool("pdfinfo", {"-enc", "UTF-8", pdf}).split('\n');
  for (const QString& line : lines) {
    // The colon belongs to the match: "Page" does not find the line "Pages:". A missing key gives
    // an empty string, the same as a field without a value.
    if (!line.startsWith(key + ":")) continue;
    // pdfinfo pads the value on the left; its own trailing blanks belong to it.
    QString value = line.mid(key.size() + 1);
    while (value.startsWith(' ')) value.remove(0, 1);
    return value;
  }
  return {};
}

int FindLine(const QStringList& lines, const QStringList& parts, int from) {
  // pdftotext shows a run of blanks inside a text as one.
  for (int i = std::max(0, from); i < lines.size(); ++i) {
    const QString line = lines[i].simplified();
    // Each part is searched behind the end of the one before, so parts cannot overlap or swap
    // places. In "S1 S2" the first is found at 0, `pos` becomes 2, and the second is found at 3.
    qsizetype pos = 0;
    bool all = true;
    for (const QString& raw : parts) {
      // The parts are simplified like the line; otherwise "Pt 100    (TK 3850)" with its four
      // blanks could never match.
      const QString part = raw.simplified();
      pos = line.indexOf(part, pos);
      if (pos < 0) {
        all = false;
        break;
      }
      pos += part.size();
    }
    if (all) return i;
  }
  return -1;
}

QList<TPdfWord> PdfWords(const QString& pdf) {
  const QString html = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
  QList<TPdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // The order follows the members of TPdfWord, text before x and y, while the expression
    // captures the text last.
    words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return words;
}

double WordTop(const QList<TPdfWord>& words, const QString& text) {
  for (const TPdfWord& w : words)
    if (w.Text == text) return w.Y;
  return -1;
}

void ExpectPageMatchesReference(const QString& pdf, const QString& workDir,
                                const QString& reference, int page) {
  const QString base = QDir(workDir).filePath("actual");
  const QString number = QString::number(page);
  RunTool("pdftoppm",
          {"-r", "50", "-gray", "-png", "-f", number, "-l", number, "-singlefile", pdf, base});
  const QImage actual = QImage(base + ".png").convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(actual.isNull());
  // ASSERT and GTEST_SKIP return from this function only, so the calling test runs on after a
  // failure or an update.
  if (qEnvironmentVariableIntValue("VESTRIN_UPDATE_REFERENCE") == 1) {
    ASSERT_TRUE(actual.save(reference, "PNG", 9));
    GTEST_SKIP() << "reference updated: " << reference.toStdString();
  }
  const QImage expected = QImage(reference).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(expected.isNull()) << "missing " << reference.toStdString();
  // Must hold before the loop, which uses the size of `actual` to index both pictures.
  ASSERT_EQ(actual.size(), expected.size());
  // Anti-aliased edges may differ a little between poppler versions; a
  // moved row or a changed value changes far more than this.
  qint64 different = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (std::abs(int(actual.constScanLine(y)[x]) - int(expected.constScanLine(y)[x])) > 48)
        ++different;
  // The share allows about 48 pixels on an A4 page: 414 * 585 * 0.0002 = 48.4.
  EXPECT_LE(double(different) / (actual.width() * actual.height()), 0.0002)
      << different << " pixels differ";
}

