#include "platform/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb::platform {

std::shared_ptr<Texture> Text::texture(float canvasScale) {
  if (text.empty()) return nullptr;
  FontRasterizer* fonts = engine().services().get<FontRasterizer>();
  if (!fonts) return nullptr;
  RectTransform* rt = rectTransform();
  Key key{text, std::max(1, static_cast<int>(std::lround(fontSize * canvasScale))), bold,
          wrap && rt ? std::max(1, static_cast<int>(std::floor(rt->rect().w * canvasScale))) : 0, alignment};
  if (!hasCache_ || !(key == cachedKey_)) {
    cached_ = fonts->render(key.text, {key.pixelSize, key.bold, key.wrapWidth, key.align});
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
  out["color"] = {color.r, color.g, color.b, color.a};
  out["fontSize"] = fontSize;
}

}  // namespace hb::platform
