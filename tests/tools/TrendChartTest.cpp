// The trend chart draws what the history holds: the extremes of every
// column, lines broken where a column has no value, the error and gap bands,
// and axes that take in every value shown.
#include <gtest/gtest.h>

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

}  // namespace
