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
  built_ = false;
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
  findCentres(labels);
  built_ = true;
}

void RegionReference::findCentres(const RegionLabels& labels) {
  // Distance to the nearest outline or picture edge, in two sweeps over the picture (the
  // chessboard measure: each pixel takes one more than its least neighbour seen so far).
  const int w = labels.width(), h = labels.height();
  const std::size_t W = static_cast<std::size_t>(w);
  std::vector<std::uint16_t> dist(W * static_cast<std::size_t>(h), 0);
  constexpr std::uint16_t kFar = 0xFFFF;
  for (int y = 0; y < h; ++y)
    for (const RegionLabels::Run& r : labels.row(y))
      std::fill_n(dist.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(r.x0)),
                  r.x1 - r.x0, kFar);
  auto at = [&](int x, int y) -> int { return x < 0 || y < 0 || x >= w || y >= h ? 0 : dist[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint16_t& d = dist[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
      if (d == 0) continue;
      const int best = std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)});
      d = static_cast<std::uint16_t>(std::min<int>(d, best + 1));
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      std::uint16_t& d = dist[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
      if (d == 0) continue;
      const int best = std::min({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1)});
      d = static_cast<std::uint16_t>(std::min<int>(d, best + 1));
    }
  for (int y = 0; y < h; ++y)
    for (const RegionLabels::Run& r : labels.row(y))
      for (int x = r.x0; x < r.x1; ++x) {
        const int d = dist[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
        Region& region = regions_[r.label];
        if (d > region.depth) region = {region.colour, region.testedPixels, x, y, d};
      }
}

}  // namespace hb
