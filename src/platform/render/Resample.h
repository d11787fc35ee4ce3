// Resampling part of an image to another size on the CPU: along an axis that shrinks, each
// destination pixel is the mean of the source pixels under it; along one that grows, it is
// interpolated linearly between the two nearest. Colours are weighted by their alpha, so that
// transparent pixels (whatever colour they hold) leave no dark fringe round a sprite; a tint
// multiplies the result. The backend keeps such copies of sprites that the software renderer
// would otherwise scale and tint anew on every frame.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/Png.h"

namespace hb::platform {

// A rectangle of pixels, rows counted from the TOP.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ResampleSource {
  std::span<const std::uint8_t> pixels;  // RGBA8, rows bottom first (a Texture's layout)
  int width = 0, height = 0;
  PixelRect area;  // the part to resample, inside the image
  std::array<std::uint8_t, 4> tint{255, 255, 255, 255};
};

// Which source pixels make up each destination pixel along one axis, with their weights.
class ResampleTaps {
 public:
  // `areaStart` and `areaSize`: the source span; `size`: the destination's.
  ResampleTaps(int areaStart, int areaSize, int size);
  int size() const { return static_cast<int>(first_.size()) - 1; }
  // Taps of destination pixel i: [begin(i), end(i)) into source() and weight().
  int begin(int i) const { return first_[static_cast<std::size_t>(i)]; }
  int end(int i) const { return first_[static_cast<std::size_t>(i) + 1]; }
  int source(int t) const { return source_[static_cast<std::size_t>(t)]; }
  std::uint32_t weight(int t) const { return weight_[static_cast<std::size_t>(t)]; }

 private:
  std::vector<int> first_, source_;
  std::vector<std::uint32_t> weight_;
};

// Writes destination rows [rowBegin, rowEnd) of the `dstWidth` × `dstHeight` image into `out`
// (rows top first; `out` starts at row rowBegin).
void resampleRows(const ResampleSource& src, int dstWidth, int dstHeight, int rowBegin, int rowEnd, std::uint8_t* out);

struct RowRange {
  int begin = 0, end = 0;
};

// The destination rows that read any of the image's rows [srcBegin, srcEnd) (counted from the
// top): what must be resampled again after those rows changed.
RowRange rowsReading(const PixelRect& area, int dstHeight, int srcBegin, int srcEnd);

// A whole RGBA8 image scaled to `dw` x `dh` with bilinear filtering, as a GPU copy into a smaller
// target samples it: every target pixel reads the source at its own centre. Rows keep their
// order. An even reduction by the same factor both ways takes a faster integer path with the
// same result.
std::vector<std::uint8_t> scaleBilinear(std::span<const std::uint8_t> src, int sw, int sh, int dw, int dh);

// The image scaled down (keeping its shape) so that neither side exceeds `maxSide`; an image
// that already fits is returned as it is. Safe on any thread.
Image shrinkToFit(Image image, int maxSide);

}  // namespace hb::platform
