/*
 * Keeps a texture's RGBA pixels in CPU memory, bottom row first, and tracks which rows changed.
 * Writers widen a single dirty range, which takeDirtyRows hands over and resets. The buffer may be
 * absent, either because nothing was written yet or because it was released and can be produced
 * again by a pixel source; restorePixels fills it in both cases. Images are top row first, so
 * conversions in either direction flip the rows.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/storage/FileIo.h"
#include "platform/storage/Png.h"

namespace hb::platform {

// Allocates no pixels; restorePixels later supplies zeros. All rows start dirty. Members
// initialise in declaration order, so height_ has to be declared before dirty_, which reads it.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), dirty_{0, height_} {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), dirty_{0, height_} {
  assert(pixels_.size() == byteCount() && "Texture: initial content must be width*height*4 bytes");
  // Where asserts are compiled out, content of the wrong size is replaced by transparent black, so
  // later row arithmetic stays within the buffer.
  if (pixels_.size() != byteCount()) pixels_.assign(byteCount(), 0);
}

std::vector<std::uint8_t> Texture::bottomUpPixels(const Image& image) {
  const std::size_t row = static_cast<std::size_t>(std::max(0, image.width)) * 4;
  const std::size_t rows = static_cast<std::size_t>(std::max(0, image.height));
  // Too few bytes yields an empty result, which callers take as failure; surplus bytes are
  // ignored.
  if (image.rgba.size() < row * rows) return {};
  // Appended row by row, bottom row first, so the buffer is written once (no zero fill first).
  std::vector<std::uint8_t> flipped;
  flipped.reserve(row * rows);
  // Testing before decrementing lets an unsigned counter reach row 0 and stop: 3 rows are visited
  // as 2, 1, 0.
  for (std::size_t y = rows; y-- > 0;) {
    const std::uint8_t* src = image.rgba.data() + y * row;
    flipped.insert(flipped.end(), src, src + row);
  }
  return flipped;
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
  std::vector<std::uint8_t> pixels = bottomUpPixels(image);
  // An unusable image still gives a texture of its stated size, without pixels, rather than null.
  if (pixels.empty()) return std::make_shared<Texture>(image.width, image.height);
  return std::make_shared<Texture>(image.width, image.height, std::move(pixels));
}

// The file is read each time the source is called, not when it is made. Any failure returns an
// empty buffer, which restorePixels turns into transparency. The prepare step has to leave the
// image at the texture's size, or the byte count will not match and the result is discarded the
// same way.
Texture::PixelSource Texture::fileSource(std::filesystem::path pngFile, std::function<void(Image&)> prepare) {
  return [file = std::move(pngFile), prepare = std::move(prepare)]() -> std::vector<std::uint8_t> {
    auto bytes = readFile(file);
    if (!bytes) return {};
    auto image = Png::decode(*bytes, {}, Png::kBuiltInDecoder);
    if (!image) return {};
    if (prepare) prepare(*image);
    return bottomUpPixels(*image);
  };
}

bool Texture::releasePixels() {
  // Without a source the content could not be recovered, so the request is refused.
  if (!source_ || byteCount() == 0) return false;
  if (hasPixelMemory()) {
    pixels_ = {};  // the capacity goes too
    released_ = true;
  }
  // Also true when an earlier call already released them.
  return released_;
}

void Texture::restorePixels() const {
  // The source runs only after a release. A texture that was never filled skips it and gets zeros
  // below.
  if (released_ && source_) pixels_ = source_();
  released_ = false;
  // A source that cannot give them any more (a file gone) leaves the texture transparent.
  if (pixels_.size() != byteCount()) pixels_.assign(byteCount(), 0);
}

void Texture::loadRawTextureData(std::span<const std::uint8_t> rgba) {
  assert(rgba.size() == byteCount() && "loadRawTextureData: buffer size must be width*height*4");
  if (rgba.size() != byteCount()) return;
  ownContent();
  // The whole content is replaced, so nothing needs restoring first; a flag left set would let
  // restorePixels overwrite the new data from the source.
  released_ = false;
  pixels_.assign(rgba.begin(), rgba.end());
  dirty_ = {0, height_};
}

void Texture::loadRawRows(std::span<const std::uint8_t> fullBuffer, int rowBegin, int rowEnd) {
  assert(fullBuffer.size() == byteCount() && "loadRawRows: pass the whole buffer");
  rowBegin = std::clamp(rowBegin, 0, height_);
  // Using rowBegin as the lower bound turns a reversed range into an empty one. At height 100,
  // rows -5 to 20 become 0 to 20.
  rowEnd = std::clamp(rowEnd, rowBegin, height_);
  if (fullBuffer.size() != byteCount() || rowBegin == rowEnd) return;
  // Only some rows are overwritten, so the others must be in memory before the copy.
  ensurePixels();
  ownContent();
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::memcpy(pixels_.data() + row * static_cast<std::size_t>(rowBegin),
              fullBuffer.data() + row * static_cast<std::size_t>(rowBegin), row * static_cast<std::size_t>(rowEnd - rowBegin));
  // An empty range is replaced, not merged: joining {0, 0} with {40, 50} would mark rows 0 to 50.
  // Merging {10, 20} with {40, 50} gives {10, 50}, including the untouched rows between.
  if (dirty_.begin == dirty_.end) {
    dirty_ = {rowBegin, rowEnd};
  } else {
    dirty_ = {std::min(dirty_.begin, rowBegin), std::max(dirty_.end, rowEnd)};
  }
}

// Each change is reported once, so a caller that drops the result loses track of those rows.
Texture::DirtyRows Texture::takeDirtyRows() {
  DirtyRows d = dirty_;
  dirty_ = {};
  return d;
}

Color Texture::getPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return {};
  // Coordinates outside are clamped to the edge, which getPixelBilinear relies on for its
  // neighbours.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  ensurePixels();
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::getPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return {};
  // Pixel centres lie at half positions: at width 4, u = 0.5 gives 1.5, an even mix of columns 1
  // and 2. At u = 0 it gives -0.5, and floor rather than truncation yields column -1 with weight
  // 0.5; both neighbours then clamp to column 0.
  float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  Color a = getPixel(x0, y0), b = getPixel(x0 + 1, y0), c = getPixel(x0, y0 + 1), d = getPixel(x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) {
    return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

void Texture::setPixel(int x, int y, Color c) {
  // Unlike getPixel, a position outside is ignored, so drawing past the edge does not smear onto
  // the border.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color32 b = Color32::fromColor(c);
  ensurePixels();
  ownContent();
  std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  p[0] = b.r; p[1] = b.g; p[2] = b.b; p[3] = b.a;
  if (dirty_.begin == dirty_.end) dirty_ = {y, y + 1};
  else dirty_ = {std::min(dirty_.begin, y), std::max(dirty_.end, y + 1)};
}

Image Texture::imageOf(std::span<const std::uint8_t> bottomUp, int width, int height) {
  Image image;
  image.width = std::max(0, width);
  image.height = std::max(0, height);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(image.height));
  // Input that is too short gives a zeroed image of the requested size, not an empty one.
  if (bottomUp.size() < image.rgba.size()) return image;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * row,
                bottomUp.data() + static_cast<std::size_t>(y) * row, row);
  return image;
}

Image Texture::toImage() const {
  ensurePixels();
  return imageOf(pixels_, width_, height_);
}

Outcome<std::vector<std::uint8_t>> Texture::encodeToPng() const {
  if (width_ <= 0 || height_ <= 0) return Failure{"cannot encode an empty texture as PNG"};
  return Png::encode(toImage());
}

}  // namespace hb::platform
