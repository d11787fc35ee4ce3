#include "platform/backend/sdl/SdlGradientFill.h"

#include <algorithm>
#include <cmath>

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
    const Uint8 shifts[4] = {format->Rshift, format->Gshift, format->Bshift, format->Ashift};
    int unused = 0 + 1 + 2 + 3;
    for (std::size_t k = 0; k < 3; ++k) unused -= (at[k] = shifts[k] / 8);
    at[3] = format->Amask ? shifts[3] / 8 : unused;  // no alpha: its byte is padding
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

void SdlGradientFill::fill(Filled& f, const Quad& quad, const SDL_Rect& area) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(f.texture, nullptr, &pixels, &pitch) != 0) return;
  const Halves h = halvesOf(quad);
  const float invW = 1.0f / static_cast<float>(quad.dst.w), invH = 1.0f / static_cast<float>(quad.dst.h);
  const int left = area.x - quad.dst.x;
  const std::array<int, 4>& at = f.byteOf;
  auto sAt = [&](int x) { return (static_cast<float>(left + x) + 0.5f) * invW; };
  for (int row = 0; row < area.h; ++row) {
    auto* out = static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch;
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
        start[b] = static_cast<std::int32_t>(std::lround((p.base.v[k] + s * p.ds.v[k] + t * p.dt.v[k]) * 65536.0f)) + 32768;
        step[b] = static_cast<std::int32_t>(std::lround(p.ds.v[k] * invW * 65536.0f));
        // A straight line stays between its ends: keeping both ends inside 0..255 keeps every
        // pixel between them inside too, with no clamp in the loop.
        start[b] = std::clamp(start[b], kLow, kHigh);
        const std::int64_t end = std::int64_t{start[b]} + std::int64_t{step[b]} * last;
        if (end < kLow || end > kHigh)
          step[b] = last > 0 ? static_cast<std::int32_t>((std::clamp<std::int64_t>(end, kLow, kHigh) - start[b]) / last) : 0;
      }
      std::uint8_t* px = out + static_cast<std::ptrdiff_t>(from) * 4;
      for (int x = 0; x <= last; ++x) {
        px[x * 4 + 0] = static_cast<std::uint8_t>((start[0] + step[0] * x) >> 16);
        px[x * 4 + 1] = static_cast<std::uint8_t>((start[1] + step[1] * x) >> 16);
        px[x * 4 + 2] = static_cast<std::uint8_t>((start[2] + step[2] * x) >> 16);
        px[x * 4 + 3] = static_cast<std::uint8_t>((start[3] + step[3] * x) >> 16);
      }
    };
    span(firstBefore ? h.first : h.second, 0, cut);
    span(firstBefore ? h.second : h.first, cut, area.w);
  }
  SDL_UnlockTexture(f.texture);
  const bool opaque = std::all_of(quad.corners.begin(), quad.corners.end(), [](SDL_Color c) { return c.a == 255; });
  SDL_SetTextureBlendMode(f.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  f.quad = quad;
  f.area = area;
}

void SdlGradientFill::draw(const Quad& quad, const SDL_Rect& visible, Uint32 targetFormat, std::uint64_t frame) {
  SDL_Rect area{};
  if (quad.dst.w <= 0 || quad.dst.h <= 0 || !SDL_IntersectRect(&quad.dst, &visible, &area)) return;
  // The same place as a quad filled before: most frames draw one gradient where the last did.
  auto it = std::find_if(filled_.begin(), filled_.end(), [&](const Filled& f) {
    return f.usedFrame != frame && f.format == targetFormat && SDL_RectEquals(&f.area, &area);
  });
  if (it == filled_.end()) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, targetFormat, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (!texture) return;
    filled_.push_back({area, {}, texture, targetFormat, byteOrderOf(targetFormat), 0});
    it = std::prev(filled_.end());
    fill(*it, quad, area);
  } else if (!sameQuad(it->quad, quad)) {
    fill(*it, quad, area);
  }
  it->usedFrame = frame;
  SDL_RenderCopy(renderer_, it->texture, nullptr, &area);
}

void SdlGradientFill::dropUnusedSince(std::uint64_t frame) {
  std::erase_if(filled_, [&](Filled& f) {
    if (f.usedFrame >= frame) return false;
    SDL_DestroyTexture(f.texture);
    return true;
  });
}

}  // namespace hb::platform
