#include "TrendChart.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor kPrimaryColor(0x1f, 0x5f, 0xbf);
const QColor kOutputColor(0xd0, 0x70, 0x10);
const QColor kErrorColor(230, 60, 60, 70);
const QColor kGapColor(120, 120, 120, 70);

// Axis limits around [lo, hi] with a little room; a flat line gets a band.
void Fit(QValueAxis* axis, double lo, double hi) {
  if (std::isnan(lo)) {
    axis->setRange(0, 1);
    return;
  }
  double pad = (hi - lo) * 0.05;
  if (pad <= 0) pad = std::max(std::abs(hi) * 0.01, 0.5);
  axis->setRange(lo - pad, hi + pad);
  axis->applyNiceNumbers();
}

QAreaSeries* MakeBand(QLineSeries* upper, const QColor& color) {
  auto* band = new QAreaSeries(upper);
  band->setColor(color);
  band->setBorderColor(Qt::transparent);
  return band;
}

}  // namespace

TTrendChart::TTrendChart(QWidget* parent) : QChartView(parent) {
  setObjectName("TrendChart");
  chart_ = new QChart;
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->legend()->setAlignment(Qt::AlignBottom);
  setChart(chart_);
  setRenderHint(QPainter::Antialiasing, false);  // cheaper with thousands of points

  timeAxis_ = new QDateTimeAxis;
  timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
  timeAxis_->setTickCount(5);
  primaryAxis_ = new QValueAxis;
  primaryAxis_->setLinePenColor(kPrimaryColor);
  primaryAxis_->setLabelsColor(kPrimaryColor);
  primaryAxis_->setTitleBrush(kPrimaryColor);
  outputAxis_ = new QValueAxis;
  outputAxis_->setLinePenColor(kOutputColor);
  outputAxis_->setLabelsColor(kOutputColor);
  outputAxis_->setTitleBrush(kOutputColor);
  bandAxis_ = new QValueAxis;
  bandAxis_->setRange(0, 1);
  bandAxis_->setVisible(false);
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(primaryAxis_, Qt::AlignLeft);
  chart_->addAxis(outputAxis_, Qt::AlignRight);
  chart_->addAxis(bandAxis_, Qt::AlignLeft);

  errorUpper_ = new QLineSeries(this);
  gapUpper_ = new QLineSeries(this);
  errorBand_ = MakeBand(errorUpper_, kErrorColor);
  gapBand_ = MakeBand(gapUpper_, kGapColor);
  for (QAreaSeries* band : {errorBand_, gapBand_}) {
    chart_->addSeries(band);
    band->attachAxis(timeAxis_);
    band->attachAxis(bandAxis_);
  }
  Clear();
}

void TTrendChart::SetTexts(const QString& primaryName, const QString& outputName,
                           const QString& errorName, const QString& gapName) {
  primaryName_ = primaryName;
  outputName_ = outputName;
  errorBand_->setName(errorName);
  gapBand_->setName(gapName);
}

void TTrendChart::SetUnits(const QString& primaryUnit, const QString& outputUnit) {
  auto title = [](const QString& name, const QString& unit) {
    return unit.isEmpty() ? name : name + " [" + unit + "]";
  };
  primaryAxis_->setTitleText(title(primaryName_, primaryUnit));
  outputAxis_->setTitleText(title(outputName_, outputUnit));
}

QLineSeries* TTrendChart::Segment(std::vector<QLineSeries*>& pool, size_t index, bool primary) {
  if (index < pool.size()) {
    pool[index]->setVisible(true);
    return pool[index];
  }
  auto* s = new QLineSeries;
  QPen pen(primary ? kPrimaryColor : kOutputColor);
  pen.setWidthF(1.5);
  s->setPen(pen);
  chart_->addSeries(s);
  s->attachAxis(timeAxis_);
  s->attachAxis(primary ? primaryAxis_ : outputAxis_);
  // The axes' titles name the lines; the legend is for the bands.
  for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
  pool.push_back(s);
  return s;
}

void TTrendChart::HideRest(std::vector<QLineSeries*>& pool, size_t used) {
  for (size_t i = used; i < pool.size(); ++i) {
    if (!pool[i]->isVisible()) continue;
    pool[i]->clear();
    pool[i]->setVisible(false);
  }
}

void TTrendChart::Clear() {
  primaryUsed_ = outputUsed_ = 0;
  HideRest(primaryLines_, 0);
  HideRest(outputLines_, 0);
  errorUpper_->clear();
  gapUpper_->clear();
  errorColumns_ = gapColumns_ = 0;
  const QDateTime now = QDateTime::currentDateTime();
  timeAxis_->setRange(now.addSecs(-60), now);
  primaryAxis_->setRange(0, 1);
  outputAxis_->setRange(0, 1);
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

  // One run of a value: its columns as vertical strokes from one extreme to
  // the other, starting with the one nearer the previous column.
  struct TRun {
    QList<QPointF> points;
    void Add(double x0, double x1, double lo, double hi) {
      const double x = (x0 + x1) / 2;
      if (lo == hi) {
        points.append({x, lo});
        return;
      }
      const bool down = !points.isEmpty() && std::abs(points.last().y() - hi) < std::abs(points.last().y() - lo);
      points.append({x, down ? hi : lo});
      points.append({x, down ? lo : hi});
    }
  };
  auto draw = [&](std::vector<QLineSeries*>& pool, size_t& used, bool primary) {
    used = 0;
    double lo = NAN, hi = NAN;
    TRun run;
    auto flush = [&] {
      if (run.points.isEmpty()) return;
      Segment(pool, used++, primary)->replace(run.points);
      run.points.clear();
    };
    for (const TTrendSpan& s : spans) {
      const bool has = primary ? s.HasPrimary() : s.HasOutput();
      if (!has || s.Gap) {
        // A failed poll in the column breaks the line even when the column
        // also has values.
        if (has) run.Add(ms(s.Begin), ms(s.End), primary ? s.PrimaryMin : s.OutputMin,
                         primary ? s.PrimaryMax : s.OutputMax);
        flush();
        if (!has) continue;
      } else {
        run.Add(ms(s.Begin), ms(s.End), primary ? s.PrimaryMin : s.OutputMin,
                primary ? s.PrimaryMax : s.OutputMax);
      }
      const double a = primary ? s.PrimaryMin : s.OutputMin;
      const double b = primary ? s.PrimaryMax : s.OutputMax;
      lo = std::isnan(lo) ? a : std::min(lo, a);
      hi = std::isnan(hi) ? b : std::max(hi, b);
    }
    flush();
    HideRest(pool, used);
    Fit(primary ? primaryAxis_ : outputAxis_, lo, hi);
  };
  draw(primaryLines_, primaryUsed_, true);
  draw(outputLines_, outputUsed_, false);

  // Bands: full height over each marked column, at least one column wide.
  QList<QPointF> error, gap;
  errorColumns_ = gapColumns_ = 0;
  for (const TTrendSpan& s : spans) {
    const double x0 = ms(s.Begin) - columnMs / 2;
    const double x1 = std::max(ms(s.End), ms(s.Begin)) + columnMs / 2;
    if (s.Error) {
      error << QPointF(x0, 0) << QPointF(x0, 1) << QPointF(x1, 1) << QPointF(x1, 0);
      ++errorColumns_;
    }
    if (s.Gap) {
      gap << QPointF(x0, 0) << QPointF(x0, 1) << QPointF(x1, 1) << QPointF(x1, 0);
      ++gapColumns_;
    }
  }
  errorUpper_->replace(error);
  gapUpper_->replace(gap);

  timeAxis_->setFormat(to - from > 86400 ? QStringLiteral("dd. HH:mm") : QStringLiteral("HH:mm:ss"));
  timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms(from))),
                      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms(to))));
}

QList<QPointF> TTrendChart::PrimaryPoints() const {
  QList<QPointF> all;
  for (size_t i = 0; i < primaryUsed_; ++i) all += primaryLines_[i]->points();
  return all;
}

QList<QPointF> TTrendChart::OutputPoints() const {
  QList<QPointF> all;
  for (size_t i = 0; i < outputUsed_; ++i) all += outputLines_[i]->points();
  return all;
}
