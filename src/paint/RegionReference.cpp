#include "paint/RegionReference.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "paint/RegionLabels.h"

namespace hb {

namespace {

std::uint32_t wordOf(const std::uint8_t* rgba) {
  std::uint32_t w;
  std::memcpy(&w, rgba, 4);
  return w;
}

}  // namespace

void RegionReference::clear() {
  regions_.assign(1, Region{});
  built_ = centresPlaced_ = false;
}

const RegionReference::Region& RegionReference::region(std::uint32_t label) const {
  return label < regions_.size() ? regions_[label] : regions_[0];
}

void RegionReference::build(const RegionLabels& labels, std::span<const std::uint8_t> reference) {
  const std::size_t w = static_cast<std::size_t>(labels.width()), h = static_cast<std::size_t>(labels.height());
  assert(reference.size() == w * h * 4 && "RegionReference::build: the reference must match the labelled picture");
  clear();
  if (reference.size() != w * h * 4) return;
  regions_.assign(static_cast<std::size_t>(labels.count()) + 1, Region{});

  // A majority vote per region (Boyer and Moore's): one pass, no histogram, and it finds the
  // colour that more than half of the tested pixels share, which a flat fill with thin
  // anti-aliased edges always has.
  std::vector<std::uint32_t> candidate(regions_.size(), 0);
  std::vector<int> votes(regions_.size(), 0);
  for (std::size_t y = 0; y < h; ++y)
    for (const RegionLabels::Run& r : labels.row(static_cast<int>(y)))
      for (int x = r.x0; x < r.x1; ++x) {
        const std::uint8_t* px = reference.data() + (y * w + static_cast<std::size_t>(x)) * 4;
        if (!tested(px)) continue;
        ++regions_[r.label].testedPixels;
        const std::uint32_t c = wordOf(px);
        int& v = votes[r.label];
        if (v == 0) {
          candidate[r.label] = c;
          v = 1;
        } else {
          v += candidate[r.label] == c ? 1 : -1;
        }
      }
  for (std::size_t i = 1; i < regions_.size(); ++i) {
    std::uint8_t c[4];
    std::memcpy(c, &candidate[i], 4);
    regions_[i].colour = {c[0], c[1], c[2], 255};
  }
  built_ = true;
}

void RegionReference::placeCentres(const RegionLabels& labels) {
  if (!built_ || centresPlaced_ || static_cast<int>(regions_.size()) != labels.count() + 1) return;
  centresPlaced_ = true;
  // Distance to the nearest outline or picture edge, in two sweeps over the picture (the
  // chessboard measure: each pixel takes one more than its least neighbour seen so far). A
  // frame of zeros one pixel wide around the picture stands for the edge, so the sweeps need
  // no bounds tests.
  const int w = labels.width(), h = labels.height();
  const std::size_t stride = static_cast<std::size_t>(w) + 2;
  std::vector<std::uint16_t> dist(stride * (static_cast<std::size_t>(h) + 2), 0);
  auto rowOf = [&](int y) { return dist.data() + (static_cast<std::size_t>(y) + 1) * stride + 1; };
  constexpr std::uint16_t kFar = 0xFFFF;
  for (int y = 0; y < h; ++y)
    for (const RegionLabels::Run& r : labels.row(y)) std::fill(rowOf(y) + r.x0, rowOf(y) + r.x1, kFar);
  auto least = [](std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) { return std::min(std::min(a, b), std::min(c, d)); };
  for (int y = 0; y < h; ++y) {
    std::uint16_t* row = rowOf(y);
    const std::uint16_t* below = row - stride;
    for (int x = 0; x < w; ++x)
      if (row[x] != 0) row[x] = std::min<std::uint16_t>(row[x], least(row[x - 1], below[x - 1], below[x], below[x + 1]) + 1);
  }
  for (int y = h - 1; y >= 0; --y) {
    std::uint16_t* row = rowOf(y);
    const std::uint16_t* above = row + stride;
    for (int x = w - 1; x >= 0; --x)
      if (row[x] != 0) row[x] = std::min<std::uint16_t>(row[x], least(row[x + 1], above[x + 1], above[x], above[x - 1]) + 1);
  }
  // The deepest depth and the middle (mean pixel) of each region; then, of the pixels at least
  // three quarters as deep as the deepest, the one nearest the middle: a label in a long
  // stroke of a shape sits half-way along it rather than at its first row.
  std::vector<double> sumX(regions_.size(), 0), sumY(regions_.size(), 0);
  std::vector<int> count(regions_.size(), 0), deepest(regions_.size(), 0);
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* row = rowOf(y);
    for (const RegionLabels::Run& r : labels.row(y)) {
      const int n = r.x1 - r.x0;
      sumX[r.label] += (static_cast<double>(r.x0) + r.x1 - 1) * 0.5 * n;
      sumY[r.label] += static_cast<double>(y) * n;
      count[r.label] += n;
      for (int x = r.x0; x < r.x1; ++x) deepest[r.label] = std::max<int>(deepest[r.label], row[x]);
    }
  }
  std::vector<double> bestDistance(regions_.size(), -1);
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* row = rowOf(y);
    for (const RegionLabels::Run& r : labels.row(y)) {
      const int enough = std::max(1, deepest[r.label] * 3 / 4);
      const double mx = sumX[r.label] / count[r.label], my = sumY[r.label] / count[r.label];
      Region& region = regions_[r.label];
      double& best = bestDistance[r.label];
      for (int x = r.x0; x < r.x1; ++x) {
        if (row[x] < enough) continue;
        const double d = (x - mx) * (x - mx) + (y - my) * (y - my);
        if (best < 0 || d < best) {
          best = d;
          region.depth = row[x];
          region.centreX = x;
          region.centreY = y;
        }
      }
    }
  }
}

}  // namespace hb
