// The trend's in-memory history: bounded after a day (and two) of polls at
// the window's rate, and what the chart gets from it keeps the extremes, the
// error marks and the gaps of the chosen time window.
#include <gtest/gtest.h>

#include <cmath>

#include "TrendHistory.h"

namespace {

using TWindow = TTrendHistory::TWindow;
constexpr double kPoll = 0.5;  // the diagnosis window's polling interval
constexpr size_t kDay = 172800;

TTrendPoint Poll(size_t i) {
  TTrendPoint p;
  p.Seconds = i * kPoll;
  p.Primary = 20.0 + 5.0 * std::sin(i / 500.0);
  p.Output = 4.0 + 16.0 * (p.Primary - 15.0) / 10.0;
  return p;
}

// A day of polls with one spike, one error poll and one failed poll at the
// given poll numbers.
void FillDay(TTrendHistory& h, size_t spikeAt, size_t errorAt, size_t gapAt, size_t n = kDay) {
  for (size_t i = 0; i < n; ++i) {
    TTrendPoint p = Poll(i);
    if (i == spikeAt) p.Primary = 999.0;
    if (i == errorAt) p.Error = true;
    if (i == gapAt) p = {i * kPoll, NAN, NAN, false, true};
    h.Add(p);
  }
}

TEST(TrendHistoryTest, MemoryStaysBoundedOverADayAndBeyond) {
  TTrendHistory h;
  FillDay(h, 0, 0, 0);
  EXPECT_EQ(h.Polls(), kDay);
  EXPECT_EQ(h.Tail().size(), 7400u);  // the last hour at full resolution
  EXPECT_LE(h.BucketCount(), 8640u);
  EXPECT_DOUBLE_EQ(h.Tail().front().Seconds, (kDay - 7400) * kPoll);
  EXPECT_DOUBLE_EQ(h.LastSeconds(), (kDay - 1) * kPoll);
  const size_t dayBytes = h.MemoryBytes();
  EXPECT_LT(dayBytes, 2u * 1024 * 1024);

  // A second day: buckets merge instead of growing.
  for (size_t i = kDay; i < 2 * kDay; ++i) h.Add(Poll(i));
  EXPECT_LE(h.BucketCount(), 8640u);
  EXPECT_GT(h.BucketSeconds(), 10.0);
  EXPECT_LE(h.MemoryBytes(), dayBytes);
  // Still everything from the first poll on.
  const auto all = h.Decimate(TWindow::All, 800);
  ASSERT_FALSE(all.empty());
  EXPECT_DOUBLE_EQ(all.front().Begin, 0.0);
  EXPECT_DOUBLE_EQ(all.back().End, h.LastSeconds());
  size_t polls = 0;
  for (const TTrendSpan& s : all) polls += s.Polls;
  EXPECT_EQ(polls, 2 * kDay);
}

TEST(TrendHistoryTest, DecimationKeepsExtremesErrorMarksAndGaps) {
  // Marks in the last minute (drawn from full-resolution polls) and hours
  // back (drawn from buckets); each window must still show them.
  struct TCase {
    TWindow window;
    size_t at;
  };
  const TCase cases[] = {{TWindow::Minute, kDay - 30},
                         {TWindow::TenMinutes, kDay - 900},
                         {TWindow::Hour, kDay - 5000},
                         {TWindow::All, 1000},
                         {TWindow::All, kDay - 10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.at);
    TTrendHistory h;
    FillDay(h, c.at, c.at + 4, c.at + 8);
    const auto spans = h.Decimate(c.window, 400);
    ASSERT_FALSE(spans.empty());
    EXPECT_LE(spans.size(), 400u);
    double maxPrimary = -1e9, minPrimary = 1e9;
    const TTrendSpan *spike = nullptr, *error = nullptr, *gap = nullptr;
    for (const TTrendSpan& s : spans) {
      if (s.HasPrimary()) {
        maxPrimary = std::max(maxPrimary, s.PrimaryMax);
        minPrimary = std::min(minPrimary, s.PrimaryMin);
      }
      if (s.HasPrimary() && s.PrimaryMax == 999.0) spike = &s;
      if (s.Error) error = &s;
      if (s.Gap) gap = &s;
    }
    EXPECT_EQ(maxPrimary, 999.0);
    EXPECT_GE(minPrimary, 15.0);
    ASSERT_TRUE(spike && error && gap);
    // Each mark sits in the column of its time, not smeared over the window.
    EXPECT_LE(spike->Begin, c.at * kPoll);
    EXPECT_GE(spike->End, c.at * kPoll);
    EXPECT_LE(error->Begin, (c.at + 4) * kPoll);
    EXPECT_GE(error->End, (c.at + 4) * kPoll);
    EXPECT_LE(gap->Begin, (c.at + 8) * kPoll);
    EXPECT_GE(gap->End, (c.at + 8) * kPoll);
    int errorColumns = 0;
    for (const TTrendSpan& s : spans) errorColumns += s.Error ? 1 : 0;
    EXPECT_EQ(errorColumns, 1);
  }
}

TEST(TrendHistoryTest, WindowSelectionPicksTheSpanEndingAtTheLastPoll) {
  TTrendHistory h;
  const size_t n = 2 * 7200;  // two hours: the first is in buckets only
  FillDay(h, 0, 0, 0, n);
  const double last = (n - 1) * kPoll;
  struct TCase {
    TWindow window;
    double seconds;
  };
  for (const TCase& c : {TCase{TWindow::Minute, 60}, TCase{TWindow::TenMinutes, 600},
                         TCase{TWindow::Hour, 3600}, TCase{TWindow::All, last}}) {
    SCOPED_TRACE(c.seconds);
    double from = 0, to = 0;
    h.WindowRange(c.window, from, to);
    EXPECT_DOUBLE_EQ(to, last);
    EXPECT_DOUBLE_EQ(to - from, c.seconds);
    const auto spans = h.Decimate(c.window, 10000);
    ASSERT_FALSE(spans.empty());
    EXPECT_GE(spans.front().Begin, from);
    EXPECT_LT(spans.front().Begin, from + 10.0);
    EXPECT_DOUBLE_EQ(spans.back().End, last);
    size_t polls = 0;
    for (const TTrendSpan& s : spans) polls += s.Polls;
    if (c.window != TWindow::All) {
      EXPECT_EQ(polls, static_cast<size_t>(c.seconds / kPoll) + 1);
    }
  }
  // With more columns than polls in the window, every poll is its own column.
  const auto minute = h.Decimate(TWindow::Minute, 1000);
  EXPECT_EQ(minute.size(), 121u);
  for (const TTrendSpan& s : minute) EXPECT_EQ(s.Polls, 1u);
}

TEST(TrendHistoryTest, ShortHistoryFillsOnlyTheColumnsItHas) {
  TTrendHistory h;
  EXPECT_TRUE(h.Decimate(TWindow::Minute, 100).empty());
  h.Add(Poll(0));
  auto one = h.Decimate(TWindow::All, 100);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].PrimaryMax, Poll(0).Primary);
  for (size_t i = 1; i < 10; ++i) h.Add(Poll(i));
  const auto spans = h.Decimate(TWindow::Minute, 240);
  ASSERT_EQ(spans.size(), 10u);  // 5 s of polls at the right-hand end
  EXPECT_DOUBLE_EQ(spans.front().Begin, 0.0);
  h.Clear();
  EXPECT_TRUE(h.Empty());
  EXPECT_EQ(h.BucketCount(), 0u);
}

}  // namespace
