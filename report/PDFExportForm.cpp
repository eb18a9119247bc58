#include "PDFExportForm.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "ReportFont.h"
#include "ReportLayout.h"
#include "ReportPictures.h"

namespace {
using K = TReportItemKind;

// The item table of the page: kind, position and size on the panel (points),
// font size and style. Order is drawing order.
std::vector<TReportItem> DesignItems() {
  auto item = [](const char* name, K kind, QRectF box, double size = 12.0, bool bold = false) {
    TReportItem it;
    it.Name = name;
    it.Kind = kind;
    it.Box = box;
    it.FontSize = size;
    it.Bold = bold;
    return it;
  };
  std::vector<TReportItem> items{
      item("PRImage1", K::Image, {40, 16, 150, 112}),
      item("PRLabel4", K::Label, {212, 100, 262, 30}, 16, true),
      // Between the title and the columns: the settings are not the device's.
      item("PRLabelNotice", K::Label, {212, 128, 262, 18}, 12, true),
      item("PRText1", K::Text, {40, 152, 164, 496}),
      item("PRText2", K::Text, {212, 152, 260, 496}),
      item("PRText4", K::Text, {336, 152, 138, 496}),
      item("PRLabel5", K::Label, {212, 400, 256, 30}),
      item("PRImageDIP_S1", K::Image, {212, 416, 116, 40}),
      item("PRImageDIP_S2", K::Image, {336, 416, 116, 40}),
      item("PRLabel2", K::Label, {40, 424, 100, 30}),
      item("PRLabel1", K::Label, {212, 460, 233, 18}),
      // The banks in words, between their labels and the diagram.
      item("PRLabelDipWords", K::Label, {212, 477, 262, 13}, 9),
      item("PRImage3", K::Image, {40, 504, 156, 112}),
      item("PRImage2", K::Image, {212, 492, 233, 133}),
      item("PRLabelDatum", K::Label, {176, 664, 100, 18}),
      item("PRRect2", K::Line, {176, 684, 300, 1}),
      item("PRLabel3", K::Label, {176, 688, 292, 15}),
      item("PRRect1", K::Line, {0, 728, 520, 1}),
      item("PRText3", K::Text, {4, 732, 512, 36}, 10),
  };
  for (auto& it : items) {
    if (it.Name == "PRImage1") it.Proportional = true;
    if (it.Name == "PRText3") it.Leading = 12.0;
    if (it.Name == "PRLabelDipWords") it.FitWidth = true;
  }
  return items;
}

QRectF ToDevice(const QRectF& panelBox, double k) {
  const QRectF page = panelBox.translated(TPDFExportForm::kPanelOrigin);
  return QRectF(page.x() * k, page.y() * k, page.width() * k, page.height() * k);
}
}  // namespace

QString ReportDateText(const QDate& date) {
  return QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), date.year());
}

QString ReportDipBankLine() { return " S1" + QString(33, ' ') + "S2"; }

TPDFExportForm::TPDFExportForm(QWidget* parent) : QWidget(parent), items_(DesignItems()) {
  setObjectName("PDFExportForm");
  // A page description, never shown: as a child of the selection window it
  // must not cover part of it.
  setVisible(false);
}

TPDFExportForm::~TPDFExportForm() = default;

TReportItem* TPDFExportForm::Item(const QString& name) {
  for (auto& it : items_)
    if (it.Name == name) return &it;
  return nullptr;
}

const TReportItem* TPDFExportForm::Item(const QString& name) const {
  return const_cast<TPDFExportForm*>(this)->Item(name);
}

void TPDFExportForm::Prepare(const TReportPage& page, const QString& companyLine,
                             const QDate& date) {
  items_ = DesignItems();
  for (auto& it : items_) it.Visible = true;
  Item("PRText4")->Visible = page.ShowThirdColumn;

  Item("PRLabel1")->Text = ReportDipBankLine();
  Item("PRLabel2")->Text = page.DipCaption;
  Item("PRLabelDipWords")->Text = page.DipInWords;
  Item("PRLabel3")->Text = page.DateSignature;
  Item("PRLabel4")->Text = page.Title;
  Item("PRLabel5")->Text = page.Note;
  Item("PRLabelNotice")->Text = page.Notice;

  const bool footer = !companyLine.isEmpty();
  Item("PRText3")->Lines = footer ? QStringList{companyLine} : QStringList{};
  Item("PRText3")->Visible = footer;
  Item("PRRect1")->Visible = footer;

  SetRowColumns(page.Rows);
  FitRowColumns(page);

  Item("PRImage1")->Picture = page.Logo.IsEmpty() ? BitmapPicture("IDB_OTHER") : page.Logo;
  Item("PRImageDIP_S1")->Picture = page.DipS1;
  Item("PRImageDIP_S2")->Picture = page.DipS2;
  Item("PRImage2")->Picture = page.Diagram;
  Item("PRImage3")->Picture = page.Wiring;
  for (const char* name :
       {"PRImageDIP_S1", "PRImageDIP_S2", "PRLabel1", "PRLabel2", "PRLabelDipWords"})
    Item(name)->Visible = page.ShowDip;

  Item("PRLabelDatum")->Text = ReportDateText(date);
}

// One entry per row in every column, so labels and values stay side by side.
void TPDFExportForm::SetRowColumns(const std::vector<TReportRow>& rows) {
  const std::vector<TReportItem> design = DesignItems();
  for (const TReportItem& d : design) {
    if (d.Kind != K::Text) continue;
    TReportItem* it = Item(d.Name);
    it->FontSize = d.FontSize;
    it->Leading = d.Leading;
    it->LineTops.clear();
  }
  QStringList labels, values, third;
  for (const TReportRow& row : rows) {
    labels << row.Label;
    values << row.Value;
    third << row.Third;
  }
  Item("PRText1")->Lines = labels;
  Item("PRText2")->Lines = values;
  Item("PRText4")->Lines = third;
}

void TPDFExportForm::FitRowColumns(const TReportPage& page) {
  // The columns end above the note line when there is one, else above the
  // DIP banks and their caption, else above the pictures.
  double limit = std::min(Item("PRImage2")->Box.top(), Item("PRImage3")->Box.top());
  if (page.ShowDip) limit = std::min(Item("PRImageDIP_S1")->Box.top(), Item("PRLabel2")->Box.top());
  if (!page.Note.isEmpty()) limit = std::min(limit, Item("PRLabel5")->Box.top());
  TReportItem* labels = Item("PRText1");
  const TRowLayout layout = LayoutReportRows(page.Rows, std::vector<double>(page.Rows.size(), 1.0),
                                             labels->Leading, limit - labels->Box.top());
  for (const char* name : {"PRText1", "PRText2", "PRText4"}) {
    TReportItem* it = Item(name);
    it->LineTops = layout.Tops;
    it->FontSize *= layout.Scale;
    it->Leading *= layout.Scale;
  }
}

void TPDFExportForm::PrepareExtraPage(const TReportExtraPage& extra) {
  for (auto& it : items_) it.Visible = false;
  Item("PRLabel4")->Visible = true;
  Item("PRLabel4")->Text = extra.Title;
  SetRowColumns(extra.Rows);
  for (const char* name : {"PRText1", "PRText2", "PRText4"}) Item(name)->Visible = true;
}

void TPDFExportForm::Render(QPainter& painter, double k) const {
  painter.save();
  painter.setPen(Qt::black);
  for (const TReportItem& it : items_) {
    if (!it.Visible) continue;
    const QRectF box = ToDevice(it.Box, k);
    switch (it.Kind) {
      case K::Image:
        DrawReportPicture(painter, it.Picture, box, it.Proportional);
        break;
      case K::Label: {
        if (it.Text.isEmpty()) break;
        QFont font = ReportFont(it.FontSize, it.Bold);
        if (it.FitWidth) {
          const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(it.Text);
          if (width > box.width()) font = ReportFont(it.FontSize * box.width() / width, it.Bold);
        }
        painter.setFont(font);
        const QFontMetricsF fm(font, painter.device());
        // Texts never get cut: a long caption runs on rather than losing words.
        painter.drawText(QPointF(box.left(), box.top() + fm.ascent()), it.Text);
        break;
      }
      case K::Text: {
        const QFont font = ReportFont(it.FontSize, it.Bold);
        painter.setFont(font);
        const QFontMetricsF fm(font, painter.device());
        for (int i = 0; i < it.Lines.size(); ++i) {
          if (it.Lines[i].isEmpty()) continue;
          const double top =
              i < static_cast<int>(it.LineTops.size()) ? it.LineTops[i] : i * it.Leading;
          painter.drawText(QPointF(box.left(), box.top() + top * k + fm.ascent()), it.Lines[i]);
        }
        break;
      }
      case K::Line: {
        QPen pen(Qt::black);
        pen.setWidthF(it.Box.height() * k);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const double y = box.top() + box.height() / 2;
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        painter.setPen(Qt::black);
        break;
      }
    }
  }
  painter.restore();
}
