// Progress towards the result button, and the star rating against the reference colouring.
#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class ResultTest : public PaintFixture {};

TEST_F(ResultTest, TheButtonShowsAtTheFirstStampAfterTheDoneLimit) {
  // 20 paintable pixels 30 apart: each stamp paints exactly one, and 19 of 20 is the 95 % limit.
  writePicture(1, 600, 60, [](int x, int y) { return y == 30 && x % 30 == 15 ? paintable() : outline(); },
               [](int, int) { return Color32{255, 255, 255, 255}; });
  MobilePaint& p = openPicture(1);
  ASSERT_EQ(MobilePaintAccess::empty(p), 20);
  for (int k = 0; k < 19; ++k) p.DrawCircle(15 + 30 * k, 30);
  EXPECT_EQ(MobilePaintAccess::colored(p), 19);
  EXPECT_FALSE(resultButton->activeSelf());  // the 19th stamp tested 18 of 20 before painting
  p.DrawCircle(5, 5);                        // any stamp, even one that paints nothing
  EXPECT_TRUE(resultButton->activeSelf());
  EXPECT_TRUE(MobilePaintAccess::canShowResult(p));
  resultButton->setActive(false);
  p.DrawCircle(15 + 30 * 19, 30);
  EXPECT_FALSE(resultButton->activeSelf());  // shown once only
}

struct StarCase {
  int matched;  // of 10 000 paintable pixels
  int stars;
};

class StarTest : public ResultTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, ThresholdsAtTheirExactEdges) {
  // All 10 000 pixels paintable; the reference is opaque white (what the unpainted surface
  // holds) on the first `matched` pixels and transparent, so untested, elsewhere.
  const int matched = GetParam().matched;
  writePicture(1, 100, 100, [](int, int) { return Color32{255, 255, 255, 0}; },
               [matched](int x, int y) { return y * 100 + x < matched ? Color32{255, 255, 255, 255} : Color32{9, 9, 9, 0}; });
  MobilePaint& p = openPicture(1);
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{GetParam().stars}));
  EXPECT_FALSE(p.enableMouse);
}

INSTANTIATE_TEST_SUITE_P(Edges, StarTest,
                         ::testing::Values(StarCase{8500, 3}, StarCase{8499, 2}, StarCase{6000, 2}, StarCase{5999, 1},
                                           StarCase{10000, 3}, StarCase{0, 1}));

TEST_F(ResultTest, ChannelsMatchWithinTheThresholdAndBlackAndClearAreNotTested) {
  writePicture(1, 4, 1, [](int, int) { return Color32{0, 0, 0, 0}; }, [](int x, int) {
    switch (x) {
      case 0: return Color32{128, 128, 128, 255};  // 128 from the surface's black: matches
      case 1: return Color32{0, 129, 0, 255};      // one channel 129 away: no match
      case 2: return Color32{0, 0, 0, 255};        // opaque black: not tested
      default: return Color32{0, 0, 0, 1};         // nearly clear black: tested, matches
    }
  });
  MobilePaint& p = openPicture(1);
  ASSERT_EQ(MobilePaintAccess::empty(p), 4);
  // 2 matched of 4 paintable: 50 %.
  p.calculateResult();
  // The same picture once the second pixel is painted within reach: 3 of 4, 75 %.
  p.paintColor = {0, 1, 0, 255};
  p.brushSize = 1;
  p.DrawCircle(1, 0);
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{1, 2}));

  for (auto [a, b, same] : {std::tuple{0, 128, true}, {0, 129, false}, {255, 127, true}, {127, 255, true},
                            {200, 71, false}, {7, 7, true}})
    EXPECT_EQ(p.CompareThreshold(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)), same) << a << " " << b;
  p.differenceThreshold = 0;
  EXPECT_FALSE(p.CompareThreshold(1, 0));
  EXPECT_TRUE(p.CompareThreshold(5, 5));
}

TEST_F(ResultTest, AMaskWithNothingToPaintRatesOneStar) {
  writePicture(1, 8, 8, [](int, int) { return outline(); }, [](int, int) { return Color32{255, 0, 0, 255}; });
  MobilePaint& p = openPicture(1);
  ASSERT_EQ(MobilePaintAccess::empty(p), 0);
  p.DrawCircle(4, 4);
  EXPECT_FALSE(resultButton->activeSelf());
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{1}));
}

TEST_F(ResultTest, AfterTheResultInputIsIgnoredUntilEnabledAgain) {
  writePicture(1, 240, 240, [](int, int) { return paintable(); }, [](int, int) { return Color32{255, 0, 0, 255}; });
  MobilePaint& p = openPicture(1);
  p.calculateResult();
  backend.drag(screenOf(100, 100), screenOf(150, 100), 0.2f);
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  p.enableMouse = true;  // bonus time
  p.paintColor = {255, 0, 0, 255};
  backend.drag(screenOf(100, 100), screenOf(150, 100), 0.2f);
  EXPECT_GT(MobilePaintAccess::colored(p), 0);
  p.calculateResult();
  EXPECT_EQ(receiver.results.size(), 2u);
}

}  // namespace
}  // namespace hb::test
