#include "paint/RegionLabels.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace hb {

namespace {

// A row's stretch of paintable pixels [x0, x1), and the union-find parent of its run.
struct Run {
  int x0, x1, y;
};

std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];  // path halving keeps the trees flat
    i = parent[i];
  }
  return i;
}

}  // namespace

void RegionLabels::clear() {
  width_ = height_ = 0;
  std::vector<std::uint32_t>().swap(labels_);
  info_.assign(1, Info{});
}

int RegionLabels::build(std::span<const std::uint8_t> rgbaMask, int w, int h, std::uint8_t outlineAlpha) {
  assert(w >= 0 && h >= 0 && rgbaMask.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 &&
         "RegionLabels::build: the mask must hold w x h RGBA pixels");
  clear();
  if (w <= 0 || h <= 0 || rgbaMask.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return 0;
  width_ = w;
  height_ = h;

  // Runs rather than pixels go through the union-find: a line-art row holds a few dozen runs,
  // so the work beyond one read of the mask's alpha is small.
  std::vector<Run> runs;
  std::vector<std::uint32_t> parent;
  runs.reserve(static_cast<std::size_t>(h) * 8);
  parent.reserve(static_cast<std::size_t>(h) * 8);
  std::size_t prevFrom = 0, prevTo = 0;  // the previous row's runs
  int paintable = 0;
  const std::uint8_t* alpha = rgbaMask.data() + 3;
  for (int y = 0; y < h; ++y) {
    const std::size_t rowFrom = runs.size();
    const std::uint8_t* row = alpha + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    std::size_t p = prevFrom;
    for (int x = 0; x < w;) {
      if (row[static_cast<std::size_t>(x) * 4] > outlineAlpha) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < w && row[static_cast<std::size_t>(x) * 4] <= outlineAlpha) ++x;
      const auto id = static_cast<std::uint32_t>(runs.size());
      runs.push_back({x0, x, y});
      parent.push_back(id);
      paintable += x - x0;
      // Runs of the row below that share a column with this one are the same region. Both rows'
      // runs are in x order, so one pointer walks the row below once.
      while (p < prevTo && runs[p].x1 <= x0) ++p;
      for (std::size_t q = p; q < prevTo && runs[q].x0 < x; ++q) {
        const std::uint32_t a = findRoot(parent, id), b = findRoot(parent, static_cast<std::uint32_t>(q));
        if (a != b) parent[std::max(a, b)] = std::min(a, b);  // the older run stays the root
      }
    }
    prevFrom = rowFrom;
    prevTo = runs.size();
  }

  // Roots are the first run of their region in row order, so numbering roots as they come
  // numbers the regions by their first pixel.
  labels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kOutline);
  std::vector<std::uint32_t> labelOfRoot(runs.size(), kOutline);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::uint32_t root = findRoot(parent, static_cast<std::uint32_t>(i));
    if (labelOfRoot[root] == kOutline) {
      labelOfRoot[root] = static_cast<std::uint32_t>(info_.size());
      info_.push_back({0, runs[i].x0, runs[i].y, runs[i].x1 - 1, runs[i].y});
    }
    const std::uint32_t label = labelOfRoot[root];
    const Run& r = runs[i];
    Info& in = info_[label];
    in.pixelCount += r.x1 - r.x0;
    in.minX = std::min(in.minX, r.x0);
    in.maxX = std::max(in.maxX, r.x1 - 1);
    in.maxY = r.y;  // runs come bottom row first
    const std::size_t base = static_cast<std::size_t>(r.y) * static_cast<std::size_t>(w);
    std::fill(labels_.begin() + static_cast<std::ptrdiff_t>(base + static_cast<std::size_t>(r.x0)),
              labels_.begin() + static_cast<std::ptrdiff_t>(base + static_cast<std::size_t>(r.x1)), label);
  }
  return paintable;
}

std::uint32_t RegionLabels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutline;
  return labels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

const RegionLabels::Info& RegionLabels::info(std::uint32_t label) const {
  return label < info_.size() ? info_[label] : info_[kOutline];
}

std::vector<std::size_t> RegionLabels::pixelsOf(std::uint32_t label) const {
  std::vector<std::size_t> out;
  if (label == kOutline || label >= info_.size()) return out;
  const Info& in = info_[label];
  out.reserve(static_cast<std::size_t>(in.pixelCount));
  for (int y = in.minY; y <= in.maxY; ++y)
    for (int x = in.minX; x <= in.maxX; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      if (labels_[i] == label) out.push_back(i);
    }
  return out;
}

std::uint32_t RegionLabels::nearest(int x, int y, int radius) const {
  if (const std::uint32_t here = at(x, y); here != kOutline || radius <= 0) return here;
  std::uint32_t best = kOutline;
  long long bestDistance = static_cast<long long>(radius) * radius;  // strictly inside
  for (int dy = -radius + 1; dy < radius; ++dy)
    for (int dx = -radius + 1; dx < radius; ++dx) {
      const long long d = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
      if (d >= bestDistance) continue;
      if (const std::uint32_t l = at(x + dx, y + dy); l != kOutline) {
        best = l;
        bestDistance = d;
      }
    }
  return best;
}

}  // namespace hb
