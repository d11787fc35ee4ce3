#include "platform/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/text/Translations.h"

namespace hb::platform {

namespace {

int pixelsOf(float units, float canvasScale) { return std::max(1, static_cast<int>(std::floor(units * canvasScale))); }

}  // namespace

std::string Text::shownText() const { return tr(engine(), text); }

Text::Fit Text::fit(FontRasterizer& fonts, const std::string& shown, float canvasScale) const {
  const int full = std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
  const RectTransform* rt = rectTransform();
  if (!rt || shown.empty()) return {full, false};
  const Rect box = rt->rect();
  const int boxW = pixelsOf(box.w, canvasScale), boxH = pixelsOf(box.h, canvasScale);
  const int smallest = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full) * kSmallestFit)));
  // One pixel of slack: the rasterizer rounds glyph advances up. A single line may be taller
  // than a tight box (line spacing is not ink), so height only counts once the text wraps.
  auto spills = [&](int size) {
    const TextStyle style{size, bold, wrap ? boxW : 0, alignment};
    const Vec2 m = fonts.measure(shown, style);
    const float oneLine = fonts.measure("Ag", style).y;
    return m.x > static_cast<float>(boxW + 1) || (m.y > static_cast<float>(boxH + 1) && m.y > oneLine * 1.5f);
  };
  int size = full;
  if (!spills(size)) return {size, false};
  if (!shrinkToFit) return {size, true};
  while (size > smallest) {
    size = std::max(smallest, static_cast<int>(static_cast<float>(size) * 0.92f));
    if (!spills(size)) return {size, false};
  }
  return {size, true};
}

std::shared_ptr<Texture> Text::texture(float canvasScale) {
  if (text.empty()) return nullptr;
  FontRasterizer* fonts = engine().services().get<FontRasterizer>();
  if (!fonts) return nullptr;
  RectTransform* rt = rectTransform();
  const Rect box = rt ? rt->rect() : Rect{};
  Key key{shownText(), std::max(1, static_cast<int>(std::lround(fontSize * canvasScale))), bold,
          wrap && rt ? pixelsOf(box.w, canvasScale) : 0, rt ? pixelsOf(box.w, canvasScale) : 0,
          rt ? pixelsOf(box.h, canvasScale) : 0, alignment};
  if (!hasCache_ || !(key == cachedKey_)) {
    const int size = shrinkToFit ? fit(*fonts, key.text, canvasScale).pixelSize : key.pixelSize;
    cached_ = fonts->render(key.text, {size, key.bold, key.wrapWidth, key.align});
    cachedKey_ = std::move(key);
    hasCache_ = true;
  }
  return cached_;
}

void Text::populate(UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || ctx.canvasScale <= 0) return;
  auto tex = texture(ctx.canvasScale);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  Rect r = rt->rect();
  // The texture's pixels are screen pixels at the canvas scale: its size in local units.
  float w = static_cast<float>(tex->width()) / ctx.canvasScale, h = static_cast<float>(tex->height()) / ctx.canvasScale;
  int a = static_cast<int>(alignment);
  int col = a % 3, row = a / 3;  // 0 upper / left, 1 middle / centre, 2 lower / right
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.xMax() - w;
  float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
  ctx.quad(tex, {x, y, w, h}, color);
}

void Text::dumpState(nlohmann::json& out) const {
  out["text"] = text;
  // What the player reads, where it is not the English text.
  if (std::string shown = shownText(); shown != text) out["shown"] = std::move(shown);
  out["color"] = {color.r, color.g, color.b, color.a};
  out["fontSize"] = fontSize;
}

}  // namespace hb::platform
