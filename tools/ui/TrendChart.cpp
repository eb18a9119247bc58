#include "TrendChart.h"

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor kPrimaryColor(0x1f, 0x5f, 0xbf);
const QColor kOutputColor(0xd0, 0x70, 0x10);
const QColor kErrorColor(230, 60, 60, 70);
const QColor kGapColor(120, 120, 120, 90);

// Axis limits around [lo, hi] with a little room; a flat line gets a band.
// The axis keeps its limits while the values stay inside and fill a fair
// part of them: it does not twitch with every poll, and its labels (the
// larger part of a redraw) are laid out again only when it moves.
void Fit(QValueAxis* axis, double lo, double hi) {
  if (std::isnan(lo)) {
    if (axis->min() != 0 || axis->max() != 1) axis->setRange(0, 1);
    return;
  }
  double pad = (hi - lo) * 0.05;
  if (pad <= 0) pad = std::max(std::abs(hi) * 0.01, 0.5);
  const double need = hi - lo + 2 * pad;
  if (lo >= axis->min() && hi <= axis->max() && axis->max() - axis->min() <= 4 * need) return;
  axis->setRange(lo - pad, hi + pad);
  axis->applyNiceNumbers();
}

}  // namespace

// The data over the plot area, in axis values; mapped to pixels when painted.
class TTrendPlot : public QGraphicsItem {
 public:
  explicit TTrendPlot(QChart* chart) : QGraphicsItem(chart), chart_(chart) { setZValue(10); }

  std::vector<QList<QPointF>> primaryRuns, outputRuns;
  std::vector<std::pair<double, double>> errorBands, gapBands;  // x from, to
  double xMin = 0, xMax = 1, pMin = 0, pMax = 1, oMin = 0, oMax = 1;

  void Changed() {
    prepareGeometryChange();
    update();
  }
  QRectF boundingRect() const override { return chart_->plotArea(); }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QRectF area = chart_->plotArea();
    if (area.width() <= 0 || xMax <= xMin) return;
    painter->save();
    painter->setClipRect(area);
    // A thousand short strokes: antialiasing would cost more than it shows.
    painter->setRenderHint(QPainter::Antialiasing, false);
    auto px = [&](double x) { return area.left() + (x - xMin) / (xMax - xMin) * area.width(); };
    // The bands as one row of pixels stretched over the plot's height: a
    // day holds hundreds of them, and a translucent fill of its own each
    // costs the raster engine a round of its helper threads (8 ms a redraw
    // for a day of history, against 0.1 ms for the one stretched row).
    const int width = static_cast<int>(std::ceil(area.width()));
    if (width > 0 && (!gapBands.empty() || !errorBands.empty())) {
      QImage row(width, 1, QImage::Format_ARGB32_Premultiplied);
      row.fill(Qt::transparent);
      QPainter rowPainter(&row);
      for (const auto& [bands, color] : {std::pair{&gapBands, kGapColor}, std::pair{&errorBands, kErrorColor}})
        for (const auto& [from, to] : *bands) {
          const double x0 = px(from) - area.left();
          rowPainter.fillRect(QRectF(x0, 0, std::max(px(to) - px(from), 1.0), 1), color);
        }
      rowPainter.end();
      painter->drawImage(area, row);
    }
    auto lines = [&](const std::vector<QList<QPointF>>& runs, double lo, double hi, const QColor& color) {
      QPen pen(color);
      pen.setWidth(1);
      pen.setCosmetic(true);
      painter->setPen(pen);
      const double span = hi > lo ? hi - lo : 1;
      QPolygonF line;
      for (const QList<QPointF>& run : runs) {
        line.resize(run.size());
        for (qsizetype i = 0; i < run.size(); ++i)
          line[i] = {px(run[i].x()), area.bottom() - (run[i].y() - lo) / span * area.height()};
        if (line.size() == 1) painter->drawPoint(line[0]);
        else painter->drawPolyline(line);
      }
    };
    lines(outputRuns, oMin, oMax, kOutputColor);
    lines(primaryRuns, pMin, pMax, kPrimaryColor);
    painter->restore();
  }

 private:
  QChart* chart_;
};

// The view is built around the chart: QChartView(parent) would make a chart
// of its own, which setChart() lets go without deleting it.
TTrendChart::TTrendChart(QWidget* parent) : QChartView(new QChart, parent) {
  setObjectName("TrendChart");
  chart_ = chart();
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->legend()->setAlignment(Qt::AlignBottom);

  timeAxis_ = new QDateTimeAxis;
  timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
  timeAxis_->setTickCount(5);
  primaryAxis_ = new QValueAxis;
  outputAxis_ = new QValueAxis;
  for (auto [axis, color] : {std::pair{primaryAxis_, kPrimaryColor}, std::pair{outputAxis_, kOutputColor}}) {
    axis->setLinePenColor(color);
    axis->setLabelsColor(color);
    axis->setTitleBrush(color);
  }
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(primaryAxis_, Qt::AlignLeft);
  chart_->addAxis(outputAxis_, Qt::AlignRight);

  primaryKey_ = new QLineSeries;
  primaryKey_->setColor(kPrimaryColor);
  outputKey_ = new QLineSeries;
  outputKey_->setColor(kOutputColor);
  errorKey_ = new QAreaSeries(new QLineSeries(this));
  errorKey_->setColor(kErrorColor);
  gapKey_ = new QAreaSeries(new QLineSeries(this));
  gapKey_->setColor(kGapColor);
  for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{primaryKey_, outputKey_, errorKey_, gapKey_}) {
    chart_->addSeries(s);
    s->attachAxis(timeAxis_);
    s->attachAxis(s == outputKey_ ? outputAxis_ : primaryAxis_);
  }

  plot_ = new TTrendPlot(chart_);
  connect(chart_, &QChart::plotAreaChanged, this, [this] { plot_->Changed(); });
  Clear();
}

void TTrendChart::SetTexts(const QString& primaryName, const QString& outputName,
                           const QString& errorName, const QString& gapName) {
  primaryName_ = primaryName;
  outputName_ = outputName;
  primaryKey_->setName(primaryName);
  outputKey_->setName(outputName);
  errorKey_->setName(errorName);
  gapKey_->setName(gapName);
}

void TTrendChart::SetUnits(const QString& primaryUnit, const QString& outputUnit) {
  if (primaryAxis_->titleText() == primaryUnit && outputAxis_->titleText() == outputUnit) return;
  primaryAxis_->setTitleText(primaryUnit);
  outputAxis_->setTitleText(outputUnit);
}

void TTrendChart::Clear() {
  plot_->primaryRuns.clear();
  plot_->outputRuns.clear();
  plot_->errorBands.clear();
  plot_->gapBands.clear();
  errorColumns_ = gapColumns_ = 0;
  const QDateTime now = QDateTime::currentDateTime();
  timeAxis_->setRange(now.addSecs(-60), now);
  primaryAxis_->setRange(0, 1);
  outputAxis_->setRange(0, 1);
  plot_->Changed();
}

void TTrendChart::Redraw(const TTrendHistory& history, TTrendHistory::TWindow window,
                         const QDateTime& start) {
  if (history.Empty()) {
    Clear();
    return;
  }
  const int columns = std::max(60, static_cast<int>(chart_->plotArea().width()));
  const std::vector<TTrendSpan> spans = history.Decimate(window, columns);
  double from = 0, to = 0;
  history.WindowRange(window, from, to);
  if (to - from < 1.0) from = to - 1.0;
  const double startMs = static_cast<double>(start.toMSecsSinceEpoch());
  auto ms = [&](double seconds) { return startMs + seconds * 1000.0; };
  const double columnMs = (to - from) * 1000.0 / columns;

  // The runs of a value: each column a stroke from one extreme to the other,
  // starting with the one nearer the previous column; a column without the
  // value ends the run.
  auto runs = [&](bool primary, std::vector<QList<QPointF>>& out, double& lo, double& hi) {
    out.clear();
    lo = hi = NAN;
    QList<QPointF> run;
    for (const TTrendSpan& s : spans) {
      const double a = primary ? s.PrimaryMin : s.OutputMin;
      const double b = primary ? s.PrimaryMax : s.OutputMax;
      if (std::isnan(a)) {
        if (!run.isEmpty()) out.push_back(std::move(run));
        run = {};
        continue;
      }
      const double x = ms((s.Begin + s.End) / 2);
      if (a == b) {
        run.append({x, a});
      } else {
        const bool down = !run.isEmpty() && std::abs(run.last().y() - b) < std::abs(run.last().y() - a);
        run.append({x, down ? b : a});
        run.append({x, down ? a : b});
      }
      lo = std::isnan(lo) ? a : std::min(lo, a);
      hi = std::isnan(hi) ? b : std::max(hi, b);
    }
    if (!run.isEmpty()) out.push_back(std::move(run));
  };
  double lo = NAN, hi = NAN;
  runs(true, plot_->primaryRuns, lo, hi);
  Fit(primaryAxis_, lo, hi);
  runs(false, plot_->outputRuns, lo, hi);
  Fit(outputAxis_, lo, hi);

  // Bands: from a marked column until the next poll (the state the device
  // reported holds until then), at least one column wide.
  plot_->errorBands.clear();
  plot_->gapBands.clear();
  errorColumns_ = gapColumns_ = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const TTrendSpan& s = spans[i];
    const double x0 = ms(s.Begin);
    const double next = i + 1 < spans.size() ? ms(spans[i + 1].Begin) : ms(s.End);
    const double x1 = std::max(next, x0 + columnMs);
    if (s.Error) {
      plot_->errorBands.emplace_back(x0, x1);
      ++errorColumns_;
    }
    if (s.Gap) {
      plot_->gapBands.emplace_back(x0, x1);
      ++gapColumns_;
    }
  }

  timeAxis_->setFormat(to - from > 86400 ? QStringLiteral("dd. HH:mm") : QStringLiteral("HH:mm:ss"));
  const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms(from)));
  const QDateTime t1 = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms(to)));
  timeAxis_->setRange(t0, t1);
  plot_->xMin = static_cast<double>(t0.toMSecsSinceEpoch());
  plot_->xMax = static_cast<double>(t1.toMSecsSinceEpoch());
  plot_->pMin = primaryAxis_->min();
  plot_->pMax = primaryAxis_->max();
  plot_->oMin = outputAxis_->min();
  plot_->oMax = outputAxis_->max();
  plot_->Changed();
}

QList<QPointF> TTrendChart::PrimaryPoints() const {
  QList<QPointF> all;
  for (const auto& r : plot_->primaryRuns) all += r;
  return all;
}

QList<QPointF> TTrendChart::OutputPoints() const {
  QList<QPointF> all;
  for (const auto& r : plot_->outputRuns) all += r;
  return all;
}

int TTrendChart::PrimaryRuns() const { return static_cast<int>(plot_->primaryRuns.size()); }
