/*
 * Works out the upright world rectangle around a collider's box, and writes it with the collider's
 * flags into state dumps.
 */
#include "platform/ui/BoxCollider2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace hb::platform {

Rect BoxCollider2D::worldBounds() const {
  Rect local;
  // Both sides must be positive: a size of {10, 0} also takes the RectTransform's rectangle,
  // shifted by offset.
  if (size.x > 0 && size.y > 0) {
    local = {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
  } else if (auto* rt = gameObject().getComponent<RectTransform>()) {
    Rect r = rt->rect();
    local = {r.x + offset.x, r.y + offset.y, r.w, r.h};
  }
  Mat4 m = transform().localToWorld();
  Vec3 c[4] = {m.transformPoint({local.x, local.y, 0}), m.transformPoint({local.x, local.yMax(), 0}),
               m.transformPoint({local.xMax(), local.yMax(), 0}), m.transformPoint({local.xMax(), local.y, 0})};
  // All four corners count because the transform may rotate the box: a 10 by 10 box turned 45
  // degrees gets bounds about 14.1 wide and high.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void BoxCollider2D::dumpState(nlohmann::json& out) const {
  out["enabled"] = enabled;
  out["isTrigger"] = isTrigger;
  Rect b = worldBounds();
  out["bounds"] = {b.x, b.y, b.w, b.h};
}

}  // namespace hb::platform
