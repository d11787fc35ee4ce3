// A CPU-side RGBA8 image that the renderer mirrors on the GPU. Rows are stored bottom row first
// (the raw layout the paint surface uploads in one call); pixel (x, y) has y = 0 at the bottom.
// Every upload bumps a version and widens a dirty row range, so the backend re-sends only the
// rows that changed since it last looked.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/storage/Outcome.h"
#include "platform/storage/Png.h"  // Image: rows top first, as in files

namespace hb::platform {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  // Transparent black. The pixel memory is taken on first use, so a texture that only the GPU
  // ever fills (a render target nobody reads back) costs no CPU memory.
  Texture(int width, int height);
  // With initial content (width × height × 4 bytes, bottom row first), taken without a copy;
  // a buffer of another size leaves the texture black.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  virtual ~Texture() = default;
  // From a decoded file image (top row first), flipped into the bottom-up layout.
  static std::shared_ptr<Texture> fromImage(const Image& image);
  // That image's pixels in the bottom-up layout; empty when it holds too few bytes.
  static std::vector<std::uint8_t> bottomUpPixels(const Image& image);
  // The file image (rows top first) of pixels in a texture's layout (rows bottom first); safe
  // on any thread.
  static Image imageOf(std::span<const std::uint8_t> bottomUp, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  // Raw bytes, bottom row first, 4 bytes a pixel.
  std::span<const std::uint8_t> data() const {
    ensurePixels();
    return pixels_;
  }
  // Whether the CPU pixels exist now (see the first constructor and releasePixels).
  bool hasPixelMemory() const { return pixels_.size() == byteCount(); }

  // A texture whose pixels can be made again from where they came from (a decoded asset, a
  // file) need not keep them once the renderer holds its own copy. `reload` returns them
  // (width × height × 4 bytes, bottom row first); it runs when they are read again, or sent to
  // a renderer that lost its copy. The first write through this class ends the arrangement:
  // the content is then no longer the source's.
  using PixelSource = std::function<std::vector<std::uint8_t>()>;
  void setPixelSource(PixelSource reload) { source_ = std::move(reload); }
  bool canReleasePixels() const { return static_cast<bool>(source_); }
  // A source that decodes a built-in PNG file again, optionally passed through `prepare` (as
  // it was when first loaded); empty pixels (a transparent texture) if the file fails.
  static PixelSource fileSource(std::filesystem::path pngFile, std::function<void(Image&)> prepare = {});
  // For a renderer that keeps a copy of its own: frees the CPU pixels when there is a source to
  // make them again. True when they are gone.
  bool releasePixels();
  // Released and not read back since.
  bool pixelsReleased() const { return released_; }
  // Replaces every pixel (size must be width × height × 4) and marks all rows changed.
  void loadRawTextureData(std::span<const std::uint8_t> rgba);
  // Replaces rows [rowBegin, rowEnd) from a full-size buffer; marks only those rows changed.
  void loadRawRows(std::span<const std::uint8_t> fullBuffer, int rowBegin, int rowEnd);
  // Makes the changes visible to the renderer (mipmaps are never built).
  void apply() { ++version_; }

  Color getPixel(int x, int y) const;  // 0..1 floats; coordinates clamped to the image
  Color getPixelBilinear(float u, float v) const;  // u, v in 0..1
  void setPixel(int x, int y, Color c);

  // The pixels as a file image (rows top first), and that image encoded as PNG.
  Image toImage() const;
  Outcome<std::vector<std::uint8_t>> encodeToPng() const;

  // For the backend: the content version and the rows changed since the backend last synced.
  std::uint64_t version() const { return version_; }
  struct DirtyRows {
    int begin = 0, end = 0;  // empty when begin == end
  };
  DirtyRows takeDirtyRows();

 protected:
  std::size_t byteCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
  void ensurePixels() const {
    if (!hasPixelMemory()) restorePixels();
  }
  void restorePixels() const;
  void ownContent() { source_ = nullptr; }  // a write: the source no longer has these pixels

  int width_, height_;
  mutable std::vector<std::uint8_t> pixels_;  // empty until first used, or released
  mutable bool released_ = false;
  PixelSource source_;
  std::uint64_t version_ = 1;
  DirtyRows dirty_;
};

// A texture that a camera draws into. The backend keeps the GPU-side target; `readBack`
// copies its content into the CPU pixels (for saving, sharing and tests).
class RenderTarget : public Texture {
 public:
  RenderTarget(int width, int height) : Texture(width, height) {}
  // Set by the backend after it rendered into the target; compare with version().
  std::uint64_t renderedFrame = 0;
};

}  // namespace hb::platform
