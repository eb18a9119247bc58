// Plain logic behind the selection window: recent-file rotation, the short
// path form, the model probe of a dataset file and the About notice lines.
#include <gtest/gtest.h>

#include "AboutText.h"
#include "DatasetProbe.h"
#include "RecentFiles.h"
#include "SelectionGeometry.h"

namespace {

struct RotationCase {
  const char* name;
  TRecentFiles before;
  const char* current;
  TRecentFiles after;
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RecentRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RecentRotation, MovesTheCurrentFileToTheTop) {
  TRecentFiles e = GetParam().before;
  RotateRecentFiles(e, GetParam().current);
  EXPECT_EQ(e, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentRotation,
    ::testing::Values(
        RotationCase{"AlreadyFirst", {"a", "b", "c", "d"}, "a", {"a", "b", "c", "d"}},
        RotationCase{"SecondSwaps", {"a", "b", "c", "d"}, "b", {"b", "a", "c", "d"}},
        RotationCase{"ThirdMovesUpFourthStays", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
        RotationCase{"FourthLeavesNoDuplicate", {"a", "b", "c", "d"}, "d", {"d", "a", "b", "c"}},
        RotationCase{"NewPushesOldestOut", {"a", "b", "c", "d"}, "n", {"n", "a", "b", "c"}},
        RotationCase{"IntoEmptyList", {"", "", "", ""}, "n", {"n", "", "", ""}},
        RotationCase{"EmptyChangesNothing", {"a", "b", "", ""}, "", {"a", "b", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortenPath, ShortensOnlyLongPathsKeepingAnchorFileAndWhatFits) {
  const struct {
    const char* in;
    int max;
    const char* out;
  } cases[] = {
      {"", 50, ""},
      // Short enough: as it is.
      {"/home/anna/Anlagen/Kessel_3.dat", 50, "/home/anna/Anlagen/Kessel_3.dat"},
      {"C:\\Daten\\Anlage\\k.dat", 50, "C:/Daten/Anlage/k.dat"},
      // Too long: anchor, " ... " and the last folders that fit.
      {"/home/anna/Anlagen/Kessel_3.dat", 30, "/home/ ... /Kessel_3.dat"},
      {"/home/anna/Anlagen/Bereich_Nord/Kessel_3.dat", 40, "/home/ ... /Bereich_Nord/Kessel_3.dat"},
      {"/home/Kessel_3.dat", 10, "/home/Kessel_3.dat"},  // nothing to leave out
      {"/Kessel_3.dat", 5, "/Kessel_3.dat"},
      {"Kessel_3.dat", 5, "Kessel_3.dat"},
      {"daten/alt/k.dat", 10, "daten/ ... /k.dat"},
      {"C:\\Daten\\Anlage\\k.dat", 10, "C:/ ... /k.dat"},
      {"C:\\k.dat", 5, "C:/k.dat"},
      {"//server/share/x/k.dat", 10, "//server/share/ ... /k.dat"},
      {"/media/usb/Projekte/2026/Werk_Nord/Halle_3/Kessel_3.dat", 50,
       "/media/ ... /2026/Werk_Nord/Halle_3/Kessel_3.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPath(c.in, c.max), QString(c.out)) << c.in;
}

TEST(DatasetProbe, BytesThreeAndFourSelectTheModel) {
  const auto table = BuiltInDeviceTable();
  const struct {
    QByteArray head;
    int row;
  } cases[] = {
      {QByteArray::fromHex("000000020200000000ff"), kRowKR71300},
      {QByteArray::fromHex("ffffff0208"), kRowKR71900},
      {QByteArray::fromHex("0000000001"), kRowK38R72100},
      {QByteArray::fromHex("0000000000"), kRowK38R71400},
      {QByteArray::fromHex("00000002"), -1},  // four bytes: byte 4 reads as 0xFF
      {QByteArray(), -1},
      {QByteArray::fromHex("0000000303"), -1},  // foreign code
      {QByteArray("%PDF-1.4\n"), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DetectDeviceRow(c.head, table), c.row) << c.head.toHex().toStdString();
}

TEST(SelectionGeometry, RestoredPositionMustLeaveTheTitleBarReachable) {
  const QRect monitor(0, 0, 1920, 1080);
  const struct {
    QRect window;
    bool on;
  } cases[] = {
      {{10, 10, 600, 400}, true},
      {{-600, 10, 600, 400}, true},  // right edge exactly at the monitor's left
      {{-601, 10, 600, 400}, false},
      {{1880, 10, 600, 400}, true},  // 40 pixels still visible
      {{1881, 10, 600, 400}, false},
      {{10, -1, 600, 400}, false},  // title bar above the monitor
      {{10, 1020, 600, 400}, true},
      {{10, 1021, 600, 400}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOnMonitor(c.window, monitor), c.on) << c.window.x() << "," << c.window.y();
  // A second monitor to the left counts on its own coordinates.
  EXPECT_TRUE(IsOnMonitor({-1500, 100, 600, 400}, QRect(-1920, 0, 1920, 1080)));
}

TEST(SelectionGeometry, ListButtonsAndPanelsFollowTheClientArea) {
  const TSelectionLayout l = LayoutSelectionWindow(QSize(600, 380), 600, QSize(140, 30),
                                                   QSize(160, 30), QSize(140, 30), 150);
  EXPECT_EQ(l.List, QRect(12, 12, 576, 280));
  EXPECT_EQ(l.ButtonStart, QRect(12, 304, 140, 30));
  EXPECT_EQ(l.ButtonAutoStart, QRect(158, 304, 160, 30));
  EXPECT_EQ(l.ButtonClose, QRect(448, 304, 140, 30));
  EXPECT_EQ(l.Panel0Width, 420);
}

TEST(AboutText, NoticeLinesFromCompanyAndAddress) {
  EXPECT_EQ(AboutNoticeLines("(c)", "", ""), (QStringList{"(c)", ""}));
  EXPECT_EQ(AboutNoticeLines("(c)", "Muster GmbH", "Weg 1|12345 Ort|DE"),
            (QStringList{"(c)", "Muster GmbH", "Weg 1", "12345 Ort", "DE"}));
  EXPECT_EQ(AboutNoticeLines("(c)", "M", "a||b|"), (QStringList{"(c)", "M", "a", "b"}));
  EXPECT_EQ(AboutNoticeLines("(c)", "M", "1|2|3|4|5|6|7|8|9|10|11").size(), 12);
}

TEST(AboutText, FormatTextFillsTheFirstPlaceholderOnly) {
  EXPECT_EQ(FormatText("Mit %s können Sie:", "VESTRIN"), "Mit VESTRIN können Sie:");
  EXPECT_EQ(FormatText("Verwendungshinweis", "VESTRIN"), "Verwendungshinweis");
  EXPECT_EQ(FormatText("%s und %s", "A"), "A und %s");
}

}  // namespace
