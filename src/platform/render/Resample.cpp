#include "platform/render/Resample.h"

#include <algorithm>
#include <cmath>

namespace hb::platform {

namespace {

// A reduction by the same even factor both ways: every sample falls midway between four
// pixels, and the blend below gives their mean rounded half up, computed here in integers from
// the two source rows each target row reads (the picture file's 1024 to 256, on the frame
// that saves it, in a third of the blend's time).
bool reduceEvenly(std::span<const std::uint8_t> src, int sw, int sh, int dw, int dh, std::vector<std::uint8_t>& out) {
  if (dw <= 0 || dh <= 0 || sw % dw != 0 || sw / dw != sh / dh || sh % dh != 0 || sw / dw % 2 != 0) return false;
  const std::size_t k = static_cast<std::size_t>(sw / dw), w = static_cast<std::size_t>(sw), outW = static_cast<std::size_t>(dw);
  for (std::size_t j = 0; j < static_cast<std::size_t>(dh); ++j) {
    const std::uint8_t* top = src.data() + (j * k + k / 2 - 1) * w * 4;
    const std::uint8_t* bottom = top + w * 4;
    std::uint8_t* px = out.data() + j * outW * 4;
    for (std::size_t i = 0; i < outW; ++i) {
      const std::size_t x = (i * k + k / 2 - 1) * 4;
      for (std::size_t c = 0; c < 4; ++c)
        px[4 * i + c] = static_cast<std::uint8_t>((top[x + c] + top[x + 4 + c] + bottom[x + c] + bottom[x + 4 + c] + 2) / 4);
    }
  }
  return true;
}


constexpr std::uint32_t kOne = 256;  // the weight of a whole source pixel

}  // namespace

ResampleTaps::ResampleTaps(int areaStart, int areaSize, int size) {
  first_.reserve(static_cast<std::size_t>(size) + 1);
  for (int i = 0; i < size; ++i) {
    first_.push_back(static_cast<int>(source_.size()));
    if (size <= areaSize) {
      // Shrinking: the footprints tile the span, none is empty.
      const auto start = [&](int k) { return static_cast<int>(static_cast<std::int64_t>(k) * areaSize / size); };
      for (int s = start(i); s < start(i + 1); ++s) {
        source_.push_back(areaStart + s);
        weight_.push_back(kOne);
      }
    } else {
      // Growing: between the two source pixels whose centres surround this pixel's centre.
      const float centre = (static_cast<float>(i) + 0.5f) * static_cast<float>(areaSize) / static_cast<float>(size) - 0.5f;
      const float c = std::clamp(centre, 0.0f, static_cast<float>(areaSize - 1));
      const int s0 = static_cast<int>(std::floor(c));
      const int s1 = std::min(s0 + 1, areaSize - 1);
      const auto w1 = static_cast<std::uint32_t>(std::lround((c - static_cast<float>(s0)) * static_cast<float>(kOne)));
      source_.push_back(areaStart + s0);
      weight_.push_back(kOne - w1);
      if (w1 > 0 && s1 != s0) {
        source_.push_back(areaStart + s1);
        weight_.push_back(w1);
      }
    }
  }
  first_.push_back(static_cast<int>(source_.size()));
}

void resampleRows(const ResampleSource& src, int dstWidth, int dstHeight, int rowBegin, int rowEnd, std::uint8_t* out) {
  const PixelRect& a = src.area;
  const ResampleTaps columns(a.x, a.w, dstWidth), rows(a.y, a.h, dstHeight);
  // Sums over one destination row, per column: w·a·r, w·a·g, w·a·b, w·a and w.
  struct Sum {
    std::uint64_t r, g, b, a, w;
  };
  std::vector<Sum> sums(static_cast<std::size_t>(dstWidth));
  const std::size_t stride = static_cast<std::size_t>(src.width) * 4;
  for (int y = rowBegin; y < rowEnd; ++y) {
    std::fill(sums.begin(), sums.end(), Sum{0, 0, 0, 0, 0});
    for (int ty = rows.begin(y); ty < rows.end(y); ++ty) {
      const std::uint8_t* row = src.pixels.data() + stride * static_cast<std::size_t>(src.height - 1 - rows.source(ty));
      const std::uint64_t wy = rows.weight(ty);
      for (int x = 0; x < dstWidth; ++x) {
        Sum& s = sums[static_cast<std::size_t>(x)];
        for (int tx = columns.begin(x); tx < columns.end(x); ++tx) {
          const std::uint8_t* p = row + static_cast<std::size_t>(columns.source(tx)) * 4;
          const std::uint64_t w = wy * columns.weight(tx);
          const std::uint64_t wa = w * p[3];
          s.r += wa * p[0];
          s.g += wa * p[1];
          s.b += wa * p[2];
          s.a += wa;
          s.w += w;
        }
      }
    }
    std::uint8_t* o = out + static_cast<std::size_t>(y - rowBegin) * static_cast<std::size_t>(dstWidth) * 4;
    for (const Sum& s : sums) {
      if (s.a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // mean colour × tint / 255, rounded
        const auto colour = [&](std::uint64_t sum, std::uint8_t t) {
          const std::uint64_t d = s.a * 255;
          return static_cast<std::uint8_t>((sum * t + d / 2) / d);
        };
        o[0] = colour(s.r, src.tint[0]);
        o[1] = colour(s.g, src.tint[1]);
        o[2] = colour(s.b, src.tint[2]);
        const std::uint64_t d = s.w * 255;
        o[3] = static_cast<std::uint8_t>((s.a * src.tint[3] + d / 2) / d);
      }
      o += 4;
    }
  }
}

RowRange rowsReading(const PixelRect& area, int dstHeight, int srcBegin, int srcEnd) {
  const ResampleTaps rows(area.y, area.h, dstHeight);
  RowRange r{dstHeight, 0};
  for (int y = 0; y < dstHeight; ++y) {
    for (int t = rows.begin(y); t < rows.end(y); ++t) {
      if (rows.source(t) >= srcBegin && rows.source(t) < srcEnd) {
        r.begin = std::min(r.begin, y);
        r.end = y + 1;
        break;
      }
    }
  }
  return r.begin < r.end ? r : RowRange{};
}

Image shrinkToFit(Image image, int maxSide) {
  if (image.empty() || maxSide <= 0 || (image.width <= maxSide && image.height <= maxSide) ||
      image.rgba.size() != image.byteCount())
    return image;
  const double scale = static_cast<double>(maxSide) / std::max(image.width, image.height);
  const int w = std::clamp(static_cast<int>(image.width * scale + 0.5), 1, maxSide);
  const int h = std::clamp(static_cast<int>(image.height * scale + 0.5), 1, maxSide);
  Image out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
  // The resampler reads a texture's bottom-first rows and writes top-first ones; an Image is top
  // first on both sides, so the rows it writes come out upside down and are turned back.
  const ResampleSource src{.pixels = image.rgba, .width = image.width, .height = image.height,
                           .area = {0, 0, image.width, image.height}};
  resampleRows(src, w, h, 0, h, out.rgba.data());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                     out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                     out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
  return out;
}

namespace {

// The two source pixels that destination pixel i of `size` reads along an axis of `srcSize`,
// sampled at its centre, and how far it lies from the first towards the second.
struct BilinearTap {
  int first, second;
  float toSecond;
};
BilinearTap bilinearTap(int i, int srcSize, int size) {
  const float at = std::clamp((static_cast<float>(i) + 0.5f) * static_cast<float>(srcSize) / static_cast<float>(size) - 0.5f, 0.0f,
                              static_cast<float>(srcSize - 1));
  const int first = static_cast<int>(at);
  return {first, std::min(first + 1, srcSize - 1), at - static_cast<float>(first)};
}

}  // namespace

std::vector<std::uint8_t> scaleBilinear(std::span<const std::uint8_t> src, int sw, int sh, int dw, int dh) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
  if (reduceEvenly(src, sw, sh, dw, dh, out)) return out;
  auto at = [&](int x, int y, int c) {
    return static_cast<float>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x)) * 4 +
                                  static_cast<std::size_t>(c)]);
  };
  for (int j = 0; j < dh; ++j) {
    const auto [y0, y1, fy] = bilinearTap(j, sh, dh);
    for (int i = 0; i < dw; ++i) {
      const auto [x0, x1, fx] = bilinearTap(i, sw, dw);
      std::uint8_t* px = &out[(static_cast<std::size_t>(j) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(i)) * 4];
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        px[c] = static_cast<std::uint8_t>(std::clamp(top + (bottom - top) * fy + 0.5f, 0.0f, 255.0f));
      }
    }
  }
  return out;
}


}  // namespace hb::platform
