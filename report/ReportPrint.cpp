// "Drucken ...": the report drawn straight onto the printer, positioned in
// millimetres so that the page comes out the same on every printer.
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "Messages.h"
#include "PDFExportForm.h"
#include "ProgramState.h"
#include "Report.h"
#include "ReportFont.h"
#include "ReportLayout.h"
#include "ReportPictures.h"

namespace {
PrintDialogHook& Hook() {
  static PrintDialogHook hook;
  return hook;
}

// Millimetres to printer pixels with the printer's own resolution, in whole
// pixels, and the painter origin moved back to the paper's edge: the printer
// paints relative to its printable area.
class TPaperGeometry {
 public:
  explicit TPaperGeometry(QPrinter& printer)
      : dpiX_(printer.logicalDpiX()), dpiY_(printer.logicalDpiY()) {
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    marginX_ = qRound(page.left() - paper.left());
    marginY_ = qRound(page.top() - paper.top());
  }
  int X(int mm) const { return mm * dpiX_ * 10 / 254; }
  int Y(int mm) const { return mm * dpiY_ * 10 / 254; }
  int X0() const { return X(35) - marginX_; }
  int Y0() const { return Y(15) - marginY_; }

 private:
  int dpiX_, dpiY_;
  int marginX_ = 0, marginY_ = 0;
};

// Writes text with its top at y, as the page positions are given.
void TextAt(QPainter& p, int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  p.drawText(QPoint(x, y + QFontMetrics(p.font(), p.device()).ascent()), text);
}

// Sets the font and returns the line height: 1.2 times the height of a line.
int UseFont(QPainter& p, double pointSize, bool bold = false) {
  p.setFont(ReportFont(pointSize, bold));
  return qRound(1.2 * QFontMetrics(p.font(), p.device()).height());
}

QRectF Box(int left, int top, int right, int bottom) {
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void DrawLine(QPainter& p, const TPaperGeometry& g, int x, int y, int length) {
  QPen pen(Qt::black);
  pen.setWidth(std::max(1, g.X(1) / 4));  // a quarter millimetre on any printer
  p.setPen(pen);
  p.drawLine(x, y, x + length, y);
  p.setPen(Qt::black);
}

void PrintFirstPage(QPainter& p, const TPaperGeometry& g, const TReportPage& page) {
  const int x0 = g.X0(), y0 = g.Y0(), x1 = x0 + g.X(60);

  // Logo 50 mm wide, its height in whole millimetres from the picture's shape.
  const TReportPicture logo = page.Logo.IsEmpty() ? BitmapPicture("IDB_OTHER") : page.Logo;
  const QSizeF natural = logo.NaturalSize();
  if (!natural.isEmpty()) {
    const int heightMm = int(std::lround(50.0 * natural.height() / natural.width()));
    DrawReportPicture(p, logo, Box(x0, y0, x0 + g.X(50), y0 + g.Y(heightMm)), false);
  }

  UseFont(p, 14, true);
  TextAt(p, x1, y0 + g.Y(26), page.Title);
  if (!page.Notice.isEmpty()) {
    UseFont(p, 11, true);
    TextAt(p, x1, y0 + g.Y(35), page.Notice);
  }
  int h = UseFont(p, 11);

  // The rows; spacers only move the pen (some are left out on paper). They
  // end above the note, else above the DIP banks, else above the pictures.
  const int x2 = x1 + g.X(44);
  const int y = y0 + g.Y(45);
  const int limit = y0 + g.Y(!page.Note.isEmpty() ? 129 : page.ShowDip ? 135 : 160);
  std::vector<double> advances;
  for (const TReportRow& row : page.Rows) advances.push_back(row.PrintAdvance);
  const TRowLayout layout = LayoutReportRows(page.Rows, advances, h, limit - y);
  if (layout.Scale < 1.0) UseFont(p, 11 * layout.Scale);
  for (size_t i = 0; i < page.Rows.size(); ++i) {
    const TReportRow& row = page.Rows[i];
    if (row.IsBlank()) continue;
    const int yi = y + qRound(layout.Tops[i]);
    TextAt(p, x0, yi, row.Label);
    TextAt(p, x1, yi, row.Value);
    if (page.ShowThirdColumn) TextAt(p, x2, yi, row.Third);
  }
  h = UseFont(p, 11);

  TextAt(p, x1, y0 + g.Y(129), page.Note);
  if (page.ShowDip) {
    TextAt(p, x0, y0 + g.Y(138), page.DipCaption);
    DrawReportPicture(p, page.DipS1, Box(x1, y0 + g.Y(135), x1 + g.X(39), y0 + g.Y(148)), false);
    DrawReportPicture(p, page.DipS2, Box(x1 + g.X(42), y0 + g.Y(135), x1 + g.X(81), y0 + g.Y(148)),
                      false);
    TextAt(p, x1, y0 + g.Y(149), "S1" + QString(34, ' ') + "S2");
    // The banks in words, above the diagram and no wider than the page.
    UseFont(p, 9);
    const int wordsWidth = g.X(95);
    const int shown = QFontMetrics(p.font(), p.device()).horizontalAdvance(page.DipInWords);
    if (shown > wordsWidth) UseFont(p, 9.0 * wordsWidth / shown);
    TextAt(p, x1, y0 + g.Y(154), page.DipInWords);
    h = UseFont(p, 11);
  }
  DrawReportPicture(p, page.Wiring, Box(x0, y0 + g.Y(160), x0 + g.X(50), y0 + g.Y(196)), false);
  DrawReportPicture(p, page.Diagram, Box(x1, y0 + g.Y(160), x1 + g.X(65), y0 + g.Y(207)), false);

  const QDate date = page.Date.isValid() ? page.Date : QDate::currentDate();
  const int xd = x0 + g.X(45);
  TextAt(p, xd, y0 + g.Y(220), ReportDateText(date));
  const int ys = y0 + g.Y(220) + h;
  h = UseFont(p, 9);
  TextAt(p, xd, ys, page.DateSignature);
  DrawLine(p, g, xd, ys, g.X(100));

  const QString& company = page.CompanyLine;
  if (!company.isEmpty()) {
    const int yf = y0 + g.Y(254);
    DrawLine(p, g, x0 - g.X(14), yf, g.X(175));
    TextAt(p, x0 - g.X(14), yf + g.Y(1), company);
  }
}

void PrintExtraPage(QPainter& p, const TPaperGeometry& g, const TReportExtraPage& extra) {
  const int x0 = g.X0(), y0 = g.Y0();
  UseFont(p, 13, true);
  TextAt(p, x0 + g.X(45), y0 + g.Y(26), extra.Title);
  const int h = UseFont(p, 11);
  int y = y0 + g.Y(45);
  for (const TReportRow& row : extra.Rows) {
    TextAt(p, x0, y, row.Label);
    TextAt(p, x0 + g.X(45), y, row.Value);
    TextAt(p, x0 + g.X(90), y, row.Third);
    y += qRound(row.PrintAdvance * h);
  }
}
}  // namespace

void SetPrintDialogHook(PrintDialogHook hook) { Hook() = std::move(hook); }

bool PaintReportOnPrinter(QPrinter& printer, const TReportPage& page) {
  printer.setDocName(kProgramTitle);
  QPainter p;
  if (!p.begin(&printer)) return false;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBackground(Qt::white);
  p.setPen(Qt::black);
  const TPaperGeometry g(printer);
  PrintFirstPage(p, g, page);
  for (const TReportExtraPage& extra : page.ExtraPages) {
    if (!printer.newPage()) break;
    PrintExtraPage(p, g, extra);
  }
  return p.end();
}

void PrintReport(QWidget* parent, const TReportPage& page) {
  QPrinter printer(QPrinter::HighResolution);
  if (Hook()) {
    if (!Hook()(printer)) return;
  } else {
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (!PaintReportOnPrinter(printer, page)) {
    const QString target = printer.outputFileName().isEmpty()
                               ? printer.printerName()
                               : QDir::toNativeSeparators(printer.outputFileName());
    const QString text =
        page.WriteError.isEmpty() ? QString("Fehler beim Schreiben der Datei!") : page.WriteError;
    ShowMessage(parent, text + "\n" + target, QMessageBox::Warning);
  }
}
