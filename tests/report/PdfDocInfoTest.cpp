// The document information update on files Qt wrote: readers must see all
// four fields, and the file must stay clean for them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "PdfDocInfo.h"
#include "ReportTestSupport.h"

namespace {
// Paints `pages` pages into memory. QPdfWriter starts on its first page, so newPage() is called
// only between pages: two pages take one call.
QByteArray SmallPdf(int pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  // A title already in the file, so the Title check shows that the appended one wins.
  writer.setTitle("old title");
  QPainter p(&writer);
  for (int i = 0; i < pages; ++i) {
    if (i > 0) writer.newPage();
    p.drawText(QPointF(500, 500), QString("page %1").arg(i + 1));
  }
  // Ending the painter makes Qt write the cross references and the trailer; the buffer taken
  // earlier would hold an unfinished PDF.
  p.end();
  return buffer.data();
}

QString Save(const QTemporaryDir& dir, const QByteArray& pdf) {
  const QString path = dir.filePath("doc.pdf");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(pdf);
  // Leaving the function destroys `file`, which flushes and closes it before a tool opens the
  // path.
  return path;
}

// pdfinfo complains on stderr about broken cross references or trailers.
QString PdfInfoComplaints(const QString& path) {
  QProcess process;
  process.start("pdfinfo", {path});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardError());
}
}  // namespace

TEST(PdfDocInfo, ReadersSeeAllFourFieldsWhateverTheyContain) {
  // Brackets, backslashes, ">>" and non-Latin text must not end or break the
  // strings of the dictionary.
  const TPdfDocInfo info{"Konfigurations-Protokoll - A)(B\\>>C",
                         "VESTRIN",
                         "KR71300 - Gerät °F € 日本",
                         "VESTRIN Version 3.0.4",
                         "Qt",
                         {}};
  for (int pages : {1, 2}) {
    QByteArray pdf = SmallPdf(pages);
    ASSERT_TRUE(AppendPdfDocInfo(pdf, info));
    QTemporaryDir dir;
    const QString path = Save(dir, pdf);
    EXPECT_EQ(PdfInfoField(path, "Title"), info.Title);
    EXPECT_EQ(PdfInfoField(path, "Author"), info.Author);
    EXPECT_EQ(PdfInfoField(path, "Subject"), info.Subject);
    EXPECT_EQ(PdfInfoField(path, "Creator"), info.Creator);
    // The last member of `info` is empty, so the date written by Qt has to survive the update.
    EXPECT_FALSE(PdfInfoField(path, "CreationDate").isEmpty()) << "Qt's date is kept";
    EXPECT_EQ(PdfInfoField(path, "Pages"), QString::number(pages));
    EXPECT_EQ(PdfInfoComplaints(path), QString());
    // Looks for the text of the last page, "page 2" in the second round, to show that the pages
    // can still be reached.
    EXPECT_TRUE(PdfTextLines(path).join('\n').contains(QString("page %1").arg(pages)));
  }
}

TEST(PdfDocInfo, LeavesAnythingButAPdfAlone) {
  // The third sample has the header and the startxref keyword, but no offset after it.
  for (QByteArray data : {QByteArray(), QByteArray("hello"), QByteArray("%PDF-1.4\nstartxref\n")}) {
    const QByteArray before = data;
    EXPECT_FALSE(AppendPdfDocInfo(data, {"t", "a", "s", "c", "p", {}}));
    EXPECT_EQ(data, before);
  }
}

TEST(PdfDocInfo, TextStringsAreHexUtf16WithByteOrderMark) {
  EXPECT_EQ(PdfTextString("A"), QByteArray("<FEFF0041>"));
  // Four hex digits per UTF-16 unit follow the mark FEFF: the degree sign is 00B0, the bracket
  // 0029. As hex, the bracket needs no escaping.
  EXPECT_EQ(PdfTextString(QString::fromUtf8("°)")), QByteArray("<FEFF00B00029>"));
  EXPECT_EQ(PdfTextString(""), QByteArray("<FEFF>"));
}
