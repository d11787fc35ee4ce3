// A scroll view: the content rectangle moves inside the viewport (which clips it). A press that
// moves past the event system's drag threshold scrolls and is no longer a click on the control
// under it; after the release the content glides on and slows down. Content never rests beyond
// its bounds: it is clamped while dragged and while gliding.
#pragma once
#include <string_view>

#include "platform/ui/EventSystem.h"

namespace hb::platform {

class RectTransform;

class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // the content's parent, with a RectMask2D
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Fraction of the velocity kept after one second of gliding.
  float decelerationRate = 0.135f;
  // Content moved by one wheel notch with the cursor over the view, in the viewport's units.
  float wheelStep = 160;

  // 0..1 on each axis: x 0 = left edge shown, 1 = right edge; y 0 = bottom, 1 = top.
  Vec2 normalizedPosition();
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float x);
  void setVerticalNormalizedPosition(float y);
  Vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void onInitializePotentialDrag(const PointerEventData& e) override;
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onEndDrag(const PointerEventData& e) override;

  void update() override;
  std::string_view typeName() const override { return "ScrollRect"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  bool ready();
  Bounds contentBounds() const;  // in the viewport's space
  Bounds viewBounds() const;
  // The move that brings the content back inside the allowed range (zero when inside).
  Vec2 clampOffset() const;
  void moveContent(Vec2 delta);
  Vec2 pointerInViewport(Vec2 screen) const;
  void scrollByWheel();

  bool dragging_ = false;
  // The one finger that moves the content; others on the view wait, and take over when it lifts.
  int dragPointer_ = 0;
  Vec2 dragStartPointer_{}, dragStartContent_{};
  Vec2 velocity_{};
  Vec2 lastContentPos_{};
  bool haveLast_ = false;
};

}  // namespace hb::platform
