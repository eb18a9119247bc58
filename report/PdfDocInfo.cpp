#include "PdfDocInfo.h"

#include <QRegularExpression>

namespace {
struct TTrailer {
  QByteArray Size, Root, Info, Id;
  qint64 StartXref = -1;
};

QByteArray Capture(const QByteArray& text, const char* pattern) {
  const QRegularExpressionMatch m = QRegularExpression(pattern).match(QString::fromLatin1(text));
  return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

bool ParseTrailer(const QByteArray& pdf, TTrailer& t) {
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  const qsizetype trailer = pdf.lastIndexOf("trailer");
  if (startxref < 0 || trailer < 0 || trailer > startxref) return false;
  const QByteArray dict = pdf.mid(trailer, startxref - trailer);
  t.Size = Capture(dict, R"(/Size\s+(\d+))");
  t.Root = Capture(dict, R"(/Root\s+(\d+\s+\d+\s+R))");
  t.Info = Capture(dict, R"(/Info\s+(\d+)\s+\d+\s+R)");
  t.Id = Capture(dict, R"((/ID\s*\[[^\]]*\]))");
  bool ok = false;
  t.StartXref = Capture(pdf.mid(startxref), R"(startxref\s+(\d+))").toLongLong(&ok);
  return ok && !t.Size.isEmpty() && !t.Root.isEmpty();
}

// The creation date Qt wrote into its own information object, if it is a
// plain date literal; an update must not change when the file was made.
QByteArray OriginalCreationDate(const QByteArray& pdf) {
  const QByteArray date = Capture(pdf.left(4096), R"(/CreationDate\s*\((D:[0-9Z+\-']+)\))");
  return date;
}
}  // namespace

QByteArray PdfTextString(const QString& text) {
  QByteArray bytes("\xFE\xFF", 2);
  for (const QChar c : text) {
    bytes.append(char(c.unicode() >> 8));
    bytes.append(char(c.unicode() & 0xFF));
  }
  return "<" + bytes.toHex().toUpper() + ">";
}

bool AppendPdfDocInfo(QByteArray& pdf, const TPdfDocInfo& info) {
  TTrailer t;
  if (!ParseTrailer(pdf, t)) return false;

  // Reuse the number of the existing information object so that the old one
  // is superseded; a file without one gets a new object at the end.
  bool ok = false;
  const qint64 size = t.Size.toLongLong(&ok);
  if (!ok || size <= 0) return false;
  const qint64 object = t.Info.isEmpty() ? size : t.Info.toLongLong();
  const qint64 newSize = t.Info.isEmpty() ? size + 1 : size;

  QByteArray date = info.CreationDate;
  if (date.isEmpty()) date = OriginalCreationDate(pdf);

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out.append('\n');
  const qint64 offset = out.size();
  out += QByteArray::number(object) + " 0 obj\n<<\n";
  out += "/Title " + PdfTextString(info.Title) + "\n";
  out += "/Author " + PdfTextString(info.Author) + "\n";
  out += "/Subject " + PdfTextString(info.Subject) + "\n";
  out += "/Creator " + PdfTextString(info.Creator) + "\n";
  if (!info.Producer.isEmpty()) out += "/Producer " + PdfTextString(info.Producer) + "\n";
  if (!date.isEmpty()) out += "/CreationDate (" + date + ")\n";
  out += ">>\nendobj\n";

  const qint64 xref = out.size();
  out += "xref\n" + QByteArray::number(object) + " 1\n";
  // Cross-reference entries are exactly 20 bytes: offset, generation, type, EOL.
  out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<<\n/Size " + QByteArray::number(newSize) + "\n/Root " + t.Root + "\n/Info " +
         QByteArray::number(object) + " 0 R\n/Prev " + QByteArray::number(t.StartXref) + "\n";
  if (!t.Id.isEmpty()) out += t.Id + "\n";
  out += ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  pdf = out;
  return true;
}
