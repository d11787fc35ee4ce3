// PNG encoding and decoding for the baker, on libspng.
#include "image.hpp"

#include <spng.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace hb::bake {
namespace {

// Moves Image pixels to and from PNG files through libspng, and shrinks images in memory. writePng
// encodes into a memory buffer and then replaces the target by rename; readPng loads the whole
// file, checks its header and decodes to 8-bit RGBA. Both hold the context in a Ctx, so it is
// freed on each throw as well as on return, and pngError turns the library's non-zero codes into
// exceptions that name the file.
struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::runtime_error pngError(const std::filesystem::path& path, const char* what, int rc) {
  return std::runtime_error(path.string() + ": " + what + ": " + spng_strerror(rc));
}

}  // namespace

void writePng(const std::filesystem::path& path, const Image& image) {
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) throw std::runtime_error(path.string() + ": out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Level 6 costs twice the time of level 3 for a few percent of size on flat artwork.
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 4);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(image.width);
  ihdr.height = static_cast<std::uint32_t>(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int rc = spng_set_ihdr(ctx.get(), &ihdr)) throw pngError(path, "header", rc);
  // SPNG_FMT_PNG means the pixels already have the layout set in the header, so rgba must hold
  // exactly width * height * 4 bytes.
  if (int rc = spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                                 SPNG_ENCODE_FINALIZE))
    throw pngError(path, "encode", rc);
  std::size_t size = 0;
  int rc = 0;
  // The library hands ownership of this malloc'd buffer to the caller, hence the std::free guard
  // below.
  void* buffer = spng_get_png_buffer(ctx.get(), &size, &rc);
  if (!buffer) throw pngError(path, "encode", rc);
  std::unique_ptr<void, decltype(&std::free)> owned(buffer, &std::free);

  // Write beside the target and rename, so that an interrupted bake never leaves a torn PNG
  // that a later, up-to-date check would trust.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block closes the stream, which flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error(tmp.string() + ": cannot write");
  }
  std::filesystem::rename(tmp, path);
}

Image readPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  // Declared before the context because libspng reads from this memory without copying it; the
  // bytes must outlive the decoding.
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) throw std::runtime_error(path.string() + ": out of memory");
  // Pictures wider or taller than 8192 pixels are refused when the header is read, before Image
  // allocates for them.
  spng_set_image_limits(ctx.get(), 8192, 8192);
  if (int rc = spng_set_png_buffer(ctx.get(), data.data(), data.size())) throw pngError(path, "read", rc);
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) throw pngError(path, "header", rc);
  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) throw pngError(path, "size", rc);
  Image image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
  if (int rc = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, 0))
    throw pngError(path, "decode", rc);
  return image;
}

Image downscale(const Image& src, int factor) {
  Image dst(src.width / factor, src.height / factor);
  const int n = factor * factor;
  for (int y = 0; y < dst.height; ++y) {
    for (int x = 0; x < dst.width; ++x) {
      // The sums stay within 32 bits up to a factor of 257, since a block adds at most 255 * 255
      // per source pixel.
      unsigned r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* p = src.at(x * factor + dx, y * factor + dy);
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
        }
      }
      std::uint8_t* q = dst.at(x, y);
      if (a == 0) {
        q[0] = q[1] = q[2] = q[3] = 0;
      } else {
        // Dividing by the alpha sum undoes the weighting: one opaque red pixel and three clear
        // ones give r = 65025, a = 255, so red stays 255 while alpha becomes 255 / 4 = 63.
        q[0] = static_cast<std::uint8_t>(r / a);
        q[1] = static_cast<std::uint8_t>(g / a);
        q[2] = static_cast<std::uint8_t>(b / a);
        q[3] = static_cast<std::uint8_t>(a / n);
      }
    }
  }
  return dst;
}

}  // namespace hb::bake
