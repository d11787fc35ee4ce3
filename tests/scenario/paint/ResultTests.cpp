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
  // All 10 000 pixels paintable and painted white; the reference is opaque white on the first
  // `matched` pixels and transparent, so untested, elsewhere.
  const int matched = GetParam().matched;
  writePicture(1, 100, 100, [](int, int) { return Color32{255, 255, 255, 0}; },
               [matched](int x, int y) { return y * 100 + x < matched ? Color32{255, 255, 255, 255} : Color32{9, 9, 9, 0}; });
  MobilePaint& p = openPicture(1);
  p.paintColor = {255, 255, 255, 255};
  p.brushSize = 100;
  p.DrawCircle(50, 50);
  ASSERT_EQ(MobilePaintAccess::colored(p), 10000);
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{GetParam().stars}));
  EXPECT_EQ(p.matchedPixels(), matched);
  EXPECT_FALSE(p.enableMouse);
}

INSTANTIATE_TEST_SUITE_P(Edges, StarTest,
                         ::testing::Values(StarCase{8500, 3}, StarCase{8499, 2}, StarCase{6000, 2}, StarCase{5999, 1},
                                           StarCase{10000, 3}, StarCase{0, 1}));

TEST_F(ResultTest, PaperNoStampHasTouchedNeverMatches) {
  // The paper is white, like the reference: untouched it earns nothing, painted white it matches.
  writePicture(1, 100, 100, [](int, int) { return Color32{255, 255, 255, 0}; }, [](int, int) { return Color32{250, 250, 250, 255}; });
  MobilePaint& p = openPicture(1);
  p.calculateResult();
  EXPECT_EQ(p.matchedPixels(), 0);
  p.paintColor = {255, 255, 255, 255};
  p.brushSize = 10;
  p.DrawCircle(50, 50);
  p.calculateResult();
  EXPECT_EQ(p.matchedPixels(), discCount(10));
  EXPECT_EQ(receiver.results, (std::vector<int>{1, 1}));
}

TEST_F(ResultTest, ChannelsMatchWithinTheThresholdAndBlackAndClearAreNotTested) {
  writePicture(1, 4, 1, [](int, int) { return Color32{0, 0, 0, 0}; }, [](int x, int) {
    switch (x) {
      case 0: return Color32{128, 128, 128, 255};  // 128 from black: matches
      case 1: return Color32{0, 129, 0, 255};      // one channel 129 away: no match
      case 2: return Color32{0, 0, 0, 255};        // opaque black: not tested
      default: return Color32{0, 0, 0, 1};         // nearly clear black: tested, matches
    }
  });
  MobilePaint& p = openPicture(1);
  ASSERT_EQ(MobilePaintAccess::empty(p), 4);
  p.paintColor = {0, 0, 0, 255};
  p.brushSize = 8;
  p.DrawCircle(1, 0);
  // 2 matched of 4 paintable: 50 %.
  p.calculateResult();
  // The same picture once the second pixel is painted within reach: 3 of 4, 75 %.
  p.paintColor = {0, 1, 0, 255};
  p.brushSize = 1;
  p.DrawCircle(1, 0);
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.matchedPixels(), 3);

  for (auto [a, b, same] : {std::tuple{0, 128, true}, {0, 129, false}, {255, 127, true}, {127, 255, true},
                            {200, 71, false}, {7, 7, true}})
    EXPECT_EQ(p.CompareThreshold(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)), same) << a << " " << b;
  p.differenceThreshold = 0;
  EXPECT_FALSE(p.CompareThreshold(1, 0));
  EXPECT_TRUE(p.CompareThreshold(5, 5));
}

// The rating of a whole picture goes through a wide loop that handles several pixels at once.
// These pictures hold every kind of pixel it must tell apart, spread over the picture so that
// each lane of the loop (and, at odd sizes, the tail after it) sees each kind: channels exactly
// on the threshold and one past it, each way and in each channel; unpainted paper; outlines
// whose reference colour equals the mask's, so only the painted flags keep them out; opaque
// black and transparent reference pixels. The expectation is the rule itself, pixel by pixel.
struct WideCase {
  int w, h, threshold;
};

class WideRatingTest : public ResultTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideRatingTest, CountsExactlyThePaintedPixelsWithinTheThreshold) {
  const auto [w, h, t] = GetParam();
  auto isOutline = [](int x, int y) { return (x * 7 + y * 3) % 23 == 0; };
  auto kind = [](int x, int y) { return (x * 5 + y * 11) % 17; };
  auto base = [](int x, int y) {
    return Color32{static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(x + y * 29), static_cast<std::uint8_t>(x ^ y), 255};
  };
  const Color32 outlineColour{90, 60, 30, 255};
  writePicture(1, w, h, [&](int x, int y) { return isOutline(x, y) ? outlineColour : Color32{255, 255, 255, 0}; },
               [&](int x, int y) {
                 if (isOutline(x, y)) return outlineColour;
                 switch (kind(x, y)) {
                   case 0: return Color32{0, 0, 0, 255};  // not tested
                   case 1: return Color32{200, 10, 10, 0};  // not tested
                   default: return base(x, y);
                 }
               });
  MobilePaint& p = openPicture(1);
  p.differenceThreshold = static_cast<std::uint8_t>(t);
  auto& px = MobilePaintAccess::workingPixels(p);
  auto& marked = MobilePaintAccess::markedPixels(p);
  const auto& ref = MobilePaintAccess::reference(p);
  // The working image: each painted pixel moves one channel by `t` (within) or `t + 1` (past),
  // up or down as fits in a byte; kinds 2 and 3 are left unpainted.
  int expected = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const int k = kind(x, y);
      if (isOutline(x, y) || k == 2 || k == 3) continue;
      std::uint8_t* out = &px[4 * i];
      std::copy(&ref[4 * i], &ref[4 * i] + 4, out);
      const int step = k % 2 == 0 ? t : t + 1, channel = k % 3;
      const int v = out[channel];
      out[channel] = static_cast<std::uint8_t>(v + step <= 255 ? v + step : v - step >= 0 ? v - step : v);
      marked[i] = 1;
      const bool tested = !(ref[4 * i + 3] == 0 || (ref[4 * i + 3] == 255 && ref[4 * i] == 0 && ref[4 * i + 1] == 0 && ref[4 * i + 2] == 0));
      bool within = true;
      for (int c = 0; c < 3; ++c) within = within && std::abs(int(ref[4 * i + c]) - int(out[c])) <= t;
      expected += tested && within;
    }
  p.calculateResult();
  EXPECT_EQ(p.matchedPixels(), expected);
  EXPECT_GT(expected, w * h / 5);  // the case is not empty
}

INSTANTIATE_TEST_SUITE_P(Sizes, WideRatingTest,
                         ::testing::Values(WideCase{1024, 1024, 128}, WideCase{1024, 1024, 40}, WideCase{37, 5, 128},
                                           WideCase{37, 5, 7}, WideCase{61, 3, 0}));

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
