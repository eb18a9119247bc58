// Programming time stamp and the proposed dataset file name.
#include <gtest/gtest.h>

#include "DeviceStamp.h"

TEST(ProgTimeStamp, CountsSecondsFromTheSecondDayOf1970InLocalTime) {
  EXPECT_EQ(ProgTimeStamp(QDateTime(QDate(1970, 1, 2), QTime(0, 0))), 0u);
  EXPECT_EQ(ProgTimeStamp(QDateTime(QDate(1970, 1, 3), QTime(0, 0, 1))), 86401u);
  // Fractions of a second are cut off, not rounded.
  EXPECT_EQ(ProgTimeStamp(QDateTime(QDate(1970, 1, 2), QTime(0, 0, 59, 999))), 59u);
  // 2026-12-11 12:00 local: 20797 days after 1970-01-02, plus half a day,
  // whatever the time zone or daylight-saving time says.
  const QDate d(2026, 12, 11);
  EXPECT_EQ(QDate(1970, 1, 2).daysTo(d), 20797);
  EXPECT_EQ(ProgTimeStamp(QDateTime(d, QTime(12, 0))), 20797u * 86400u + 43200u);
  EXPECT_EQ(ProgTimeStamp(QDateTime(QDate(2026, 7, 1), QTime(0, 0))),
            static_cast<uint32_t>(QDate(1970, 1, 2).daysTo(QDate(2026, 7, 1)) * 86400));
}

TEST(DefaultDatasetFileName, FollowsTheNamingRule) {
  const QDate d(2026, 12, 11);
  struct {
    const char* tag;
    const char* expected;
  } cases[] = {
      {"TT 101", "TT_101_71300_2026-12-11.dat"},
      {"", "71300_2026-12-11.dat"},
      {"   ", "71300_2026-12-11.dat"},
      {"  TT 101 ", "TT_101_71300_2026-12-11.dat"},
      {"a/b:c*d?e\"f\\g|h", "abcdefgh_71300_2026-12-11.dat"},
      {"<T1>", "(T1)_71300_2026-12-11.dat"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultDatasetFileName(c.tag, "71300", d), c.expected) << c.tag;
  EXPECT_EQ(DefaultDatasetFileName("x", "71900", QDate(2027, 1, 5)), "x_71900_2027-01-05.dat");
}
