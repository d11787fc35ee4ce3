#include "platform/backend/sdl/SdlGradientFill.h"

#include "platform/core/Processor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hb::platform {

namespace {

struct Channels {
  float v[4];
};

Channels channelsOf(SDL_Color c) {
  return {{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)}};
}

// c = base + s * ds + t * dt, channel by channel: the plane through one of the two triangles.
struct Plane {
  Channels base, ds, dt;
};

Plane planeOf(SDL_Color base, SDL_Color sTo, SDL_Color sFrom, SDL_Color tTo, SDL_Color tFrom, bool flipped) {
  Plane p{};
  const Channels b = channelsOf(base), s1 = channelsOf(sTo), s0 = channelsOf(sFrom), t1 = channelsOf(tTo), t0 = channelsOf(tFrom);
  for (int k = 0; k < 4; ++k) {
    p.base.v[k] = b.v[k];
    p.ds.v[k] = s1.v[k] - s0.v[k];
    p.dt.v[k] = t1.v[k] - t0.v[k];
  }
  if (flipped) {
    // Written in (1 - s) and (1 - t): move the base to s = t = 0.
    for (int k = 0; k < 4; ++k) {
      p.base.v[k] += p.ds.v[k] + p.dt.v[k];
      p.ds.v[k] = -p.ds.v[k];
      p.dt.v[k] = -p.dt.v[k];
    }
  }
  return p;
}

// The two planes of a quad, and which one a pixel at (s, t) is on.
struct Halves {
  Plane first, second;  // first: above the main diagonal, or before the other one
  bool mainDiagonal;
  bool inFirst(float s, float t) const { return mainDiagonal ? s >= t : s + t <= 1.0f; }
};

Halves halvesOf(const SdlGradientFill::Quad& q) {
  const SDL_Color tl = q.corners[0], tr = q.corners[1], bl = q.corners[2], br = q.corners[3];
  if (q.mainDiagonal) {
    // (TL, TR, BR): TL + s (TR - TL) + t (BR - TR); (TL, BL, BR): TL + t (BL - TL) + s (BR - BL).
    return {planeOf(tl, tr, tl, br, tr, false), planeOf(tl, br, bl, bl, tl, false), true};
  }
  // (TL, TR, BL): TL + s (TR - TL) + t (BL - TL); (TR, BR, BL): BR + (1 - s) (BL - BR) + (1 - t) (TR - BR).
  return {planeOf(tl, tr, tl, bl, tl, false), planeOf(br, bl, br, tr, br, true), false};
}

// Where red, green, blue and alpha sit in a pixel's four bytes (a little-endian 32-bit format).
std::array<int, 4> byteOrderOf(Uint32 pixelFormat) {
  std::array<int, 4> at{0, 1, 2, 3};
  if (SDL_PixelFormat* format = SDL_AllocFormat(pixelFormat)) {
    at = SurfacePixels::byteOrderOf(format).value_or(at);
    SDL_FreeFormat(format);
  }
  return at;
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

SdlGradientFill::~SdlGradientFill() { forget(); }

void SdlGradientFill::forget() {
  for (Filled& f : filled_)
    if (f.texture) SDL_DestroyTexture(f.texture);
  filled_.clear();
}

SDL_Color SdlGradientFill::colorAt(const Quad& quad, int x, int y) {
  const Halves h = halvesOf(quad);
  const float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(quad.dst.w);
  const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(quad.dst.h);
  const Plane& p = h.inFirst(s, t) ? h.first : h.second;
  float c[4];
  for (int k = 0; k < 4; ++k) c[k] = p.base.v[k] + s * p.ds.v[k] + t * p.dt.v[k];
  return {toByte(c[0]), toByte(c[1]), toByte(c[2]), toByte(c[3])};
}

bool SdlGradientFill::sameQuad(const Quad& a, const Quad& b) {
  auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  return SDL_RectEquals(&a.dst, &b.dst) && a.mainDiagonal == b.mainDiagonal &&
         std::equal(a.corners.begin(), a.corners.end(), b.corners.begin(), same);
}

namespace {

// `count` pixels from `start` by `step` a pixel, four channels in 16.16 fixed point in the
// order of the pixel's bytes. Every value stays inside 0..255 (see fillRow).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels at a time, two to a vector, where the processor has AVX2: the same sums. Returns
// how many pixels it did.
__attribute__((target("avx2"))) int fillLineAvx2(std::uint8_t* px, const std::int32_t start[4], const std::int32_t step[4],
                                                 int count) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
  const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step));
  const __m256i two = _mm256_broadcastsi128_si256(_mm_slli_epi32(one, 1)), eight = _mm256_slli_epi32(two, 2);
  __m256i p0 = _mm256_inserti128_si256(_mm256_castsi128_si256(first), _mm_add_epi32(first, one), 1);  // pixels 0 and 1
  __m256i p1 = _mm256_add_epi32(p0, two), p2 = _mm256_add_epi32(p1, two), p3 = _mm256_add_epi32(p2, two);
  // The packs work within each half: the pixels come out 0 2 4 6 1 3 5 7.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i lo = _mm256_packs_epi32(_mm256_srli_epi32(p0, 16), _mm256_srli_epi32(p1, 16));
    const __m256i hi = _mm256_packs_epi32(_mm256_srli_epi32(p2, 16), _mm256_srli_epi32(p3, 16));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + static_cast<std::ptrdiff_t>(x) * 4), bytes);
    p0 = _mm256_add_epi32(p0, eight);
    p1 = _mm256_add_epi32(p1, eight);
    p2 = _mm256_add_epi32(p2, eight);
    p3 = _mm256_add_epi32(p3, eight);
  }
  _mm256_zeroupper();  // the SSE code after it would otherwise run several times slower
  return x;
}
#else
int fillLineAvx2(std::uint8_t*, const std::int32_t*, const std::int32_t*, int) { return 0; }
#endif

void fillLine(std::uint8_t* px, const std::int32_t start[4], const std::int32_t step[4], int count) {
  int x = hasAvx2() ? fillLineAvx2(px, start, step, count) : 0;
#if defined(__SSE2__)
  // Four pixels at a time, each in a lane of four channels: exactly the sums the loop below makes.
  const std::int32_t from[4] = {start[0] + step[0] * x, start[1] + step[1] * x, start[2] + step[2] * x, start[3] + step[3] * x};
  const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step)), four = _mm_slli_epi32(one, 2);
  __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  __m128i p1 = _mm_add_epi32(p0, one), p2 = _mm_add_epi32(p1, one), p3 = _mm_add_epi32(p2, one);
  for (; x + 4 <= count; x += 4) {
    const __m128i lo = _mm_packs_epi32(_mm_srli_epi32(p0, 16), _mm_srli_epi32(p1, 16));
    const __m128i hi = _mm_packs_epi32(_mm_srli_epi32(p2, 16), _mm_srli_epi32(p3, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + static_cast<std::ptrdiff_t>(x) * 4), _mm_packus_epi16(lo, hi));
    p0 = _mm_add_epi32(p0, four);
    p1 = _mm_add_epi32(p1, four);
    p2 = _mm_add_epi32(p2, four);
    p3 = _mm_add_epi32(p3, four);
  }
#endif
  for (; x < count; ++x)
    for (int k = 0; k < 4; ++k) px[x * 4 + k] = static_cast<std::uint8_t>((start[k] + step[k] * x) >> 16);
}

// v rounded to the nearest whole number, halves away from zero (std::lround, without its call).
inline std::int32_t nearest(float v) {
  const double d = static_cast<double>(v);
  return static_cast<std::int32_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

// Row `row` of `area` (the part of the quad drawn, in target pixels) into `out`, with red, green,
// blue and alpha in the bytes `at` gives.
void fillRow(const Halves& h, const SdlGradientFill::Quad& quad, const SDL_Rect& area, int row, const std::array<int, 4>& at,
             std::uint8_t* out) {
  const float invW = 1.0f / static_cast<float>(quad.dst.w), invH = 1.0f / static_cast<float>(quad.dst.h);
  const int left = area.x - quad.dst.x;
  auto sAt = [&](int x) { return (static_cast<float>(left + x) + 0.5f) * invW; };
  const float t = (static_cast<float>(area.y - quad.dst.y + row) + 0.5f) * invH;
  // The row crosses the diagonal once: the pixels before `cut` lie on one half, the rest on
  // the other. Found from the same test as colorAt, so both agree on every pixel.
  const float edge = h.mainDiagonal ? t : 1.0f - t;
  int cut = std::clamp(static_cast<int>(edge * static_cast<float>(quad.dst.w)) - left, 0, area.w);
  while (cut > 0 && h.inFirst(sAt(cut - 1), t) != h.inFirst(sAt(0), t)) --cut;
  while (cut < area.w && h.inFirst(sAt(cut), t) == h.inFirst(sAt(0), t)) ++cut;
  const bool firstBefore = area.w > 0 && h.inFirst(sAt(0), t);
  // Along a row each half is linear in s: a start value and a step a pixel, in 16.16 fixed
  // point (the half added rounds to nearest).
  auto span = [&](const Plane& p, int from, int to) {
    if (from >= to) return;
    std::int32_t start[4], step[4];
    const float s = sAt(from);
    const int last = to - from - 1;
    for (int k = 0; k < 4; ++k) {
      constexpr std::int32_t kLow = 0, kHigh = (256 << 16) - 1;
      const int b = at[k];
      start[b] = nearest((p.base.v[k] + s * p.ds.v[k] + t * p.dt.v[k]) * 65536.0f) + 32768;
      step[b] = nearest(p.ds.v[k] * invW * 65536.0f);
      // A straight line stays between its ends: keeping both ends inside 0..255 keeps every
      // pixel between them inside too, with no clamp in the loop.
      start[b] = std::clamp(start[b], kLow, kHigh);
      const std::int64_t end = std::int64_t{start[b]} + std::int64_t{step[b]} * last;
      if (end < kLow || end > kHigh)
        step[b] = last > 0 ? static_cast<std::int32_t>((std::clamp<std::int64_t>(end, kLow, kHigh) - start[b]) / last) : 0;
    }
    fillLine(out + static_cast<std::ptrdiff_t>(from) * 4, start, step, to - from);
  };
  span(firstBefore ? h.first : h.second, 0, cut);
  span(firstBefore ? h.second : h.first, cut, area.w);
}

// The quad with its corners premultiplied, when they share one alpha: premultiplied colours are
// then as linear as straight ones, and come out of the filler ready to blend.
std::optional<SdlGradientFill::Quad> premultipliedEvenly(SdlGradientFill::Quad q) {
  const Uint8 a = q.corners[0].a;
  if (!std::all_of(q.corners.begin(), q.corners.end(), [a](SDL_Color c) { return c.a == a; })) return std::nullopt;
  auto times = [a](Uint8 c) { return static_cast<Uint8>((c * a + 127) / 255); };
  for (SDL_Color& c : q.corners) c = {times(c.r), times(c.g), times(c.b), a};
  return q;
}

}  // namespace

SdlGradientFill::Filled* SdlGradientFill::filledFor(const Quad& quad, const SDL_Rect& area, Uint32 format, std::uint64_t frame) {
  // The same place as a quad filled before: most frames draw one gradient where the last did.
  auto it = std::find_if(filled_.begin(), filled_.end(), [&](const Filled& f) {
    return f.usedFrame != frame && f.format == format && SDL_RectEquals(&f.area, &area);
  });
  if (it == filled_.end()) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (!texture) return nullptr;
    filled_.push_back({area, {}, texture, format, byteOrderOf(format), 0});
    it = std::prev(filled_.end());
  } else if (sameQuad(it->quad, quad)) {
    it->usedFrame = frame;
    return &*it;
  }
  it->usedFrame = frame;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(it->texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  const Halves h = halvesOf(quad);
  for (int row = 0; row < area.h; ++row)
    fillRow(h, quad, area, row, it->byteOf, static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch);
  SDL_UnlockTexture(it->texture);
  SDL_SetTextureBlendMode(it->texture, opaque(quad) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  it->quad = quad;
  return &*it;
}

void SdlGradientFill::draw(const Quad& quad, const SDL_Rect& visible, Uint32 targetFormat, std::uint64_t frame) {
  SDL_Rect area{};
  if (quad.dst.w <= 0 || quad.dst.h <= 0 || !SDL_IntersectRect(&quad.dst, &visible, &area)) return;
  // A see-through quad on a target without alpha (a window's surface) needs a format with it.
  const Uint32 format = opaque(quad) || SDL_ISPIXELFORMAT_ALPHA(targetFormat) ? targetFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
  if (Filled* f = filledFor(quad, area, format, frame)) SDL_RenderCopy(renderer_, f->texture, nullptr, &area);
}

SdlGradientFill::ScreenQuad SdlGradientFill::forScreen(const Quad& quad) {
  const std::optional<Quad> ready = premultipliedEvenly(quad);
  return {ready ? *ready : quad, ready.has_value(), opaque(quad)};
}

void SdlGradientFill::screenRow(const ScreenQuad& q, const SurfacePixels& screen, int y, int x0, int x1, std::uint32_t* out) {
  fillRow(halvesOf(q.quad), q.quad, SDL_Rect{x0, y, x1 - x0, 1}, 0, screen.byteOrder(), reinterpret_cast<std::uint8_t*>(out));
  if (!q.premultiplied) screen.premultiply(out, x1 - x0);
}

bool SdlGradientFill::opaque(const Quad& quad) {
  return std::all_of(quad.corners.begin(), quad.corners.end(), [](SDL_Color c) { return c.a == 255; });
}

void SdlGradientFill::dropUnusedSince(std::uint64_t frame) {
  std::erase_if(filled_, [&](Filled& f) {
    if (f.usedFrame >= frame) return false;
    if (f.texture) SDL_DestroyTexture(f.texture);
    return true;
  });
}

}  // namespace hb::platform
