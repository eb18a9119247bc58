// The trend chart draws what the history holds: the extremes of every
// column, lines broken where a column has no value, the error and gap bands,
// and axes that take in every value shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "TrendChart.h"

namespace {

TTrendPoint Poll(size_t i, double primary) {
  TTrendPoint p;
  p.Seconds = i * 0.5;
  p.Primary = primary;
  p.Output = 4 + primary / 10;
  return p;
}

TEST(TrendChart, DrawsExtremesBreaksAndBandsOfTheWindow) {
  TTrendChart chart;
  chart.resize(640, 300);
  chart.show();
  const QDateTime start(QDate(2026, 12, 14), QTime(8, 0));
  for (TTrendHistory::TWindow window : {TTrendHistory::TWindow::Minute, TTrendHistory::TWindow::All}) {
    SCOPED_TRACE(static_cast<int>(window));
    TTrendHistory h;
    const size_t n = window == TTrendHistory::TWindow::All ? 172800 : 120;
    for (size_t i = 0; i < n; ++i) {
      TTrendPoint p = Poll(i, 50.0);
      if (i == n - 40) p.Primary = 80.0;  // one spike
      if (i == n - 30) p.Error = true;
      if (i >= n - 20 && i < n - 10 && window == TTrendHistory::TWindow::Minute)
        p = {i * 0.5, NAN, NAN, false, true};  // five seconds without answer
      h.Add(p);
    }
    chart.Redraw(h, window, start);
    const QList<QPointF> points = chart.PrimaryPoints();
    ASSERT_FALSE(points.isEmpty());
    double top = 0;
    for (const QPointF& p : points) top = std::max(top, p.y());
    EXPECT_EQ(top, 80.0);
    EXPECT_LE(chart.PrimaryAxis()->min(), 50.0);
    EXPECT_GE(chart.PrimaryAxis()->max(), 80.0);
    EXPECT_GE(chart.ErrorColumns(), 1);
    const qint64 last = start.addMSecs(static_cast<qint64>((n - 1) * 500)).toMSecsSinceEpoch();
    EXPECT_EQ(chart.TimeAxis()->max().toMSecsSinceEpoch(), last);
    if (window == TTrendHistory::TWindow::Minute) {
      EXPECT_EQ(chart.PrimaryRuns(), 2);  // broken by the gap
      EXPECT_GE(chart.GapColumns(), 10);
      EXPECT_EQ(chart.TimeAxis()->min().msecsTo(chart.TimeAxis()->max()), 60000);
      for (const QPointF& p : points) EXPECT_GE(p.x(), static_cast<double>(last - 60000));
    } else {
      EXPECT_EQ(chart.PrimaryRuns(), 1);
      EXPECT_LE(points.size(), 2 * 640);  // decimated: two points a column at most
      EXPECT_EQ(chart.TimeAxis()->min(), start);
    }
  }
  chart.Clear();
  EXPECT_TRUE(chart.PrimaryPoints().isEmpty());
  EXPECT_EQ(chart.ErrorColumns(), 0);
}

// The bands are painted where their polls are, across the plot's height: red
// where the device reported an error, grey where it did not answer, nothing
// elsewhere.
TEST(TrendChart, PaintsTheBandsOverTheirPolls) {
  TTrendChart chart;
  chart.resize(640, 300);
  chart.show();
  const QDateTime start(QDate(2026, 12, 14), QTime(8, 0));
  TTrendHistory h;
  for (size_t i = 0; i < 120; ++i) {
    TTrendPoint p = Poll(i, 50.0);
    if (i >= 20 && i < 40) p.Error = true;
    if (i >= 80 && i < 100) p = {i * 0.5, NAN, NAN, false, true};
    h.Add(p);
  }
  chart.Redraw(h, TTrendHistory::TWindow::Minute, start);
  QImage image(chart.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    chart.render(&painter);
  }
  const QRectF area = chart.chart()->plotArea();
  const double t0 = chart.TimeAxis()->min().toMSecsSinceEpoch();
  const double t1 = chart.TimeAxis()->max().toMSecsSinceEpoch();
  auto colour = [&](size_t poll, double heightShare) {
    const double x = area.left() + (start.toMSecsSinceEpoch() + poll * 500.0 - t0) / (t1 - t0) * area.width();
    return image.pixelColor(QPoint(int(x), int(area.top() + heightShare * area.height())));
  };
  for (const double height : {0.1, 0.9}) {
    SCOPED_TRACE(height);
    const QColor error = colour(30, height), gap = colour(90, height), clear = colour(60, height);
    EXPECT_GT(error.red() - error.green(), 20) << error.name().toStdString();
    EXPECT_LT(std::abs(gap.red() - gap.green()), 8) << gap.name().toStdString();
    EXPECT_LT(gap.lightness(), clear.lightness() - 15) << gap.name().toStdString();
    EXPECT_EQ(clear, colour(10, height)) << clear.name().toStdString();
  }
}

}  // namespace
