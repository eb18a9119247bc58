#pragma once
// The diagnosis window's trend chart: the primary value on the left axis in
// its unit, the output on the right axis in mA or V, over clock time. Draws
// what TTrendHistory::Decimate gives for the chosen window (one column per
// horizontal pixel or so, each as its minimum and maximum, so a short spike
// stays visible), a red band where the device reported an error and a grey
// band where a poll got no answer; the lines break there.

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtCharts/QChartView>
#include <vector>

#include "TrendHistory.h"

class QAreaSeries;
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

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
  // (x in ms since the epoch), and how many error and gap columns.
  QList<QPointF> PrimaryPoints() const;
  QList<QPointF> OutputPoints() const;
  int ErrorColumns() const { return errorColumns_; }
  int GapColumns() const { return gapColumns_; }
  int PrimarySegments() const { return primaryUsed_; }
  QValueAxis* PrimaryAxis() const { return primaryAxis_; }
  QValueAxis* OutputAxis() const { return outputAxis_; }
  QDateTimeAxis* TimeAxis() const { return timeAxis_; }

 private:
  QLineSeries* Segment(std::vector<QLineSeries*>& pool, size_t index, bool primary);
  static void HideRest(std::vector<QLineSeries*>& pool, size_t used);

  QChart* chart_ = nullptr;
  QDateTimeAxis* timeAxis_ = nullptr;
  QValueAxis* primaryAxis_ = nullptr;
  QValueAxis* outputAxis_ = nullptr;
  QValueAxis* bandAxis_ = nullptr;  // 0 ... 1, hidden: the bands fill its height
  QLineSeries* errorUpper_ = nullptr;
  QLineSeries* gapUpper_ = nullptr;
  QAreaSeries* errorBand_ = nullptr;
  QAreaSeries* gapBand_ = nullptr;
  std::vector<QLineSeries*> primaryLines_;  // one per unbroken run
  std::vector<QLineSeries*> outputLines_;
  size_t primaryUsed_ = 0;
  size_t outputUsed_ = 0;
  int errorColumns_ = 0;
  int gapColumns_ = 0;
  QString primaryName_, outputName_;
};
