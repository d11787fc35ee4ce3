// Drawing straight into the pixels of a 32-bit surface (the software renderer's screen): images
// prepared in the surface's own format with their colours premultiplied by alpha are copied or
// blended over it, and flat colours filled, a row at a time with loops the compiler turns into
// vector code. SDL's blitters spend two to five nanoseconds a pixel on a see-through image; these
// take a fraction of one, which is what lets full-screen layers (a background, its drifting
// colours, the menu's panel) be drawn every frame.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

namespace hb::platform {

class SurfacePixels {
 public:
  // The pixels of `surface` when it has 32 bits a pixel with 8-bit channels (alpha, or padding,
  // in the fourth byte); nothing otherwise. The surface must outlive the copies drawn into it.
  static std::optional<SurfacePixels> of(SDL_Surface* surface);

  // Where red, green, blue and alpha (or padding) sit in a pixel's four bytes, for a format of
  // 32 bits a pixel with 8-bit channels; nothing for any other.
  static std::optional<std::array<int, 4>> byteOrderOf(const SDL_PixelFormat* format);
  const std::array<int, 4>& byteOrder() const { return byteOf_; }
  Uint32 format() const { return format_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  // `n` pixels of RGBA bytes in this surface's format, premultiplied. Returns whether every one
  // of them is opaque.
  bool pack(const std::uint8_t* rgba, std::uint32_t* out, int n) const;
  // Straight colours in this format (as a gradient is filled), premultiplied in place.
  void premultiply(std::uint32_t* pixels, int n) const;

  // An image of premultiplied pixels, `stride` pixels a row, drawn with its top left corner at
  // `dst`'s; only its part inside `visible` (and the surface) is touched. An `opaque` image is
  // copied, any other blended over what is there.
  void draw(const std::uint32_t* image, int stride, const SDL_Rect& dst, const SDL_Rect& visible, bool opaque) const;
  // `dst` in one straight colour, blended unless opaque.
  void fill(SDL_Color color, const SDL_Rect& dst, const SDL_Rect& visible) const;

  // The same for columns [x, x + n) of row y alone, which the caller has kept inside the
  // surface: `pixels` are the span's own, `packed` a colour as pack(color) gives it.
  void drawSpan(const std::uint32_t* pixels, int x, int y, int n, bool opaque) const;
  void fillSpan(std::uint32_t packed, std::uint8_t alpha, int x, int y, int n) const;
  std::uint32_t pack(SDL_Color color) const;

 private:
  SurfacePixels(SDL_Surface* surface, std::array<int, 4> byteOf) : surface_(surface), byteOf_(byteOf), format_(surface->format->format) {}
  std::uint32_t* row(int y) const;
  std::optional<SDL_Rect> clipped(const SDL_Rect& dst, const SDL_Rect& visible) const;
  std::uint32_t packOne(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const;

  SDL_Surface* surface_;
  std::array<int, 4> byteOf_;
  Uint32 format_;
};

}  // namespace hb::platform
