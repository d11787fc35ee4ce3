#include "platform/backend/sdl/ScreenBatch.h"

#include <algorithm>

namespace hb::platform {

namespace {
// Rows of a band: about a quarter of a MiB of screen, well inside a core's own cache with the
// rows of the images drawn over it.
constexpr int kBandBytes = 256 * 1024;
}  // namespace

void ScreenBatch::add(Op op) {
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&op.dst, &op.visible, &shown)) return;
  op.visible = shown;
  ops_.push_back(op);
}

void ScreenBatch::fill(SDL_Color color, const SDL_Rect& dst, const SDL_Rect& visible) {
  if (color.a != 0) add({Kind::Fill, dst, visible, color});
}

void ScreenBatch::image(const std::uint32_t* pixels, bool opaque, const SDL_Rect& dst, const SDL_Rect& visible) {
  add({Kind::Image, dst, visible, {}, pixels, opaque});
}

void ScreenBatch::gradient(const SdlGradientFill::Quad& quad, const SDL_Rect& visible) {
  add({Kind::Gradient, quad.dst, visible, {}, nullptr, false, quad});
}

void ScreenBatch::draw(const SurfacePixels& screen, SdlGradientFill& gradients) {
  if (ops_.empty()) return;
  int top = screen.height(), bottom = 0;
  for (const Op& op : ops_) {
    top = std::min(top, op.visible.y);
    bottom = std::max(bottom, op.visible.y + op.visible.h);
  }
  const int rows = std::max(8, kBandBytes / std::max(1, screen.width() * 4));
  for (int y = top; y < bottom; y += rows) {
    const SDL_Rect band{0, y, screen.width(), std::min(rows, bottom - y)};
    for (const Op& op : ops_) {
      SDL_Rect part{};
      if (!SDL_IntersectRect(&op.visible, &band, &part)) continue;
      switch (op.kind) {
        case Kind::Fill: screen.fill(op.color, op.dst, part); break;
        case Kind::Image: screen.draw(op.pixels, op.dst.w, op.dst, part, op.opaque); break;
        case Kind::Gradient: gradients.draw(op.quad, part, screen); break;
      }
    }
  }
  ops_.clear();
}

}  // namespace hb::platform
