// What the hints read and do on the paint surface: each region's reference colour and deepest
// point, which regions are still wrong, and a region filled as one brushed, undoable stroke.
#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace hb::test {
namespace {

using namespace hb::platform;

constexpr Color32 kRed{229, 57, 53, 255}, kBlue{30, 136, 229, 255}, kGreen{67, 160, 71, 255};

// A 240 x 240 picture: a bar at x 150-153 parts a large left region from the right, which a bar
// at y 100-103 parts into a lower and a taller upper region. The reference is red, blue and
// green, with an anti-aliased column of another colour along the left region's edge and a
// column of opaque black (which the rating does not test) at its far left.
class RegionFillTest : public PaintFixture {
 protected:
  static bool isOutline(int x, int y) { return (x >= 150 && x <= 153) || (x > 153 && y >= 100 && y <= 103); }
  static Color32 referenceAt(int x, int y) {
    if (x == 0) return {0, 0, 0, 255};
    if (x == 149) return {240, 150, 140, 255};
    if (x < 150) return kRed;
    return y < 100 ? kBlue : kGreen;
  }
  MobilePaint& open() {
    writePicture(1, 240, 240, [](int x, int y) { return isOutline(x, y) ? outline() : paintable(); }, referenceAt);
    MobilePaint& p = openPicture(1);
    left = p.regions().at(10, 10);
    lower = p.regions().at(200, 10);
    upper = p.regions().at(200, 200);
    return p;
  }
  // Paints the first `share` of region `label`'s pixels with `c`, as strokes would.
  void paintShare(std::uint32_t label, double share, Color32 c) {
    const auto pixels = paint->regions().pixelsOf(label);
    auto& px = MobilePaintAccess::workingPixels(*paint);
    auto& marked = MobilePaintAccess::markedPixels(*paint);
    const std::size_t n = static_cast<std::size_t>(share * static_cast<double>(pixels.size()));
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = pixels[k];
      px[4 * i] = c.r, px[4 * i + 1] = c.g, px[4 * i + 2] = c.b, px[4 * i + 3] = c.a;
      MobilePaintAccess::coloredCount(*paint) += marked[i] ^ 1;
      marked[i] = 1;
    }
  }
  std::uint32_t left = 0, lower = 0, upper = 0;
};

TEST_F(RegionFillTest, EachRegionKnowsItsColourItsTestedPixelsAndItsDeepestPoint) {
  MobilePaint& p = open();
  const RegionReference& want = p.regionReference(true);
  ASSERT_EQ(want.count(), 3);
  struct Case {
    std::uint32_t label;
    Color32 colour;
    int tested;
    int depth;  // to the nearest outline or picture edge, the edge pixels being 1 away
  };
  for (const Case& c : {Case{left, kRed, 149 * 240, 75}, Case{lower, kBlue, 86 * 100, 43}, Case{upper, kGreen, 86 * 136, 43}}) {
    SCOPED_TRACE(c.label);
    const RegionReference::Region& r = want.region(c.label);
    // The edge column is a minority colour and the black column is not tested.
    EXPECT_EQ(r.colour, c.colour);
    EXPECT_EQ(r.testedPixels, c.tested);
    EXPECT_EQ(r.depth, c.depth);
    EXPECT_EQ(p.regions().at(r.centreX, r.centreY), c.label) << "the label point lies in its region";
  }
  EXPECT_EQ(want.region(0).testedPixels, 0);
  EXPECT_EQ(want.region(99).testedPixels, 0);
}

TEST_F(RegionFillTest, RegionsStillWrongAreTheUnpaintedAndMispaintedOnesLargestFirst) {
  MobilePaint& p = open();
  EXPECT_EQ(p.regionsStillWrong(), (std::vector<std::uint32_t>{left, upper, lower}));

  struct Case {
    const char* what;
    std::uint32_t label;
    double share;
    Color32 colour;
    bool stillWrong;
  };
  for (const Case& c : {Case{"all of it in its colour", left, 1.0, kRed, false},
                        Case{"all of it in a far colour", upper, 1.0, {255, 255, 255, 255}, true},
                        Case{"96 % in its colour", lower, 0.96, kBlue, false},
                        Case{"90 % in its colour", lower, 0.90, kBlue, true}}) {
    SCOPED_TRACE(c.what);
    MobilePaintAccess::workingPixels(p) = MobilePaintAccess::maskPixels(p);
    std::fill(MobilePaintAccess::markedPixels(p).begin(), MobilePaintAccess::markedPixels(p).end(), 0);
    MobilePaintAccess::coloredCount(p) = 0;
    paintShare(c.label, c.share, c.colour);
    const auto wrong = p.regionsStillWrong();
    EXPECT_EQ(std::count(wrong.begin(), wrong.end(), c.label), c.stillWrong ? 1 : 0);
    EXPECT_EQ(wrong.size(), c.stillWrong ? 3u : 2u);
  }
}

TEST_F(RegionFillTest, AFillPaintsTheRegionAsOneStrokeThatUndoTakesBack) {
  MobilePaint& p = open();
  const std::vector<std::uint8_t> before = MobilePaintAccess::pixels(p);
  // Part of the upper region is painted already: those pixels are not counted twice.
  paintShare(upper, 0.5, kBlue);
  const int countBefore = MobilePaintAccess::colored(p);
  const std::vector<std::uint8_t> painted = MobilePaintAccess::pixels(p);

  ASSERT_TRUE(p.fillRegion(upper, kGreen));
  const auto region = p.regions().pixelsOf(upper);
  EXPECT_EQ(MobilePaintAccess::colored(p), countBefore + static_cast<int>(region.size() - region.size() / 2));
  const auto& px = MobilePaintAccess::pixels(p);
  for (std::size_t i = 0; i < px.size() / 4; ++i) {
    const bool inside = p.regions().atIndex(i) == upper;
    const Color32 got{px[4 * i], px[4 * i + 1], px[4 * i + 2], px[4 * i + 3]};
    const Color32 was{painted[4 * i], painted[4 * i + 1], painted[4 * i + 2], painted[4 * i + 3]};
    ASSERT_EQ(got, inside ? kGreen : was) << "pixel " << i;
    if (inside) {
      ASSERT_EQ(MobilePaintAccess::marked(p)[i], 1);
    }
  }
  // The next frame uploads it.
  backend.frames(1);
  EXPECT_TRUE(std::equal(px.begin(), px.end(), paint->tex->data().begin()));
  EXPECT_FALSE(MobilePaintAccess::canShowResult(p));

  // One undo takes the whole fill back, to the half-painted region.
  ASSERT_TRUE(p.undoLastStroke());
  EXPECT_EQ(MobilePaintAccess::pixels(p), painted);
  EXPECT_EQ(MobilePaintAccess::colored(p), countBefore);
  EXPECT_NE(MobilePaintAccess::pixels(p), before);

  EXPECT_FALSE(p.fillRegion(0, kGreen)) << "the outlines are no region";
  EXPECT_FALSE(p.fillRegion(4, kGreen));
}

TEST_F(RegionFillTest, AFillThatReachesTheDoneLimitShowsTheResultButtonAtOnce) {
  MobilePaint& p = open();
  ASSERT_TRUE(p.fillRegion(left, kRed));
  ASSERT_TRUE(p.fillRegion(lower, kBlue));
  EXPECT_FALSE(resultButton->activeSelf()) << "below 95 % painted";
  ASSERT_TRUE(p.fillRegion(upper, kGreen));
  EXPECT_TRUE(resultButton->activeSelf());
  EXPECT_TRUE(p.regionsStillWrong().empty());
  // Taking the last fill back hides it again, as after a stroke.
  ASSERT_TRUE(p.undoLastStroke());
  EXPECT_FALSE(resultButton->activeSelf());
}

}  // namespace
}  // namespace hb::test
