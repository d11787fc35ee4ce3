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
  const SdlGradientFill::ScreenQuad ready = SdlGradientFill::forScreen(quad);
  add({Kind::Gradient, quad.dst, visible, {}, nullptr, ready.opaque, ready});
}

bool ScreenBatch::Op::hides() const { return kind == Kind::Fill ? color.a == 255 : opaque; }

// A fill or an image with nothing over it, all of `part` at once.
void ScreenBatch::drawWhole(const Op& op, const SDL_Rect& part, const SurfacePixels& screen) {
  if (op.kind == Kind::Fill)
    screen.fill(op.color, op.dst, part);
  else
    screen.draw(op.pixels, op.dst.w, op.dst, part, op.opaque);
}

// Draws the row spans of `part` that none of `above_` (opaque, drawn later) covers. A gradient
// always comes this way: it is filled and blended a row at a time, while the row is in the cache.
void ScreenBatch::drawUncovered(const Op& op, const SDL_Rect& part, const SurfacePixels& screen) {
  if (op.kind == Kind::Gradient) row_.resize(static_cast<std::size_t>(part.w));
  const int end = part.x + part.w;
  for (int y = part.y; y < part.y + part.h; ++y) {
    covered_.clear();
    for (const SDL_Rect& r : above_)
      if (y >= r.y && y < r.y + r.h) covered_.emplace_back(r.x, r.x + r.w);
    std::sort(covered_.begin(), covered_.end());
    spans_.clear();
    int x = part.x;
    for (const auto& [from, to] : covered_) {
      if (std::min(from, end) > x) spans_.emplace_back(x, std::min(from, end));
      x = std::max(x, to);
      if (x >= end) break;
    }
    if (x < end) spans_.emplace_back(x, end);
    if (spans_.empty()) continue;
    // A gradient's row is filled once, from the first span to the last (a fill costs less than
    // setting one up), and only the spans go into the screen.
    const int first = spans_.front().first;
    if (op.kind == Kind::Gradient) SdlGradientFill::screenRow(op.quad, screen, y, first, spans_.back().second, row_.data());
    for (const auto& [from, to] : spans_) {
      switch (op.kind) {
        case Kind::Fill: screen.fillSpan(op.packed, op.color.a, from, y, to - from); break;
        case Kind::Image:
          screen.drawSpan(op.pixels + static_cast<std::ptrdiff_t>(y - op.dst.y) * op.dst.w + (from - op.dst.x), from, y, to - from,
                          op.opaque);
          break;
        case Kind::Gradient: screen.drawSpan(row_.data() + (from - first), from, y, to - from, op.opaque); break;
      }
    }
  }
}

void ScreenBatch::draw(const SurfacePixels& screen) {
  if (ops_.empty()) return;
  int top = screen.height(), bottom = 0;
  for (const Op& op : ops_) {
    top = std::min(top, op.visible.y);
    bottom = std::max(bottom, op.visible.y + op.visible.h);
  }
  top = std::max(top, 0);  // every band, and so every part drawn, lies inside the screen
  bottom = std::min(bottom, screen.height());
  for (Op& op : ops_)
    if (op.kind == Kind::Fill) op.packed = screen.pack(op.color);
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
      if (above_.empty() && ops_[i].kind != Kind::Gradient)
        drawWhole(ops_[i], part, screen);
      else
        drawUncovered(ops_[i], part, screen);
    }
  }
  ops_.clear();
}

}  // namespace hb::platform
