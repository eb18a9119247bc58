#pragma once
// The diagnosis window's trend: what was polled, in memory, and the few
// points of it a chart draws. A session may run for a day at two polls a
// second; the history keeps the last hour at full resolution and everything
// before in coarse buckets (minimum and maximum of each value, whether the
// device reported an error, whether a poll got no values), merged pairwise
// whenever their number reaches its cap, so memory stays bounded however long
// it runs. The CSV recording has every poll; this is only for looking at.

#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <vector>

struct TTrendPoint {
  double Seconds = 0.0;  // since the history started
  // NaN when the poll brought no such value (no answer, or not decodable).
  double Primary = std::numeric_limits<double>::quiet_NaN();
  double Output = std::numeric_limits<double>::quiet_NaN();
  bool Error = false;  // the device reported an error (status word not 0)
  bool Gap = false;    // the poll failed: no values at all
};

// A time span summarised: extremes of each value and what happened in it.
struct TTrendSpan {
  double Begin = 0.0;  // seconds, first and last poll in the span
  double End = 0.0;
  double PrimaryMin = std::numeric_limits<double>::quiet_NaN();  // NaN: none in the span
  double PrimaryMax = std::numeric_limits<double>::quiet_NaN();
  double OutputMin = std::numeric_limits<double>::quiet_NaN();
  double OutputMax = std::numeric_limits<double>::quiet_NaN();
  bool Error = false;  // any poll in the span with a device error
  bool Gap = false;    // any failed poll in the span
  size_t Polls = 0;

  void Add(const TTrendPoint& p);
  void Merge(const TTrendSpan& other);
  bool HasPrimary() const { return !std::isnan(PrimaryMin); }
  bool HasOutput() const { return !std::isnan(OutputMin); }
};

class TTrendHistory {
 public:
  // The chart's time windows; All is everything since the start.
  enum class TWindow { Minute, TenMinutes, Hour, All };
  static double WindowSeconds(TWindow w);  // 0 for All

  // tailPolls: polls kept at full resolution (the default holds the hour
  // window at 500 ms with a little to spare); bucketSeconds: width of the
  // coarse buckets at first; maxBuckets: when reached, neighbours merge.
  explicit TTrendHistory(size_t tailPolls = 7400, double bucketSeconds = 10.0,
                         size_t maxBuckets = 8640);

  void Add(const TTrendPoint& p);
  void Clear();

  bool Empty() const { return polls_ == 0; }
  size_t Polls() const { return polls_; }  // every poll ever added
  double FirstSeconds() const { return first_; }
  double LastSeconds() const { return last_; }
  const std::deque<TTrendPoint>& Tail() const { return tail_; }
  size_t BucketCount() const { return buckets_.size() + (open_.Polls ? 1 : 0); }
  double BucketSeconds() const { return bucketSeconds_; }
  // Bytes held by the points and buckets (the containers' own share aside).
  size_t MemoryBytes() const;

  // The span [from, to] of the window ending at the last poll.
  void WindowRange(TWindow w, double& from, double& to) const;
  // At most `columns` spans covering the window, oldest first, each the
  // summary of the polls in one column's share of the time. Full-resolution
  // polls where the window lies within the tail, buckets otherwise. Columns
  // without a poll are left out.
  std::vector<TTrendSpan> Decimate(TWindow w, int columns) const;

 private:
  void CloseBucket();

  size_t tailPolls_;
  double bucketSeconds_;
  size_t maxBuckets_;
  std::deque<TTrendPoint> tail_;
  std::vector<TTrendSpan> buckets_;  // closed, oldest first
  TTrendSpan open_;                  // the bucket being filled
  double openStart_ = 0.0;
  size_t polls_ = 0;
  double first_ = 0.0;
  double last_ = 0.0;
};
