#include "platform/backend/sdl/SurfacePixels.h"

#include "platform/core/Processor.h"

#include <algorithm>
#include <cstring>

namespace hb::platform {

namespace {

// x / 255 rounded to nearest, for x up to 255 * 255, on two 8-bit channels held in the low
// bytes of a word's two halves at once.
constexpr std::uint32_t kLowBytes = 0x00FF00FFu;
inline std::uint32_t divide255Pairs(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & kLowBytes)) >> 8) & kLowBytes;
}

// Every channel of `d` times `scale` / 255 (scale at most 255).
inline std::uint32_t scaled(std::uint32_t d, std::uint32_t scale) {
  return divide255Pairs((d & kLowBytes) * scale) | (divide255Pairs(((d >> 8) & kLowBytes) * scale) << 8);
}

// Premultiplied `s` over `d`: s + d (1 - alpha of s). No channel can carry into the next: a
// premultiplied channel is at most its alpha, and what is kept of d at most 255 minus it.
inline void blendPlain(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, int alphaShift) {
  for (int x = 0; x < n; ++x) d[x] = s[x] + scaled(d[x], 255u - ((s[x] >> alphaShift) & 0xFFu));
}

// The same several pixels at a time, each channel widened to 16 bits: (d keep + 128 +
// (d keep + 128) / 256) / 256 rounds d keep / 255 exactly as divide255Pairs does. `Words`
// holds the pixels, `Bytes` the same bits as channels, `Wide` each channel in 16 bits.
using Words4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Wide16 = std::uint16_t __attribute__((vector_size(32)));
using Words8 = std::uint32_t __attribute__((vector_size(32)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Wide32 = std::uint16_t __attribute__((vector_size(64)));

// `d` times `keep` / 255 (keep one value a pixel, in its low byte) plus `add`, into `out`.
// (References, not values: a 32-byte vector passed by value would change the calling convention
// between the builds with and without AVX.)
template <class Words, class Bytes, class Wide>
__attribute__((always_inline)) inline void keptPlus(const Words& d, const Words& keep, const Bytes& add, Bytes& out) {
  // Each pixel's keep in all four of its bytes, then every channel times its pixel's keep.
  Wide p = __builtin_convertvector(reinterpret_cast<Bytes>(d), Wide) *
               __builtin_convertvector(reinterpret_cast<Bytes>(keep * 0x01010101u), Wide) +
           128;
  p = (p + (p >> 8)) >> 8;
  out = __builtin_convertvector(p, Bytes) + add;
}

// Returns how many pixels were done (a whole number of vectors; the caller does the rest).
template <class Words, class Bytes, class Wide>
__attribute__((always_inline)) inline int blendVectors(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n,
                                                       int alphaShift) {
  constexpr int kStep = sizeof(Words) / 4;
  int x = 0;
  for (; x + kStep <= n; x += kStep) {
    Words sv, dv;
    std::memcpy(&sv, s + x, sizeof sv);
    std::memcpy(&dv, d + x, sizeof dv);
    const Words keep = 255u - ((sv >> alphaShift) & 0xFFu);
    Bytes out;
    keptPlus<Words, Bytes, Wide>(dv, keep, reinterpret_cast<const Bytes&>(sv), out);
    std::memcpy(d + x, &out, sizeof out);
  }
  return x;
}

template <class Words, class Bytes, class Wide>
__attribute__((always_inline)) inline int blendColorVectors(std::uint32_t* __restrict d, std::uint32_t color, std::uint32_t keep,
                                                            int n) {
  constexpr int kStep = sizeof(Words) / 4;
  const Words keeps = Words{} + keep;
  const Bytes colors = reinterpret_cast<Bytes>(Words{} + color);
  int x = 0;
  for (; x + kStep <= n; x += kStep) {
    Words dv;
    std::memcpy(&dv, d + x, sizeof dv);
    Bytes out;
    keptPlus<Words, Bytes, Wide>(dv, keeps, colors, out);
    std::memcpy(d + x, &out, sizeof out);
  }
  return x;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) int blendAvx2(std::uint32_t* d, const std::uint32_t* s, int n, int alphaShift) {
  return blendVectors<Words8, Bytes32, Wide32>(d, s, n, alphaShift);
}
__attribute__((target("avx2"))) int blendColorAvx2(std::uint32_t* d, std::uint32_t color, std::uint32_t keep, int n) {
  return blendColorVectors<Words8, Bytes32, Wide32>(d, color, keep, n);
}
#else
int blendAvx2(std::uint32_t*, const std::uint32_t*, int, int) { return 0; }
int blendColorAvx2(std::uint32_t*, std::uint32_t, std::uint32_t, int) { return 0; }
#endif

void blendRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, int alphaShift) {
  int x = hasAvx2() ? blendAvx2(d, s, n, alphaShift) : 0;
  x += blendVectors<Words4, Bytes16, Wide16>(d + x, s + x, n - x, alphaShift);
  blendPlain(d + x, s + x, n - x, alphaShift);
}

void blendColorRow(std::uint32_t* __restrict d, std::uint32_t color, std::uint32_t keep, int n) {
  int x = hasAvx2() ? blendColorAvx2(d, color, keep, n) : 0;
  x += blendColorVectors<Words4, Bytes16, Wide16>(d + x, color, keep, n - x);
  for (; x < n; ++x) d[x] = color + scaled(d[x], keep);
}

}  // namespace

std::optional<std::array<int, 4>> SurfacePixels::byteOrderOf(const SDL_PixelFormat* f) {
  if (!f || f->BytesPerPixel != 4) return std::nullopt;
  const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
  const Uint8 shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
  std::array<int, 4> at{};
  int unused = 0 + 1 + 2 + 3;
  for (std::size_t k = 0; k < 3; ++k) {
    if (shifts[k] % 8 != 0 || masks[k] != (0xFFu << shifts[k])) return std::nullopt;  // not whole bytes
    unused -= (at[k] = shifts[k] / 8);
  }
  at[3] = f->Amask ? f->Ashift / 8 : unused;  // no alpha: its byte is padding
  return at;
}

std::optional<SurfacePixels> SurfacePixels::of(SDL_Surface* surface) {
  if (!surface || !surface->pixels || SDL_MUSTLOCK(surface)) return std::nullopt;
  const std::optional<std::array<int, 4>> at = byteOrderOf(surface->format);
  if (!at) return std::nullopt;
  return SurfacePixels(surface, *at);
}

std::uint32_t SurfacePixels::packOne(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
  return (std::uint32_t{r} << (8 * byteOf_[0])) | (std::uint32_t{g} << (8 * byteOf_[1])) |
         (std::uint32_t{b} << (8 * byteOf_[2])) | (std::uint32_t{a} << (8 * byteOf_[3]));
}

bool SurfacePixels::pack(const std::uint8_t* rgba, std::uint32_t* out, int n) const {
  std::uint8_t all = 255;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = rgba + static_cast<std::ptrdiff_t>(i) * 4;
    const std::uint32_t a = p[3];
    all &= p[3];
    // Red and blue in one word's halves, green alone; premultiplied with rounding.
    const std::uint32_t rb = divide255Pairs((std::uint32_t{p[0]} | (std::uint32_t{p[2]} << 16)) * a);
    const std::uint32_t g = divide255Pairs(std::uint32_t{p[1]} * a);
    out[i] = packOne(static_cast<std::uint8_t>(rb), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(rb >> 16),
                     static_cast<std::uint8_t>(a));
  }
  return all == 255;
}

void SurfacePixels::premultiply(std::uint32_t* pixels, int n) const {
  const int alphaShift = 8 * byteOf_[3];
  const std::uint32_t alphaMask = 0xFFu << alphaShift;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = (pixels[i] >> alphaShift) & 0xFFu;
    pixels[i] = (scaled(pixels[i], a) & ~alphaMask) | (pixels[i] & alphaMask);
  }
}

std::uint32_t* SurfacePixels::row(int y) const {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch);
}

std::optional<SDL_Rect> SurfacePixels::clipped(const SDL_Rect& dst, const SDL_Rect& visible) const {
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  SDL_Rect area{}, inside{};
  if (!SDL_IntersectRect(&visible, &whole, &inside) || !SDL_IntersectRect(&dst, &inside, &area)) return std::nullopt;
  return area;
}

void SurfacePixels::drawSpan(const std::uint32_t* pixels, int x, int y, int n, bool opaque) const {
  std::uint32_t* d = row(y) + x;
  if (opaque)
    std::memcpy(d, pixels, static_cast<std::size_t>(n) * 4);
  else
    blendRow(d, pixels, n, 8 * byteOf_[3]);
}

void SurfacePixels::fillSpan(std::uint32_t packed, std::uint8_t alpha, int x, int y, int n) const {
  std::uint32_t* d = row(y) + x;
  if (alpha == 255)
    std::fill(d, d + n, packed);
  else if (alpha != 0)
    blendColorRow(d, packed, 255u - alpha, n);
}

void SurfacePixels::draw(const std::uint32_t* image, int stride, const SDL_Rect& dst, const SDL_Rect& visible, bool opaque) const {
  const std::optional<SDL_Rect> area = clipped(dst, visible);
  if (!area) return;
  for (int y = area->y; y < area->y + area->h; ++y)
    drawSpan(image + static_cast<std::ptrdiff_t>(y - dst.y) * stride + (area->x - dst.x), area->x, y, area->w, opaque);
}

std::uint32_t SurfacePixels::pack(SDL_Color color) const {
  const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
  std::uint32_t packed = 0;
  pack(rgba, &packed, 1);
  return packed;
}

void SurfacePixels::fill(SDL_Color color, const SDL_Rect& dst, const SDL_Rect& visible) const {
  const std::optional<SDL_Rect> area = clipped(dst, visible);
  if (!area || color.a == 0) return;
  const std::uint32_t packed = pack(color);
  for (int y = area->y; y < area->y + area->h; ++y) fillSpan(packed, color.a, area->x, y, area->w);
}

}  // namespace hb::platform
