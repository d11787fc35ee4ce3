#include "paint/RegionLabels.h"

#include <algorithm>
#include <cassert>

namespace hb {

namespace {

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
  std::vector<Run>().swap(runs_);
  std::vector<std::uint32_t>().swap(rowStart_);
  info_.assign(1, Info{});
}

int RegionLabels::build(std::span<const std::uint8_t> rgbaMask, int w, int h, std::uint8_t outlineAlpha) {
  assert(w >= 0 && h >= 0 && rgbaMask.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 &&
         "RegionLabels::build: the mask must hold w x h RGBA pixels");
  clear();
  if (w <= 0 || h <= 0 || rgbaMask.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return 0;
  width_ = w;
  height_ = h;

  // Runs rather than pixels go through the union-find, so the work beyond one read of the
  // mask's alpha is small. A run's label holds its union-find parent until the numbering.
  runs_.reserve(static_cast<std::size_t>(h) * 8);
  rowStart_.assign(static_cast<std::size_t>(h) + 1, 0);
  std::vector<std::uint32_t> parent;
  parent.reserve(runs_.capacity());
  int paintable = 0;
  const std::uint8_t* alpha = rgbaMask.data() + 3;
  for (int y = 0; y < h; ++y) {
    const std::size_t prevFrom = y > 0 ? rowStart_[static_cast<std::size_t>(y - 1)] : 0;
    const std::size_t prevTo = runs_.size();
    rowStart_[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runs_.size());
    const std::uint8_t* row = alpha + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    std::size_t p = prevFrom;
    for (int x = 0; x < w;) {
      if (row[static_cast<std::size_t>(x) * 4] > outlineAlpha) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < w && row[static_cast<std::size_t>(x) * 4] <= outlineAlpha) ++x;
      const auto id = static_cast<std::uint32_t>(runs_.size());
      runs_.push_back({x0, x, kOutline});
      parent.push_back(id);
      paintable += x - x0;
      // Runs of the row below that share a column with this one are the same region. Both rows'
      // runs are in x order, so one pointer walks the row below once.
      while (p < prevTo && runs_[p].x1 <= x0) ++p;
      for (std::size_t q = p; q < prevTo && runs_[q].x0 < x; ++q) {
        const std::uint32_t a = findRoot(parent, id), b = findRoot(parent, static_cast<std::uint32_t>(q));
        if (a != b) parent[std::max(a, b)] = std::min(a, b);  // the older run stays the root
      }
    }
  }
  rowStart_[static_cast<std::size_t>(h)] = static_cast<std::uint32_t>(runs_.size());

  // Roots are the first run of their region in row order, so numbering roots as they come
  // numbers the regions by their first pixel.
  std::vector<std::uint32_t> labelOfRoot(runs_.size(), kOutline);
  int y = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    while (rowStart_[static_cast<std::size_t>(y) + 1] <= i) ++y;
    const std::uint32_t root = findRoot(parent, static_cast<std::uint32_t>(i));
    Run& r = runs_[i];
    if (labelOfRoot[root] == kOutline) {
      labelOfRoot[root] = static_cast<std::uint32_t>(info_.size());
      info_.push_back({0, r.x0, y, r.x1 - 1, y});
    }
    r.label = labelOfRoot[root];
    Info& in = info_[r.label];
    in.pixelCount += r.x1 - r.x0;
    in.minX = std::min(in.minX, r.x0);
    in.maxX = std::max(in.maxX, r.x1 - 1);
    in.maxY = y;  // runs come bottom row first
  }
  runs_.shrink_to_fit();
  return paintable;
}

std::span<const RegionLabels::Run> RegionLabels::row(int y) const {
  if (y < 0 || y >= height_) return {};
  const auto from = rowStart_[static_cast<std::size_t>(y)], to = rowStart_[static_cast<std::size_t>(y) + 1];
  return std::span<const Run>(runs_).subspan(from, to - from);
}

std::uint32_t RegionLabels::at(int x, int y) const {
  const std::span<const Run> runs = row(y);
  // The first run that ends past x; x is in it if it starts at or before x.
  const auto it = std::partition_point(runs.begin(), runs.end(), [x](const Run& r) { return r.x1 <= x; });
  return it != runs.end() && it->x0 <= x ? it->label : kOutline;
}

std::uint32_t RegionLabels::atIndex(std::size_t pixel) const {
  if (width_ == 0) return kOutline;
  const std::size_t w = static_cast<std::size_t>(width_);
  return at(static_cast<int>(pixel % w), static_cast<int>(pixel / w));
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
    for (const Run& r : row(y))
      if (r.label == label)
        for (int x = r.x0; x < r.x1; ++x)
          out.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
  return out;
}

std::uint32_t RegionLabels::nearest(int x, int y, int radius) const {
  if (const std::uint32_t here = at(x, y); here != kOutline || radius <= 0) return here;
  std::uint32_t best = kOutline;
  long long bestDistance = static_cast<long long>(radius) * radius;  // strictly inside
  for (int dy = -radius + 1; dy < radius; ++dy)
    for (const Run& r : row(y + dy)) {
      // The run's pixel nearest to x.
      const int nx = std::clamp(x, r.x0, r.x1 - 1);
      const long long d = static_cast<long long>(nx - x) * (nx - x) + static_cast<long long>(dy) * dy;
      if (d < bestDistance) {
        best = r.label;
        bestDistance = d;
      }
    }
  return best;
}

}  // namespace hb
