// The picture's regions: every paintable pixel carries the number of the area of paintable
// pixels it belongs to, with the outlines as borders (pixels touching by an edge, not by a
// corner, are connected, so a one-pixel diagonal outline still parts two regions). Labelled
// once when a picture is set up; the brush that stays inside the lines and the hints read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hb {

class RegionLabels {
 public:
  // Label of outline pixels and of points off the picture.
  static constexpr std::uint32_t kOutline = 0;

  // A row's stretch of paintable pixels [x0, x1) and its region.
  struct Run {
    int x0 = 0, x1 = 0;
    std::uint32_t label = kOutline;
  };

  // A region's extent: inclusive pixel bounds, bottom row first as in the surface's buffers.
  struct Info {
    int pixelCount = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
  };

  // Labels a w x h RGBA mask (bottom row first): pixels with alpha at most `outlineAlpha` are
  // paintable. Regions are numbered 1, 2, ... in the order of their first pixel, row by row
  // from the bottom. Returns the number of paintable pixels.
  int build(std::span<const std::uint8_t> rgbaMask, int w, int h, std::uint8_t outlineAlpha);
  void clear();

  int width() const { return width_; }
  int height() const { return height_; }
  // Number of regions; labels run from 1 to this.
  int count() const { return static_cast<int>(info_.size()) - 1; }
  std::uint32_t at(int x, int y) const;
  std::uint32_t atIndex(std::size_t pixel) const;
  // Size and bounding box of region `label` (an empty Info for kOutline or an unknown label).
  const Info& info(std::uint32_t label) const;
  // Pixel indices (y * width + x) of region `label`, in buffer order.
  std::vector<std::size_t> pixelsOf(std::uint32_t label) const;
  // The label at (x, y), or when that is an outline the label of the nearest paintable pixel
  // strictly within `radius` (the first in row order among equally near ones); kOutline if
  // there is none.
  std::uint32_t nearest(int x, int y, int radius) const;

  // The paintable runs of row y, in x order (none for a row off the picture).
  std::span<const Run> row(int y) const;

 private:
  int width_ = 0, height_ = 0;
  // Every row's runs, row by row from the bottom; row y's are [rowStart_[y], rowStart_[y + 1]).
  // Runs rather than a label a pixel: a line-art row holds a few dozen, so the whole picture's
  // fit in well under a megabyte and a stamp finds its pixels a run at a time.
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowStart_;
  std::vector<Info> info_ = std::vector<Info>(1);  // [0] is the outline's, left empty
};

}  // namespace hb
