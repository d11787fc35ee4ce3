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

bool ScreenBatch::Op::hides() const {
  switch (kind) {
    case Kind::Fill: return color.a == 255;
    case Kind::Image: return opaque;
    case Kind::Gradient: return SdlGradientFill::opaque(quad);
  }
  return false;
}

void ScreenBatch::drawPart(const Op& op, const SDL_Rect& part, const SurfacePixels& screen) {
  switch (op.kind) {
    case Kind::Fill: screen.fill(op.color, op.dst, part); break;
    case Kind::Image: screen.draw(op.pixels, op.dst.w, op.dst, part, op.opaque); break;
    case Kind::Gradient:
      row_.resize(static_cast<std::size_t>(part.w));
      for (int y = part.y; y < part.y + part.h; ++y) drawGradientRow(op, y, part.x, part.x + part.w, screen);
      break;
  }
}

// Filled and blended a row at a time, while the row is still in the cache; `row_` holds
// columns [x0, x1) at least.
void ScreenBatch::drawGradientRow(const Op& op, int y, int x0, int x1, const SurfacePixels& screen) {
  SdlGradientFill::screenRow(op.quad, screen, y, x0, x1, row_.data());
  const SDL_Rect span{x0, y, x1 - x0, 1};
  screen.draw(row_.data(), span.w, span, span, SdlGradientFill::opaque(op.quad));
}

// Draws the row spans of `part` that none of `above` (opaque, drawn later) covers.
void ScreenBatch::drawUncovered(const Op& op, const SDL_Rect& part, const SurfacePixels& screen) {
  if (op.kind == Kind::Gradient) row_.resize(static_cast<std::size_t>(part.w));
  const int end = part.x + part.w;
  for (int y = part.y; y < part.y + part.h; ++y) {
    spans_.clear();
    for (const SDL_Rect& r : above_)
      if (y >= r.y && y < r.y + r.h) spans_.emplace_back(r.x, r.x + r.w);
    std::sort(spans_.begin(), spans_.end());
    int x = part.x;
    auto draw = [&](int from, int to) {
      if (from >= to) return;
      if (op.kind == Kind::Gradient)
        drawGradientRow(op, y, from, to, screen);
      else
        drawPart(op, SDL_Rect{from, y, to - from, 1}, screen);
    };
    for (const auto& [from, to] : spans_) {
      draw(x, std::min(from, end));
      x = std::max(x, to);
      if (x >= end) break;
    }
    draw(x, end);
  }
}

void ScreenBatch::draw(const SurfacePixels& screen) {
  if (ops_.empty()) return;
  int top = screen.height(), bottom = 0;
  for (const Op& op : ops_) {
    top = std::min(top, op.visible.y);
    bottom = std::max(bottom, op.visible.y + op.visible.h);
  }
  auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
  const int rows = std::max(8, kBandBytes / std::max(1, screen.width() * 4));
  for (int y = top; y < bottom; y += rows) {
    const SDL_Rect band{0, y, screen.width(), std::min(rows, bottom - y)};
    // What an opaque thing drawn later covers need not be drawn under it: a background under
    // the menu's tiles, say. Only large pieces are looked for, and only under large ones.
    hiders_.clear();
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      SDL_Rect part{};
      if (ops_[i].hides() && SDL_IntersectRect(&ops_[i].visible, &band, &part) && area(part) >= kLargeHider)
        hiders_.push_back({i, part});
    }
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      SDL_Rect part{};
      if (!SDL_IntersectRect(&ops_[i].visible, &band, &part)) continue;
      above_.clear();
      if (area(part) >= kLargeHidden)
        for (const auto& [index, rect] : hiders_) {
          SDL_Rect over{};
          if (index > i && SDL_IntersectRect(&rect, &part, &over)) above_.push_back(over);
        }
      if (above_.empty())
        drawPart(ops_[i], part, screen);
      else
        drawUncovered(ops_[i], part, screen);
    }
  }
  ops_.clear();
}

}  // namespace hb::platform
