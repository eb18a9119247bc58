// Terminal hover regions, connection pictures and the embedded drawings.
#include <gtest/gtest.h>

#include <QImage>

#include "Bitmaps.h"
#include "PicturePainter.h"
#include "TerminalPictures.h"

namespace {
struct HoverCase {
  const char* name;
  bool k38r;
  int x, y;
  int terminal;  // 0 = none
};
class TerminalHover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(TerminalHover, FindsTheFirstRegionContainingThePoint) {
  const HoverCase& c = GetParam();
  const TTerminalRegion* r =
      FindTerminal(c.k38r ? K38rTerminalRegions() : KrTerminalRegions(), QPoint(c.x, c.y));
  EXPECT_EQ(r ? r->Terminal : 0, c.terminal);
}

INSTANTIATE_TEST_SUITE_P(
    Points, TerminalHover,
    ::testing::Values(HoverCase{"KrSupplyMinus", false, 90, 20, 8},
                      HoverCase{"KrBetweenRows", false, 50, 70, 0},
                      HoverCase{"KrCornersInclusive", false, 104, 31, 8},
                      HoverCase{"KrTopLeftCorner", false, 84, 2, 8},
                      HoverCase{"KrGapBetweenColumns", false, 83, 20, 0},
                      HoverCase{"KrInputOne", false, 19, 140, 1},
                      HoverCase{"KrOutputPlus", false, 30, 40, 5},
                      // Older housing: right bounds exclusive, so 46 is terminal 7.
                      HoverCase{"K38rSupplyMinus", true, 45, 20, 8},
                      HoverCase{"K38rRightBoundExclusive", true, 46, 20, 7},
                      HoverCase{"K38rAboveSeven", true, 50, 6, 0},
                      HoverCase{"K38rInputOne", true, 123, 130, 1},
                      HoverCase{"K38rOutside", true, 124, 30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalHover, HintNamesTerminalAndText) {
  const TTerminalRegion* r = FindTerminal(KrTerminalRegions(), QPoint(90, 20));
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->String, "rshilfsenergieminus");
  EXPECT_EQ(TerminalHint(*r, "Hilfsenergie -"), "(8) Hilfsenergie -");
  // Every terminal appears once per block, numbered 8 down to 1.
  for (auto regions : {KrTerminalRegions(), K38rTerminalRegions()}) {
    ASSERT_EQ(regions.size(), 8u);
    for (size_t i = 0; i < regions.size(); ++i) EXPECT_EQ(regions[i].Terminal, 8 - int(i));
  }
}

TEST(Pictures, EveryPictureExistsInItsSize) {
  const struct {
    const char* name;
    QSize size;
  } pictures[] = {
      {"IDB_DIP10", {116, 40}},      {"IDB_KR71100", {125, 140}},   {"IDB_KRKLEMMEN", {98, 164}},
      {"IDB_K38R71400", {125, 140}}, {"IDB_K38R72100", {125, 140}}, {"IDB_KLEMMENNR", {125, 140}},
      {"IDB_4POL", {196, 141}},      {"IDB_3POL", {196, 141}},      {"IDB_2POL", {196, 141}},
      {"IDB_TC_INT", {196, 141}},    {"IDB_TC_EXT", {196, 141}},    {"IDB_MVINP", {196, 141}},
      {"IDB_POTI", {196, 141}},      {"IDB_OTHER", {300, 224}},
  };
  for (const auto& p : pictures) {
    EXPECT_TRUE(HasBitmap(p.name)) << p.name;
    EXPECT_EQ(BitmapSize(p.name), p.size) << p.name;
    EXPECT_FALSE(PictureImage(p.name).isNull()) << p.name;
  }
  EXPECT_TRUE(PictureImage("IDB_NO_SUCH_PICTURE").isNull());
}

// The numbers on the overlays sit on the terminals the hover regions name: at
// the centre of every region the overlay is opaque and the block shows a
// terminal (dark or metal), not the housing's light face.
TEST(Pictures, OverlayNumbersLineUpWithRegions) {
  const QImage krBlock = PictureImage(kKrBlockPicture);
  const QImage krOverlay = PictureImage(kKrBlockOverlay);
  for (const TTerminalRegion& r : KrTerminalRegions()) {
    const QPoint c((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_GT(qAlpha(krOverlay.pixel(c - kKrOverlayOffset)), 0) << r.Terminal;
    EXPECT_LT(qGray(krBlock.pixel(c)), 230) << r.Terminal;
  }
  const QImage k38Overlay = PictureImage(kK38rBlockOverlay);
  const QImage k38Block = PictureImage("IDB_K38R71400");
  for (const TTerminalRegion& r : K38rTerminalRegions()) {
    const QPoint c((r.Left + r.Right) / 2, (r.Top + std::min(r.Bottom, 139)) / 2);
    EXPECT_GT(qAlpha(k38Overlay.pixel(c)), 0) << r.Terminal;
    EXPECT_LT(qGray(k38Block.pixel(c)), 230) << r.Terminal;
  }
  // Between the rows nothing is highlighted.
  EXPECT_EQ(qAlpha(krOverlay.pixel(QPoint(50, 70) - kKrOverlayOffset)), 0);
}
}  // namespace
