// The picture's regions, the brush that stays inside the lines, and strokes that start below
// the picture.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

// A 240 x 240 picture parted by a four-pixel bar (x 118-121) and, on its right, a one-pixel
// diagonal (x - y = 130): three regions, the diagonal parting the two right ones although
// their pixels touch at the corners.
bool barAndDiagonal(int x, int y) { return (x >= 118 && x <= 121) || (x > 121 && x - y == 130); }

class RegionTest : public PaintFixture {
 protected:
  MobilePaint& open(const std::function<bool(int, int)>& isOutline = barAndDiagonal, float offset = 0) {
    writePicture(1, 240, 240, [isOutline](int x, int y) { return isOutline(x, y) ? outline() : paintable(); },
                 [](int, int) { return Color32{0, 0, 255, 255}; });
    return openPicture(1, offset);
  }
  void TearDown() override {
    GameConfig::brushEnabled = false;
    PaintFixture::TearDown();
  }
  // Painted pixels that lie outside region `label`.
  int paintedOutside(std::uint32_t label) const {
    int n = 0;
    for (const auto& [x, y] : paintedSet()) n += paint->regions().at(x, y) != label;
    return n;
  }
};

TEST_F(RegionTest, RegionsAreTheAreasTheOutlinesPartWithTheirSizesAndBoxes) {
  const RegionLabels& r = open().regions();
  ASSERT_EQ(r.count(), 3);
  // Numbered by their first pixel from the bottom row: left, upper right, lower right.
  EXPECT_EQ(r.at(10, 10), 1u);
  EXPECT_EQ(r.at(125, 0), 2u);
  EXPECT_EQ(r.at(200, 230), 2u);
  EXPECT_EQ(r.at(131, 0), 3u);
  EXPECT_EQ(r.at(130, 1), 2u);  // corner to corner with (131, 0), across the diagonal
  EXPECT_EQ(r.at(119, 50), RegionLabels::kOutline);
  EXPECT_EQ(r.at(-1, 5), RegionLabels::kOutline);
  EXPECT_EQ(r.at(240, 5), RegionLabels::kOutline);

  // The lower right triangle: rows 0 to 108, x from y + 131 to 239.
  const RegionLabels::Info& tri = r.info(3);
  EXPECT_EQ(tri.pixelCount, 109 * 110 / 2);
  EXPECT_EQ(std::tuple(tri.minX, tri.minY, tri.maxX, tri.maxY), std::tuple(131, 0, 239, 108));
  EXPECT_EQ(r.info(1).pixelCount, 118 * 240);
  EXPECT_EQ(r.info(1).pixelCount + r.info(2).pixelCount + r.info(3).pixelCount, MobilePaintAccess::empty(*paint));
  const auto pixels = r.pixelsOf(3);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(tri.pixelCount));
  for (std::size_t i : pixels) EXPECT_EQ(r.atIndex(i), 3u);
  EXPECT_TRUE(r.pixelsOf(RegionLabels::kOutline).empty());
  EXPECT_EQ(r.info(99).pixelCount, 0);

  // From an outline, the nearest region within reach.
  EXPECT_EQ(r.nearest(119, 50, 24), 1u);
  EXPECT_EQ(r.nearest(120, 50, 24), 2u);
  EXPECT_EQ(r.nearest(120, 50, 3), 2u);
  EXPECT_EQ(r.nearest(120, 50, 2), RegionLabels::kOutline);  // strictly within the radius
}

TEST_F(RegionTest, ArmsThatMeetHigherUpAreOneRegion) {
  // A bar from the bottom that stops short of the top: the two sides join above it.
  const RegionLabels& r = open([](int x, int y) { return x >= 100 && x <= 103 && y < 150; }).regions();
  EXPECT_EQ(r.count(), 1);
  EXPECT_EQ(r.at(10, 0), r.at(200, 0));
}

TEST_F(RegionTest, InsideTheLinesAStrokePaintsOnlyTheRegionItStartedIn) {
  MobilePaint& p = open();
  GameConfig::brushEnabled = true;
  // Across the bar and on into the upper right region, in wide moves bridged by lines.
  backend.drag(screenOf(60, 100), screenOf(200, 100), 0.1f);
  EXPECT_GT(MobilePaintAccess::colored(p), 0);
  EXPECT_EQ(paintedOutside(1), 0);
  EXPECT_TRUE(paintedSet().count({100, 100}));
  EXPECT_FALSE(paintedSet().count({200, 100}));

  // A stroke that starts on the bar keeps to the nearest region: here the right one.
  backend.drag(screenOf(120, 200), screenOf(30, 200), 0.1f);
  EXPECT_TRUE(paintedSet().count({130, 200}));
  EXPECT_FALSE(paintedSet().count({60, 200}));

  // Off again, the brush crosses the lines as before.
  GameConfig::brushEnabled = false;
  backend.drag(screenOf(60, 30), screenOf(200, 30), 0.1f);
  EXPECT_TRUE(paintedSet().count({200, 30}));
  EXPECT_TRUE(paintedSet().count({125, 30}));
}

TEST_F(RegionTest, APressBelowThePictureWhosePaintPointIsOnItPaintsTheBottomStrip) {
  // 100 world units above the finger is 18.46 texels: a finger 10 texels below the picture
  // paints at row 8, one 30 below would paint off the picture and does nothing.
  open([](int, int) { return false; }, 100);
  backend.touchDown(0, screenOf(60, -10));
  backend.frames(1);
  EXPECT_EQ(paintedSet(), disc(60, 8, 24, 240, 240));
  EXPECT_TRUE(pointer->activeSelf());
  backend.touchUp(0, screenOf(60, -10));
  backend.frames(1);

  backend.touchDown(0, screenOf(180, -30));
  backend.frames(1);
  backend.touchMove(0, screenOf(180, 60));
  backend.frames(1);
  EXPECT_FALSE(paintedSet().count({180, 78}));
  backend.touchUp(0, screenOf(180, 60));
  backend.frames(1);
}

}  // namespace
}  // namespace hb::test
