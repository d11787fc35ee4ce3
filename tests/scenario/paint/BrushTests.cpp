// Brush stamps, the line walk between stamps, and painting by finger and mouse.
#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class BrushTest : public PaintFixture {
 protected:
  // A 240 x 240 picture, all paintable unless the mask says otherwise.
  MobilePaint& open(const PixelFn& mask = [](int, int) { return paintable(); }, float offset = 0) {
    writePicture(1, 240, 240, mask, [](int, int) { return Color32{0, 0, 255, 255}; });
    return openPicture(1, offset);
  }
  static PixelSet unite(std::initializer_list<PixelSet> sets) {
    PixelSet out;
    for (const auto& s : sets) out.insert(s.begin(), s.end());
    return out;
  }
  Color32 pixelAt(int x, int y) const {
    const auto& px = MobilePaintAccess::pixels(*paint);
    std::size_t i = (static_cast<std::size_t>(y) * 240 + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
};

TEST_F(BrushTest, AStampPaintsTheOpenDiscAndNeverAnOutline) {
  // Column 100 is outline (alpha 129); column 90 has alpha 128 and is paintable.
  MobilePaint& p = open([](int x, int) {
    if (x == 100) return Color32{0, 0, 0, 129};
    if (x == 90) return Color32{255, 255, 255, 128};
    return paintable();
  });
  p.paintColor = {9, 8, 7, 255};
  p.DrawCircle(100, 100);
  PixelSet expected = disc(100, 100, 24, 240, 240);
  std::erase_if(expected, [](auto px) { return px.first == 100; });
  EXPECT_EQ(paintedSet(), expected);
  EXPECT_EQ(MobilePaintAccess::colored(p), static_cast<int>(expected.size()));
  EXPECT_EQ(pixelAt(100, 100), (Color32{0, 0, 0, 129}));
  EXPECT_EQ(pixelAt(90, 100), (Color32{9, 8, 7, 255}));
  // Distance exactly 24 is outside; one pixel in is inside.
  for (auto [x, y] : {std::pair{124, 100}, {76, 100}, {110, 124}, {110, 76}}) EXPECT_FALSE(paintedSet().count({x, y})) << x << "," << y;
  for (auto [x, y] : {std::pair{123, 100}, {77, 100}, {101, 123}, {101, 77}}) EXPECT_TRUE(paintedSet().count({x, y})) << x << "," << y;
  EXPECT_EQ(discCount(24) - 47, static_cast<int>(expected.size()));  // the outline column held 47 of them
}

TEST_F(BrushTest, AStampAtTheCornerPaintsOnlyTheQuarterInside) {
  MobilePaint& p = open();
  p.DrawCircle(0, 0);
  EXPECT_EQ(paintedSet(), disc(0, 0, 24, 240, 240));
  int quarter = 0;
  for (int dy = 0; dy < 24; ++dy)
    for (int dx = 0; dx < 24; ++dx) quarter += dx * dx + dy * dy < 576;
  EXPECT_EQ(MobilePaintAccess::colored(p), quarter);
  p.DrawCircle(239, 239);
  p.DrawCircle(-30, 100);  // wholly outside: nothing
  EXPECT_EQ(MobilePaintAccess::colored(p), 2 * quarter);
}

TEST_F(BrushTest, RepaintingOverwritesTheColourAndCountsOnce) {
  MobilePaint& p = open();
  p.paintColor = {200, 0, 0, 255};
  p.DrawCircle(120, 120);
  p.paintColor = {0, 0, 200, 128};
  p.DrawCircle(120, 120);
  EXPECT_EQ(MobilePaintAccess::colored(p), discCount(24));
  EXPECT_EQ(pixelAt(120, 120), (Color32{0, 0, 200, 128}));
  EXPECT_EQ(pixelAt(140, 130), (Color32{0, 0, 200, 128}));
}

struct LineCase {
  const char* name;
  Vec2 start, end;
  std::vector<std::pair<int, int>> stamps;  // the 13th, 26th and 39th of the 40 points walked
};

class LineWalkTest : public BrushTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineWalkTest, StampsEveryThirteenthPointAfterTheStart) {
  MobilePaint& p = open();
  p.DrawLine(GetParam().start, GetParam().end);
  PixelSet expected;
  for (auto [x, y] : GetParam().stamps) {
    PixelSet d = disc(x, y, 24, 240, 240);
    expected.insert(d.begin(), d.end());
  }
  EXPECT_EQ(paintedSet(), expected);
}

INSTANTIATE_TEST_SUITE_P(Walks, LineWalkTest,
                         ::testing::Values(LineCase{"Right", {60.7f, 120.2f}, {99.9f, 120.9f}, {{72, 120}, {85, 120}, {98, 120}}},
                                           LineCase{"Down", {120, 99}, {120, 60}, {{120, 87}, {120, 74}, {120, 61}}},
                                           LineCase{"DiagonalBack", {100, 100}, {61, 61}, {{88, 88}, {75, 75}, {62, 62}}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BrushTest, AStrokeStampsEachFrameAndBridgesOnlyGapsWiderThanTheBrush) {
  open();
  // 20 pixels in one frame: the two stamps overlap, no line between them.
  backend.touchDown(0, screenOf(50, 100));
  backend.frames(1);
  EXPECT_TRUE(pointer->activeSelf());
  backend.touchMove(0, screenOf(70, 100));
  backend.frames(1);
  EXPECT_EQ(paintedSet(), unite({disc(50, 100, 24, 240, 240), disc(70, 100, 24, 240, 240)}));
  EXPECT_FALSE(paintedSet().count({60, 122}));
  // 30 pixels: the new point and a line, which stamps at 62 and 75 of the walk from 50 to 80.
  backend.touchUp(0, screenOf(70, 100));
  backend.frames(1);
  EXPECT_FALSE(pointer->activeSelf());
  backend.touchDown(0, screenOf(50, 180));
  backend.frames(1);
  backend.touchMove(0, screenOf(80, 180));
  backend.frames(1);
  PixelSet second = unite({disc(50, 180, 24, 240, 240), disc(80, 180, 24, 240, 240), disc(62, 180, 24, 240, 240),
                           disc(75, 180, 24, 240, 240)});
  PixelSet all = unite({disc(50, 100, 24, 240, 240), disc(70, 100, 24, 240, 240), second});
  EXPECT_EQ(paintedSet(), all);
  EXPECT_TRUE(paintedSet().count({62, 202}));
}

TEST_F(BrushTest, APressOffThePictureNeverPaints) {
  open();
  backend.touchDown(0, {10, 10});  // above the picture
  backend.frames(1);
  for (int i = 1; i <= 10; ++i) {
    backend.touchMove(0, screenOf(12.0f * static_cast<float>(i), 120));
    backend.frames(1);
  }
  EXPECT_TRUE(paintedSet().empty());
  EXPECT_FALSE(pointer->activeSelf());
  backend.touchUp(0, screenOf(120, 120));
  backend.frames(1);
}

TEST_F(BrushTest, ALeftAndReenteredStrokeStartsAfreshWithoutALine) {
  open();
  backend.touchDown(0, screenOf(200, 100));
  backend.frames(1);
  backend.touchMove(0, {535, 960 - 341});  // right of the picture, still pressed
  backend.frames(1);
  backend.touchMove(0, screenOf(200, 160));
  backend.frames(1);
  EXPECT_EQ(paintedSet(), unite({disc(200, 100, 24, 240, 240), disc(200, 160, 24, 240, 240)}));
}

TEST_F(BrushTest, TwoFingersOrASelectedControlStopPainting) {
  open();
  backend.touchDown(0, screenOf(60, 60));
  backend.frames(1);
  const PixelSet first = paintedSet();
  backend.touchDown(1, screenOf(200, 200));
  backend.frames(1);
  backend.touchMove(0, screenOf(120, 60));
  backend.frames(1);
  EXPECT_EQ(paintedSet(), first);
  backend.touchUp(1, screenOf(200, 200));
  backend.touchUp(0, screenOf(120, 60));
  backend.frames(2);

  selection.selected = true;
  backend.drag(screenOf(60, 180), screenOf(180, 180), 0.25f);
  EXPECT_EQ(paintedSet(), first);
  selection.selected = false;
  backend.drag(screenOf(60, 180), screenOf(180, 180), 0.25f);
  EXPECT_TRUE(paintedSet().count({120, 180}));
}

// The first finger stays down through a pinch: once the second is lifted it paints on, but
// from where it now is, with no line back to where it was before the pinch.
TEST_F(BrushTest, AStrokeThatOutlastsASecondFingerGoesOnAfresh) {
  open();
  backend.touchDown(0, screenOf(60, 60));
  backend.frames(1);
  backend.touchDown(1, screenOf(200, 200));
  backend.frames(1);
  backend.touchMove(0, screenOf(120, 60));
  backend.touchMove(1, screenOf(210, 200));
  backend.frames(1);
  backend.touchUp(1, screenOf(210, 200));
  backend.frames(1);
  backend.frames(1);
  EXPECT_EQ(paintedSet(), unite({disc(60, 60, 24, 240, 240), disc(120, 60, 24, 240, 240)}));
  EXPECT_FALSE(paintedSet().count({90, 60}));
  // Then the stroke is an ordinary one again: a wide move is bridged.
  backend.touchMove(0, screenOf(120, 120));
  backend.frames(1);
  EXPECT_TRUE(paintedSet().count({120, 90}));
  backend.touchUp(0, screenOf(120, 120));
  backend.frames(1);
}

TEST_F(BrushTest, ThePaintPointSitsPointerOffsetWorldUnitsAboveTheFinger) {
  open([](int, int) { return paintable(); }, 100);
  // 100 world units at 1300 half-height on 960 pixels: 36.92 screen pixels, 18.46 texels.
  const Vec2 finger = screenOf(100, 50);
  backend.touchDown(0, finger);
  backend.frames(1);
  EXPECT_EQ(paintedSet(), disc(100, 68, 24, 240, 240));
  const Vec3 marker = pointer->transform().position();
  EXPECT_NEAR(marker.x, finger.x, 1e-3);
  EXPECT_NEAR(marker.y, (960 - finger.y) + 100 * 960.0f / 2600.0f, 1e-3);
  EXPECT_TRUE(pointer->activeSelf());
}

TEST_F(BrushTest, TheMousePaintsOnTheDesktop) {
  open();
  backend.mouseDown(screenOf(30, 30));
  backend.frames(1);
  backend.mouseMove(screenOf(30, 90));
  backend.frames(1);
  backend.mouseUp(screenOf(30, 90));
  backend.frames(1);
  EXPECT_TRUE(paintedSet().count({30, 60}));  // bridged by the line
  EXPECT_TRUE(paintedSet().count({30, 90}));
  backend.mouseMove(screenOf(30, 200));  // moving without a button paints nothing
  backend.frames(1);
  EXPECT_FALSE(paintedSet().count({30, 200}));
}

}  // namespace
}  // namespace hb::test
