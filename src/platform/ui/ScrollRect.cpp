#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

bool ScrollRect::ready() { return content && viewport; }

ScrollRect::Bounds ScrollRect::contentBounds() const {
  Rect r = content->rect();
  Mat4 m = viewport->transform().worldToLocal() * content->transform().localToWorld();
  Vec3 c[4] = {m.transformPoint({r.x, r.y, 0}), m.transformPoint({r.x, r.yMax(), 0}),
               m.transformPoint({r.xMax(), r.yMax(), 0}), m.transformPoint({r.xMax(), r.y, 0})};
  Bounds b{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
  for (const Vec3& p : c) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
  Rect r = viewport->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

Vec2 ScrollRect::clampOffset() const {
  Bounds c = contentBounds(), v = viewBounds();
  Vec2 off{};
  if (horizontal) {
    float cs = c.max.x - c.min.x, vs = v.max.x - v.min.x;
    if (cs <= vs)
      off.x = v.min.x - c.min.x;  // short content rests at the left edge
    else if (c.min.x > v.min.x)
      off.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
      off.x = v.max.x - c.max.x;
  }
  if (vertical) {
    float cs = c.max.y - c.min.y, vs = v.max.y - v.min.y;
    if (cs <= vs)
      off.y = v.max.y - c.max.y;  // short content rests at the top
    else if (c.max.y < v.max.y)
      off.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
      off.y = v.min.y - c.min.y;
  }
  return off;
}

void ScrollRect::moveContent(Vec2 delta) {
  if (delta == Vec2{}) return;
  // The content's parent is the viewport (or shares its scale), so viewport units move it 1:1.
  content->setAnchoredPosition(content->anchoredPosition() + delta);
}

Vec2 ScrollRect::pointerInViewport(Vec2 screen) const { return viewport->screenToLocal(screen); }

Vec2 ScrollRect::normalizedPosition() {
  if (!ready()) return {0, 1};
  if (Canvas* cv = viewport->canvas()) cv->layoutNow();
  Bounds c = contentBounds(), v = viewBounds();
  Vec2 n{0, 1};
  float cw = c.max.x - c.min.x, vw = v.max.x - v.min.x;
  if (cw > vw) n.x = std::clamp((v.min.x - c.min.x) / (cw - vw), 0.0f, 1.0f);
  float ch = c.max.y - c.min.y, vh = v.max.y - v.min.y;
  if (ch > vh) n.y = std::clamp((v.min.y - c.min.y) / (ch - vh), 0.0f, 1.0f);
  return n;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  if (!ready()) return;
  // Items may have been added this frame: lay out first so the content knows its size.
  if (Canvas* cv = viewport->canvas()) cv->layoutNow();
  Bounds c = contentBounds(), v = viewBounds();
  Vec2 delta{};
  float cw = c.max.x - c.min.x, vw = v.max.x - v.min.x;
  if (horizontal && cw > vw) delta.x = (v.min.x - std::clamp(p.x, 0.0f, 1.0f) * (cw - vw)) - c.min.x;
  float ch = c.max.y - c.min.y, vh = v.max.y - v.min.y;
  if (vertical && ch > vh) delta.y = (v.min.y - std::clamp(p.y, 0.0f, 1.0f) * (ch - vh)) - c.min.y;
  moveContent(delta);
  moveContent(clampOffset());
  velocity_ = {};
  lastContentPos_ = content->anchoredPosition();
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::onInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::onBeginDrag(const PointerEventData& e) {
  if (!ready()) return;
  // A second finger does not re-anchor the drag: the content would jump between the two.
  if (dragging_ && e.pointerId != dragPointer_) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  velocity_ = {};
  dragStartPointer_ = pointerInViewport(e.position);
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::onDrag(const PointerEventData& e) {
  if (!ready()) return;
  if (dragging_ && e.pointerId != dragPointer_) return;
  if (!dragging_) {
    // The finger that moved the content lifted while this one still drags: it carries on from
    // where it was before this move, so the move is not lost and nothing jumps.
    dragging_ = true;
    dragPointer_ = e.pointerId;
    dragStartPointer_ = pointerInViewport(e.position - e.delta);
    dragStartContent_ = content->anchoredPosition();
  }
  Vec2 d = pointerInViewport(e.position) - dragStartPointer_;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  content->setAnchoredPosition(dragStartContent_ + d);
  moveContent(clampOffset());
}

void ScrollRect::onEndDrag(const PointerEventData& e) {
  if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::update() {
  if (!ready()) return;
  if (EventSystem* es = EventSystem::current(engine())) es->processFrame();
  float dt = engine().time().deltaTime;
  Vec2 pos = content->anchoredPosition();
  if (dragging_) {
    if (haveLast_ && dt > 0) {
      Vec2 v = (pos - lastContentPos_) / dt;
      float k = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (v - velocity_) * k;
    }
  } else {
    Vec2 step{};
    if (inertia && dt > 0 && !(velocity_ == Vec2{})) {
      float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
      velocity_ = velocity_ * keep;
      if (std::abs(velocity_.x) < 1) velocity_.x = 0;
      if (std::abs(velocity_.y) < 1) velocity_.y = 0;
      step = velocity_ * dt;
    } else if (!inertia) {
      velocity_ = {};
    }
    moveContent(step);
    scrollByWheel();
    Vec2 off = clampOffset();
    // Gliding into an edge stops there: no bounce, nothing left beyond the bounds.
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
    moveContent(off);
  }
  lastContentPos_ = content->anchoredPosition();
  haveLast_ = true;
}

void ScrollRect::scrollByWheel() {
  const Input& in = engine().input();
  const float notches = in.mouseScrollDelta();
  if (notches == 0) return;
  const Vec2 at = pointerInViewport(in.mousePosition());
  const Bounds v = viewBounds();
  if (at.x < v.min.x || at.x > v.max.x || at.y < v.min.y || at.y > v.max.y) return;
  // A turn away from the player shows what is above (or, on a strip, to the left).
  velocity_ = {};
  if (vertical) moveContent({0, -notches * wheelStep});
  else if (horizontal) moveContent({notches * wheelStep, 0});
}

void ScrollRect::dumpState(nlohmann::json& out) const {
  auto* self = const_cast<ScrollRect*>(this);
  Vec2 n = self->ready() ? self->normalizedPosition() : Vec2{0, 1};
  out["normalizedPosition"] = {n.x, n.y};
  out["velocity"] = {velocity_.x, velocity_.y};
  out["horizontal"] = horizontal;
  out["vertical"] = vertical;
}

}  // namespace hb::platform
