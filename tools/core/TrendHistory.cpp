#include "TrendHistory.h"

#include <algorithm>

namespace {

void Widen(double& lo, double& hi, double v) {
  if (std::isnan(v)) return;
  if (std::isnan(lo) || v < lo) lo = v;
  if (std::isnan(hi) || v > hi) hi = v;
}

}  // namespace

void TTrendSpan::Add(const TTrendPoint& p) {
  if (Polls == 0) Begin = p.Seconds;
  End = p.Seconds;
  Widen(PrimaryMin, PrimaryMax, p.Primary);
  Widen(OutputMin, OutputMax, p.Output);
  Error = Error || p.Error;
  Gap = Gap || p.Gap;
  ++Polls;
}

void TTrendSpan::Merge(const TTrendSpan& o) {
  if (o.Polls == 0) return;
  if (Polls == 0) {
    *this = o;
    return;
  }
  Begin = std::min(Begin, o.Begin);
  End = std::max(End, o.End);
  Widen(PrimaryMin, PrimaryMax, o.PrimaryMin);
  Widen(PrimaryMin, PrimaryMax, o.PrimaryMax);
  Widen(OutputMin, OutputMax, o.OutputMin);
  Widen(OutputMin, OutputMax, o.OutputMax);
  Error = Error || o.Error;
  Gap = Gap || o.Gap;
  Polls += o.Polls;
}

double TTrendHistory::WindowSeconds(TWindow w) {
  switch (w) {
    case TWindow::Minute:
      return 60.0;
    case TWindow::TenMinutes:
      return 600.0;
    case TWindow::Hour:
      return 3600.0;
    case TWindow::All:
      break;
  }
  return 0.0;
}

TTrendHistory::TTrendHistory(size_t tailPolls, double bucketSeconds, size_t maxBuckets)
    : tailPolls_(std::max<size_t>(tailPolls, 1)),
      bucketSeconds_(bucketSeconds > 0 ? bucketSeconds : 1.0),
      maxBuckets_(std::max<size_t>(maxBuckets, 2)) {}

void TTrendHistory::Clear() {
  tail_.clear();
  buckets_.clear();
  open_ = {};
  polls_ = 0;
  first_ = last_ = 0.0;
}

void TTrendHistory::Add(const TTrendPoint& p) {
  if (polls_ == 0) {
    first_ = p.Seconds;
    openStart_ = p.Seconds;
  }
  last_ = p.Seconds;
  ++polls_;
  tail_.push_back(p);
  if (tail_.size() > tailPolls_) tail_.pop_front();

  if (open_.Polls > 0 && p.Seconds >= openStart_ + bucketSeconds_) {
    CloseBucket();
    // The next bucket starts on the grid, so a pause in polling leaves
    // buckets out rather than stretching one across it.
    openStart_ += std::floor((p.Seconds - openStart_) / bucketSeconds_) * bucketSeconds_;
  }
  open_.Add(p);
}

void TTrendHistory::CloseBucket() {
  buckets_.push_back(open_);
  open_ = {};
  if (buckets_.size() < maxBuckets_) return;
  // Full: pairs of neighbours become one bucket of twice the width.
  size_t out = 0;
  for (size_t i = 0; i < buckets_.size(); i += 2) {
    TTrendSpan s = buckets_[i];
    if (i + 1 < buckets_.size()) s.Merge(buckets_[i + 1]);
    buckets_[out++] = s;
  }
  buckets_.resize(out);
  bucketSeconds_ *= 2.0;
}

size_t TTrendHistory::MemoryBytes() const {
  return tail_.size() * sizeof(TTrendPoint) + buckets_.capacity() * sizeof(TTrendSpan) +
         sizeof(*this);
}

void TTrendHistory::WindowRange(TWindow w, double& from, double& to) const {
  to = last_;
  from = w == TWindow::All ? first_ : last_ - WindowSeconds(w);
}

std::vector<TTrendSpan> TTrendHistory::Decimate(TWindow w, int columns) const {
  std::vector<TTrendSpan> out;
  if (polls_ == 0 || columns <= 0) return out;
  double from = 0, to = 0;
  WindowRange(w, from, to);
  const double width = to - from;
  std::vector<TTrendSpan> cols(static_cast<size_t>(columns));
  auto column = [&](double t) {
    if (width <= 0) return size_t{0};
    const double c = std::floor((t - from) / width * columns);
    return static_cast<size_t>(std::clamp(c, 0.0, columns - 1.0));
  };

  const bool tailHoldsWindow = polls_ == tail_.size() || (!tail_.empty() && from >= tail_.front().Seconds);
  if (tailHoldsWindow) {
    // Points in time order: start at the first one inside the window.
    auto it = std::lower_bound(tail_.begin(), tail_.end(), from,
                               [](const TTrendPoint& p, double t) { return p.Seconds < t; });
    for (; it != tail_.end(); ++it) cols[column(it->Seconds)].Add(*it);
  } else {
    auto put = [&](const TTrendSpan& b) {
      if (b.End < from || b.Begin > to) return;
      cols[column(std::max(b.Begin, from))].Merge(b);
    };
    for (const TTrendSpan& b : buckets_) put(b);
    if (open_.Polls > 0) put(open_);
  }
  for (const TTrendSpan& c : cols)
    if (c.Polls > 0) out.push_back(c);
  return out;
}
