#include "platform/backend/sdl/SurfacePixels.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
inline void blendRowPlain(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, int alphaShift) {
  for (int x = 0; x < n; ++x) d[x] = s[x] + scaled(d[x], 255u - ((s[x] >> alphaShift) & 0xFFu));
}

#if defined(__SSE2__)
// The same four pixels at a time, each channel widened to 16 bits: (d * keep + 128) * 257 >> 16
// rounds d * keep / 255 exactly as divide255Pairs does.
inline __m128i keptOf(__m128i d, __m128i keep) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  // Each pixel's keep in all four of its 16-bit lanes.
  const __m128i keep16 = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
  __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(keep16, keep16));
  __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(keep16, keep16));
  lo = _mm_add_epi16(lo, half);
  hi = _mm_add_epi16(hi, half);
  lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
  return _mm_packus_epi16(lo, hi);
}

void blendRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, int alphaShift) {
  const __m128i shift = _mm_cvtsi32_si128(alphaShift), byte = _mm_set1_epi32(0xFF);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i keep = _mm_sub_epi32(byte, _mm_and_si128(_mm_srl_epi32(src, shift), byte));
    __m128i* out = reinterpret_cast<__m128i*>(d + x);
    _mm_storeu_si128(out, _mm_add_epi8(src, keptOf(_mm_loadu_si128(out), keep)));
  }
  blendRowPlain(d + x, s + x, n - x, alphaShift);
}
#else
void blendRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, int alphaShift) {
  blendRowPlain(d, s, n, alphaShift);
}
#endif

void blendColorRow(std::uint32_t* __restrict d, std::uint32_t color, std::uint32_t keep, int n) {
  for (int x = 0; x < n; ++x) d[x] = color + scaled(d[x], keep);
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

void SurfacePixels::draw(const std::uint32_t* image, int stride, const SDL_Rect& dst, const SDL_Rect& visible, bool opaque) const {
  const std::optional<SDL_Rect> area = clipped(dst, visible);
  if (!area) return;
  const int alphaShift = 8 * byteOf_[3];
  for (int y = area->y; y < area->y + area->h; ++y) {
    const std::uint32_t* s = image + static_cast<std::ptrdiff_t>(y - dst.y) * stride + (area->x - dst.x);
    std::uint32_t* d = row(y) + area->x;
    if (opaque)
      std::memcpy(d, s, static_cast<std::size_t>(area->w) * 4);
    else
      blendRow(d, s, area->w, alphaShift);
  }
}

void SurfacePixels::fill(SDL_Color color, const SDL_Rect& dst, const SDL_Rect& visible) const {
  const std::optional<SDL_Rect> area = clipped(dst, visible);
  if (!area || color.a == 0) return;
  const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
  std::uint32_t packed = 0;
  pack(rgba, &packed, 1);
  for (int y = area->y; y < area->y + area->h; ++y) {
    std::uint32_t* d = row(y) + area->x;
    if (color.a == 255)
      std::fill(d, d + area->w, packed);
    else
      blendColorRow(d, packed, 255u - color.a, area->w);
  }
}

}  // namespace hb::platform
