#pragma once
// The diagnosis window's trend chart: the primary value on the left axis in
// its unit, the output on the right axis in mA or V, over clock time. Draws
// what TTrendHistory::Decimate gives for the chosen window (one column per
// pixel of the plot, each as a stroke from its minimum to its maximum, so a
// short spike stays visible), a red band where the device reported an error
// and a grey band where a poll got no answer; the lines break where a column
// has no value.
//
// The chart (axes, legend, frame) is Qt Charts; the data are painted by an
// item of its own over the plot area. Qt Charts' line series build a stroked
// outline of every line for mouse hits each time an axis changes, which with
// a thousand points per line costs tens of milliseconds a redraw; this chart
// redraws twice a second for as long as the window is open.

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtCharts/QChartView>
#include <utility>
#include <vector>

#include "TrendHistory.h"

class QAreaSeries;
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
class TTrendPlot;

class TTrendChart : public QChartView {
  Q_OBJECT
 public:
  explicit TTrendChart(QWidget* parent = nullptr);

  // Redraws from `history`; `start` is the clock time of its second 0.
  void Redraw(const TTrendHistory& history, TTrendHistory::TWindow window, const QDateTime& start);
  void Clear();
  void SetTexts(const QString& primaryName, const QString& outputName, const QString& errorName,
                const QString& gapName);
  void SetUnits(const QString& primaryUnit, const QString& outputUnit);

  // What is drawn, for tests: every point of the primary and output lines
  // (x in ms since the epoch), the unbroken runs, and the marked columns.
  QList<QPointF> PrimaryPoints() const;
  QList<QPointF> OutputPoints() const;
  int PrimaryRuns() const;
  int ErrorColumns() const { return errorColumns_; }
  int GapColumns() const { return gapColumns_; }
  QValueAxis* PrimaryAxis() const { return primaryAxis_; }
  QValueAxis* OutputAxis() const { return outputAxis_; }
  QDateTimeAxis* TimeAxis() const { return timeAxis_; }

 private:
  QChart* chart_ = nullptr;
  QDateTimeAxis* timeAxis_ = nullptr;
  QValueAxis* primaryAxis_ = nullptr;
  QValueAxis* outputAxis_ = nullptr;
  // Empty series: they tie the axes to the chart and give the legend its entries.
  QLineSeries* primaryKey_ = nullptr;
  QLineSeries* outputKey_ = nullptr;
  QAreaSeries* errorKey_ = nullptr;
  QAreaSeries* gapKey_ = nullptr;
  TTrendPlot* plot_ = nullptr;
  int errorColumns_ = 0;
  int gapColumns_ = 0;
  QString primaryName_, outputName_;
};
