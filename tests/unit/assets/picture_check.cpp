// Region labelling and width measurement on masks, by distance transforms (chamfer 3-4, which
// stays within 8 % of the Euclidean distance: ample for a 20-pixel criterion).
#include "picture_check.hpp"

#include <spng.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

namespace hb::assets {
namespace {

// Turns a PNG into RGBA bytes, splits its alpha channel into paintable regions and measures how
// much of each a disc can cover. The mask analysis runs the distance transform twice: from the
// outlines, to find where the disc's centre fits, then from those centres, to find what the disc
// reaches. A flood fill adds up both area and reach per region. The time estimate works on those
// totals, while the background vote reads only the reference picture.
constexpr int kOutlineAlpha = 128;

// Chamfer distance (in units of 1/3 pixel) from every pixel to the nearest pixel where `seed`
// is true; pixels with `seed` true get 0.
std::vector<int> chamfer(const std::vector<std::uint8_t>& seed, int w, int h) {
  // A quarter of the int range leaves room to add step costs without overflow. With no seed at
  // all, every pixel keeps this value.
  constexpr int kFar = std::numeric_limits<int>::max() / 4;
  std::vector<int> d(seed.size());
  for (std::size_t i = 0; i < seed.size(); ++i) d[i] = seed[i] ? 0 : kFar;
  auto relax = [&](int x, int y, int dx, int dy, int cost) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
    int& here = d[static_cast<std::size_t>(y) * w + x];
    here = std::min(here, d[static_cast<std::size_t>(ny) * w + nx] + cost);
  };
  // The first pass reads only neighbours it has already visited. With a seed at (0,0), pixel (2,1)
  // gets 3 + 4 = 7, or 2.33 pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 3);
      relax(x, y, 0, -1, 3);
      relax(x, y, -1, -1, 4);
      relax(x, y, 1, -1, 4);
    }
  // The reverse scan brings in distances from seeds to the right and below, which the first pass
  // could not see.
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 3);
      relax(x, y, 0, 1, 3);
      relax(x, y, 1, 1, 4);
      relax(x, y, -1, 1, 4);
    }
  return d;
}

}  // namespace

Rgba loadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": missing");
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  // Set before the header is read, so that a larger picture fails the check below.
  spng_set_image_limits(ctx.get(), 8192, 8192);
  // The context reads from this buffer without copying it, so the data must outlive the decoding.
  spng_set_png_buffer(ctx.get(), data.data(), data.size());
  spng_ihdr ihdr{};
  std::size_t size = 0;
  if (spng_get_ihdr(ctx.get(), &ihdr) || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size))
    throw std::runtime_error(path.string() + ": not a PNG");
  Rgba img;
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  img.px.resize(size);
  if (spng_decode_image(ctx.get(), img.px.data(), size, SPNG_FMT_RGBA8, 0))
    throw std::runtime_error(path.string() + ": cannot decode");
  return img;
}

PictureStats analyseMask(const Rgba& mask, int minWidth) {
  const int w = mask.width, h = mask.height;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  std::vector<std::uint8_t> outline(n);
  PictureStats stats;
  for (std::size_t i = 0; i < n; ++i) {
    outline[i] = mask.px[i * 4 + 3] > kOutlineAlpha;
    if (!outline[i]) ++stats.paintable;
  }
  // The picture's border counts as an edge too: a disc may not hang over it.
  std::vector<std::uint8_t> blocked = outline;
  const std::vector<int> toEdge = [&] {
    std::vector<int> d = chamfer(blocked, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Pixels just outside the picture act as outline: a corner pixel is 1 pixel away from
        // them, so it gets 3.
        const int border = 3 * (1 + std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y)));
        int& v = d[static_cast<std::size_t>(y) * w + x];
        v = std::min(v, border);
      }
    return d;
  }();
  // Centres where a disc of radius r fits, then everything within r of such a centre.
  const int r3 = 3 * minWidth / 2;
  std::vector<std::uint8_t> centres(n);
  // For a minWidth of 20, r3 is 30, so a centre needs 10 pixels to the nearest edge. The outline
  // test matters when r3 is 0, which outline pixels would meet too.
  for (std::size_t i = 0; i < n; ++i) centres[i] = !outline[i] && toEdge[i] >= r3;
  const std::vector<int> toCentre = chamfer(centres, w, h);

  std::vector<int> label(n, -1);
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < n; ++start) {
    if (outline[start] || label[start] >= 0) continue;
    Region region;
    region.x = static_cast<int>(start % w);
    region.y = static_cast<int>(start / w);
    const int id = static_cast<int>(stats.regions.size());
    label[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      ++region.area;
      if (toCentre[i] <= r3) ++region.reachable;
      const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      // At a border these indices wrap or leave the picture, so ok must be tested before they are
      // used.
      const std::size_t next[4] = {i - 1, i + 1, i - w, i + w};
      const bool ok[4] = {x > 0, x < w - 1, y > 0, y < h - 1};
      for (int k = 0; k < 4; ++k)
        if (ok[k] && !outline[next[k]] && label[next[k]] < 0) {
          // Labelled when pushed, not when popped, so that a pixel enters the stack once and is
          // counted once.
          label[next[k]] = id;
          stack.push_back(next[k]);
        }
    }
    stats.regions.push_back(region);
  }
  return stats;
}

// Area over brush width gives the stroke length: 100000 pixels at radius 25 need 1900 pixels of
// stroke, or 3.8 s at speed 500. Radius and speed must not be zero.
double brushingSeconds(const PictureStats& stats, int brushRadius, double speed, double perRegion) {
  return 0.95 * static_cast<double>(stats.paintable) / (2.0 * brushRadius) / speed +
         perRegion * static_cast<double>(stats.regions.size());
}

Rgb backgroundColour(const Rgba& reference, const std::vector<Rgb>& palette, int inset) {
  std::map<Rgb, std::size_t> frame;
  auto count = [&](int x, int y) {
    const std::uint8_t* p = reference.at(x, y);
    const Rgb c{p[0], p[1], p[2]};
    if (std::find(palette.begin(), palette.end(), c) != palette.end()) ++frame[c];
  };
  const int x0 = inset, y0 = inset, x1 = reference.width - 1 - inset, y1 = reference.height - 1 - inset;
  for (int x = x0; x <= x1 && y0 <= y1; ++x) {
    count(x, y0);
    if (y1 > y0) count(x, y1);
  }
  // The sides skip the top and bottom rows, so corners count once.
  for (int y = y0 + 1; y < y1 && x0 <= x1; ++y) {
    count(x0, y);
    if (x1 > x0) count(x1, y);
  }
  Rgb best{-1, -1, -1};
  std::size_t most = 0;
  // On a tie the lowest colour in map order wins, because a later one needs a strictly higher
  // count.
  for (const auto& [c, n] : frame)
    if (n > most) {
      most = n;
      best = c;
    }
  return best;
}

}  // namespace hb::assets
