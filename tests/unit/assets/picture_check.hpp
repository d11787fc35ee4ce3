// Measurements over one baked picture (mask + reference) used by the asset tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hb::assets {

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> px;  // top row first, 4 bytes a pixel
  const std::uint8_t* at(int x, int y) const { return px.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Throws std::runtime_error naming the file.
Rgba loadPng(const std::filesystem::path& path);

// A paintable region: a 4-connected set of pixels with mask alpha 128 or less.
struct Region {
  std::size_t area = 0;
  // Pixels that a disc of the minimum width, lying wholly inside the region, can reach.
  std::size_t reachable = 0;
  int x = 0, y = 0;  // one of its pixels, for messages
};

struct PictureStats {
  std::size_t paintable = 0;
  std::vector<Region> regions;
};

// Splits the mask into paintable regions and measures, for each, how much of it a disc of
// diameter `minWidth` can cover without crossing an outline.
PictureStats analyseMask(const Rgba& mask, int minWidth);

// Seconds an adult needs to brush 95 % of the picture: the paintable area swept by a brush of
// radius `brushRadius` at `speed` pixels a second, plus `perRegion` seconds to move to each
// region and aim at it.
double brushingSeconds(const PictureStats& stats, int brushRadius, double speed, double perRegion);

using Rgb = std::array<int, 3>;

// The picture's background as a child sees it: of the colours in `palette`, the one that covers
// most of the one-pixel frame `inset` pixels in from the reference's edges (outlines and
// anti-aliased seams do not count; an inset past the outline width sees through a picture that
// is framed by a line). Returns {-1, -1, -1} when no frame pixel is a palette colour.
Rgb backgroundColour(const Rgba& reference, const std::vector<Rgb>& palette, int inset);

}  // namespace hb::assets
