#pragma once
// The report page: an A4 page of 596 x 842 points whose items (logo, title,
// text columns, DIP banks, pictures, date, signature and footer) sit at fixed
// positions on one panel. Both the PDF export and the printed page take their
// texts from here; the PDF draws the items at these positions, the printer at
// its own millimetre positions (ReportPrint.cpp).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ReportPage.h"

class QPainter;

enum class TReportItemKind { Image, Label, Text, Line };

struct TReportItem {
  QString Name;  // component name, e.g. "PRText1"
  TReportItemKind Kind = TReportItemKind::Label;
  QRectF Box;  // points, relative to the panel
  double FontSize = 12.0;
  bool Bold = false;
  double Leading = 14.0;      // Text items: distance of the lines
  bool Proportional = false;  // Image items
  // Label items: a text wider than the box is set smaller rather than run
  // into what lies beside it.
  bool FitWidth = false;
  bool Visible = true;
  QString Text;       // Label items
  QStringList Lines;  // Text items
  // Text items: the top of each line from the box's top (points); empty:
  // one line every Leading.
  std::vector<double> LineTops;
  TReportPicture Picture;
};

// Created once at start (see app/main/main.cpp) and kept until the end.
class TPDFExportForm : public QWidget {
  Q_OBJECT
 public:
  explicit TPDFExportForm(QWidget* parent = nullptr);
  ~TPDFExportForm() override;

  static constexpr QSizeF kPageSize{596.0, 842.0};  // points
  static constexpr double kMargin = 32.0;
  static constexpr QPointF kPanelOrigin{52.0, 36.0};
  static constexpr QSizeF kPanelSize{522.0, 768.0};

  // Fills the items for the first page of `page`. `companyLine` empty hides
  // the footer; `date` must be valid.
  void Prepare(const TReportPage& page, const QString& companyLine, const QDate& date);
  // Turns the page into a further page: only the title and the three columns.
  void PrepareExtraPage(const TReportExtraPage& extra);

  // Draws the visible items; `unitsPerPoint` converts points into the
  // painter's coordinates (1200 / 72 for a 1200 dpi PDF writer).
  void Render(QPainter& painter, double unitsPerPoint) const;

  TReportItem* Item(const QString& name);
  const TReportItem* Item(const QString& name) const;
  const std::vector<TReportItem>& Items() const { return items_; }

 private:
  void SetRowColumns(const std::vector<TReportRow>& rows);
  // Fits the first page's rows above what follows them (ReportLayout.h).
  void FitRowColumns(const TReportPage& page);

  std::vector<TReportItem> items_;
};

// The report's date text: day, month and year as "dd.mm.yyyy".
QString ReportDateText(const QDate& date);
// The label under the DIP banks: " S1", 33 blanks, "S2".
QString ReportDipBankLine();
