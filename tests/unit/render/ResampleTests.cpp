// Resampling on the CPU: averages when shrinking (alpha-weighted, so transparent pixels add no
// dark fringe), linear steps when growing, the tint, and that re-doing only the rows a change
// reaches gives the same image as doing it all again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Resample.h"

namespace hb::platform {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// A width × height image, rows bottom first (a texture's layout), filled by f(x, yFromTop).
template <class F>
std::vector<std::uint8_t> image(int width, int height, F f) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba c = f(x, y);
      std::copy(c.begin(), c.end(), px.begin() + ((height - 1 - y) * width + x) * 4);
    }
  return px;
}

std::vector<Rgba> resample(const ResampleSource& src, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h) * 4);
  resampleRows(src, w, h, 0, h, out.data());
  std::vector<Rgba> pixels;
  for (std::size_t i = 0; i < out.size(); i += 4) pixels.push_back({out[i], out[i + 1], out[i + 2], out[i + 3]});
  return pixels;  // rows top first
}

TEST(Resample, ShrinkingAveragesWeightedByAlphaAndTints) {
  // Top-left quarter red, top-right blue, bottom half: opaque green beside transparent black.
  const auto px = image(4, 4, [](int x, int y) -> Rgba {
    if (y < 2) return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    return x % 2 == 0 ? Rgba{0, 200, 0, 255} : Rgba{0, 0, 0, 0};
  });
  const ResampleSource src{px, 4, 4, {0, 0, 4, 4}};
  const auto half = resample(src, 2, 2);
  EXPECT_EQ(half[0], (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(half[1], (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(half[2], (Rgba{0, 200, 0, 128})) << "the transparent pixels lower the alpha, not the colour";
  EXPECT_EQ(half[3], (Rgba{0, 200, 0, 128}));

  ResampleSource tinted = src;
  tinted.tint = {255, 128, 0, 128};
  const auto t = resample(tinted, 2, 2);
  EXPECT_EQ(t[0], (Rgba{255, 0, 0, 128}));
  EXPECT_EQ(t[2], (Rgba{0, 100, 0, 64}));

  // Part of the image: the right column pair of the top half only.
  const auto part = resample({px, 4, 4, {2, 0, 2, 2}}, 1, 1);
  EXPECT_EQ(part[0], (Rgba{0, 0, 255, 255}));
}

TEST(Resample, GrowingStepsLinearlyAndKeepsFlatAreasFlat) {
  const auto px = image(2, 1, [](int x, int) -> Rgba { return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{200, 100, 40, 255}; });
  const auto row = resample({px, 2, 1, {0, 0, 2, 1}}, 4, 1);
  // Pixel centres at source 0 (clamped), 0.25, 0.75 and 1 (clamped).
  EXPECT_EQ(row[0], (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(row[1], (Rgba{50, 25, 10, 255}));
  EXPECT_EQ(row[2], (Rgba{150, 75, 30, 255}));
  EXPECT_EQ(row[3], (Rgba{200, 100, 40, 255}));

  // A one-pixel-wide slice stretched across (a panel's edge) stays one colour.
  const auto slice = image(1, 4, [](int, int y) -> Rgba { return {static_cast<std::uint8_t>(60 * y), 10, 10, 255}; });
  const auto wide = resample({slice, 1, 4, {0, 0, 1, 4}}, 30, 2);
  for (int x = 0; x < 30; ++x) {
    EXPECT_EQ(wide[static_cast<std::size_t>(x)], (Rgba{30, 10, 10, 255})) << x;
    EXPECT_EQ(wide[static_cast<std::size_t>(30 + x)], (Rgba{150, 10, 10, 255})) << x;
  }
}

TEST(Resample, RedoingTheRowsAChangeReachesMatchesRedoingEverything) {
  struct Case {
    int srcW, srcH, dstW, dstH, changedBegin, changedEnd;  // changed rows counted from the top
  };
  for (const Case c : {Case{64, 64, 30, 30, 10, 13}, Case{64, 64, 30, 30, 0, 1}, Case{64, 64, 30, 30, 63, 64},
                       Case{20, 10, 7, 25, 4, 5}, Case{10, 40, 10, 13, 20, 40}}) {
    SCOPED_TRACE(::testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH);
    auto before = image(c.srcW, c.srcH, [](int x, int y) -> Rgba {
      return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), 90, static_cast<std::uint8_t>(255 - x)};
    });
    auto after = before;
    for (int y = c.changedBegin; y < c.changedEnd; ++y)
      for (int x = 0; x < c.srcW; ++x) after[static_cast<std::size_t>(((c.srcH - 1 - y) * c.srcW + x) * 4)] = 250;

    const PixelRect all{0, 0, c.srcW, c.srcH};
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(c.dstW * c.dstH) * 4);
    resampleRows({before, c.srcW, c.srcH, all}, c.dstW, c.dstH, 0, c.dstH, kept.data());
    const RowRange rows = rowsReading(all, c.dstH, c.changedBegin, c.changedEnd);
    ASSERT_LT(rows.begin, rows.end);
    resampleRows({after, c.srcW, c.srcH, all}, c.dstW, c.dstH, rows.begin, rows.end,
                 kept.data() + static_cast<std::size_t>(rows.begin * c.dstW) * 4);

    std::vector<std::uint8_t> fresh(kept.size());
    resampleRows({after, c.srcW, c.srcH, all}, c.dstW, c.dstH, 0, c.dstH, fresh.data());
    EXPECT_EQ(kept, fresh);
    EXPECT_LT(rows.end - rows.begin, c.dstH) << "a change of a few rows redoes only some rows";
  }
  EXPECT_EQ(rowsReading({0, 10, 4, 4}, 2, 0, 10).end, 0) << "rows outside the area reach nothing";
}

// A picture file far larger than a tile becomes one that fits, the right way up and in shape;
// one that fits is left alone.
TEST(Resample, ShrinkToFitKeepsShapeAndOrientation) {
  // 8 x 4, top half red, bottom half blue (rows top first, as an Image holds them).
  Image big{8, 4, std::vector<std::uint8_t>(8 * 4 * 4)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = &big.rgba[static_cast<std::size_t>(y * 8 + x) * 4];
      p[0] = y < 2 ? 255 : 0;
      p[2] = y < 2 ? 0 : 255;
      p[3] = 255;
    }
  Image small = shrinkToFit(big, 4);
  ASSERT_EQ(small.width, 4);
  ASSERT_EQ(small.height, 2);
  ASSERT_EQ(small.rgba.size(), small.byteCount());
  EXPECT_EQ(small.rgba[0], 255) << "the top row is still the red one";
  EXPECT_EQ(small.rgba[small.rgba.size() - 2], 255) << "the bottom row is still the blue one";
  Image same = shrinkToFit(big, 8);
  EXPECT_EQ(same.width, 8);
  EXPECT_EQ(same.rgba, big.rgba);
}

}  // namespace
}  // namespace hb::platform
