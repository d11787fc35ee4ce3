// Rectangle layout of UI objects. A RectTransform places its object inside the parent's rectangle
// by anchors, pivot, size delta and anchored position; the canvas's layout pass turns that into
// the object's localPosition, so world positions (screen pixels, origin bottom left) are right
// for tweens, colliders and game code that compares positions.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hb::platform {

class Canvas;

// An axis-aligned rectangle: x, y is the minimum (bottom-left) corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  // Fractions of the parent rectangle; equal min and max anchor a point, different ones stretch.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle (fractions of its size) that sits at the anchored position.
  Vec2 pivot{0.5f, 0.5f};
  // Size beyond the anchors' span: the plain size when the anchors meet.
  Vec2 sizeDelta{100, 100};

  // Offset of the pivot from the anchor reference point, in the parent's units. A move of the
  // object made elsewhere (a tween, a finger drag, setPosition) is read back into it, so the
  // layout never snaps a moved object back.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  void setSizeDelta(Vec2 s);

  // The rectangle in the object's own space, relative to its pivot (as of the last layout).
  Rect rect() const { return rect_; }
  Vec2 size() const { return {rect_.w, rect_.h}; }
  // World corners (bottom-left, top-left, top-right, bottom-right) in engine screen pixels.
  void worldCorners(Vec3 out[4]) const;
  // The on-screen rectangle (bounding box of the world corners), origin bottom left. Lays out
  // the canvas first if it has not been laid out this frame.
  Rect screenRect() const;
  // The same rectangle with the origin at the top left, as scripts and screenshots use.
  Rect screenRectTopLeft() const;
  // Converts a screen point (bottom-left pixels) into this object's local space.
  Vec2 screenToLocal(Vec2 screen) const;

  // The root canvas this object is drawn by, or null.
  Canvas* canvas() const;

  // Layout. `parentRect` is the parent's rect in its own space (null when the parent has no
  // RectTransform: the parent's origin is then a zero-size rectangle).
  void applyLayout(const Rect* parentRect);
  // Lays out this object alone against its parent's last rectangle (after a field change
  // outside the frame's layout pass).
  void layoutSelf();
  // The canvas root sets its own rectangle: the whole screen in canvas units.
  void setRootRect(Vec2 size);
  bool laidOut() const { return laidOut_; }

  std::string_view typeName() const override { return "RectTransform"; }
  void awake() override;

 private:
  void syncFromTransform();

  Vec2 anchoredPosition_{};
  Vec2 anchorRef_{};  // where the pivot sits when anchoredPosition is zero (parent space)
  Vec2 written_{};    // the localPosition.xy the last layout wrote
  Rect rect_{-50, -50, 100, 100};
  bool laidOut_ = false;
};

}  // namespace hb::platform
