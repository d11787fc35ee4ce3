/*
 * Computes each UI rectangle from its parent's and writes the result into the transform's
 * localPosition. That position is shared with code that moves objects directly, so the last
 * written value is kept: a difference from it reveals an outside move, which is folded back into
 * the anchored position. World and screen queries then work from the stored rectangle and the
 * transform's matrices.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace hb::platform {

// With the anchor reference at 100 and 110 last written, a tween to 130 makes the anchored
// position 30. Before the first layout localPosition holds no layout result, so it is ignored.
void RectTransform::syncFromTransform() {
  Vec2 local = transform().localPosition.xy();
  if (laidOut_ && !(local == written_)) {
    anchoredPosition_ = local - anchorRef_;
    written_ = local;
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Vec2 local = transform().localPosition.xy();
  if (laidOut_ && !(local == written_)) return local - anchorRef_;
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  anchoredPosition_ = p;
  // Before the first layout the value is only stored, and applyLayout places the object later.
  // Afterwards `written_` must be updated too, or this move would look like an outside one.
  if (laidOut_) {
    Vec2 local = anchorRef_ + p;
    transform().localPosition.x = local.x;
    transform().localPosition.y = local.y;
    written_ = local;
  }
}

void RectTransform::setSizeDelta(Vec2 s) {
  sizeDelta = s;
  layoutSelf();
}

void RectTransform::applyLayout(const Rect* parentRect) {
  // Has to run before anchorRef_ changes, because an outside move is measured from the old
  // reference point.
  syncFromTransform();
  Rect pr = parentRect ? *parentRect : Rect{};
  Vec2 aMin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
  Vec2 aMax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
  // Anchors 0 to 1 across a parent 800 wide with a sizeDelta of -20 give a width of 780.
  Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  // The pivot's reference point moves with the anchors' span: with stretched anchors the
  // rectangle grows around the pivot, with point anchors it sits on the point.
  anchorRef_ = {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  Vec2 local = anchorRef_ + anchoredPosition_;
  transform().localPosition.x = local.x;
  transform().localPosition.y = local.y;
  written_ = local;
  laidOut_ = true;
}

void RectTransform::setRootRect(Vec2 size) {
  sizeDelta = size;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  written_ = transform().localPosition.xy();
  // The root stays where its transform is, and that place becomes its reference point with a zero
  // offset.
  anchorRef_ = written_;
  anchoredPosition_ = {};
  laidOut_ = true;
}

void RectTransform::layoutSelf() {
  Transform* p = transform().parent();
  if (!p) {
    if (laidOut_) setRootRect(sizeDelta);
    return;
  }
  auto* prt = p->gameObject().getComponent<RectTransform>();
  // A parent that has a RectTransform but no layout yet has no usable rectangle, so nothing is
  // done here in that case.
  if (prt && prt->laidOut_) {
    Rect r = prt->rect_;
    applyLayout(&r);
  } else if (!prt) {
    applyLayout(nullptr);
  }
}

void RectTransform::awake() {
  if (!laidOut_) layoutSelf();
}

void RectTransform::worldCorners(Vec3 out[4]) const {
  Mat4 m = transform().localToWorld();
  out[0] = m.transformPoint({rect_.x, rect_.y, 0});
  out[1] = m.transformPoint({rect_.x, rect_.yMax(), 0});
  out[2] = m.transformPoint({rect_.xMax(), rect_.yMax(), 0});
  out[3] = m.transformPoint({rect_.xMax(), rect_.y, 0});
}

Rect RectTransform::screenRect() const {
  if (Canvas* c = canvas()) c->ensureLayout();
  Vec3 cs[4];
  worldCorners(cs);
  float x0 = cs[0].x, x1 = cs[0].x, y0 = cs[0].y, y1 = cs[0].y;
  // Taking the extremes of all four corners keeps the box right for rotated or mirrored objects.
  for (const Vec3& c : cs) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::screenRectTopLeft() const {
  Rect r = screenRect();
  float h = static_cast<float>(engine().screen().height);
  // On a screen 1080 high, a rectangle at y = 100 with height 50 has its top at 150, giving 930
  // from the top.
  return {r.x, h - r.yMax(), r.w, r.h};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
  return transform().inverseTransformPoint({screen.x, screen.y, 0}).xy();
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The outermost canvas draws the tree (nested canvases are plain containers).
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
  return found;
}

}  // namespace hb::platform
