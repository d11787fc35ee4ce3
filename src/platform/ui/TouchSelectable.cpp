/*
 * Moves a selected object with one pointer, finger or mouse. Each update asks pointerHeld for the
 * position: while grabbed it tracks the stored pointer, otherwise it picks a new one. The offset
 * taken at the grab is added to every later position, so the object does not jump under the
 * finger.
 */
#include "platform/ui/TouchSelectable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb::platform {

bool TouchSelectable::pointerHeld(Vec2& pos) {
  Input& in = engine().input();
  auto live = [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; };
  if (grabbed_) {
    if (pointer_ == kMouse) {
      if (!in.getMouseButton(0)) return false;
      pos = in.mousePosition();
      return true;
    }
    for (const Touch& t : in.touches())
      if (t.fingerId == pointer_) {
        if (!live(t)) return false;
        pos = t.position;
        return true;
      }
    // The grabbed finger is no longer listed, which counts as a lift.
    return false;
  }
  const Vec2 here = transform().position().xy();
  auto nearest = [&](bool pressingOnly) {
    const Touch* best = nullptr;
    for (const Touch& t : in.touches()) {
      if (!live(t) || Input::isGestureFinger(t.fingerId) || (pressingOnly && t.phase != TouchPhase::Began)) continue;
      if (!best || Vec2::distance(t.position, here) < Vec2::distance(best->position, here)) best = &t;
    }
    return best;
  };
  const Touch* pick = nearest(true);
  if (!pick && !lifted_) pick = nearest(false);  // after a lift, fingers already down do not count
  if (pick) {
    pos = pick->position;
    pointer_ = pick->fingerId;
    return true;
  }
  // The phase is not checked here, so a finger listed as ended still keeps the mouse from being
  // picked in that frame.
  const bool fingerDown = std::any_of(in.touches().begin(), in.touches().end(),
                                      [](const Touch& t) { return !Input::isGestureFinger(t.fingerId); });
  if (!fingerDown && (lifted_ ? in.getMouseButtonDown(0) : in.getMouseButton(0))) {
    pos = in.mousePosition();
    pointer_ = kMouse;
    return true;
  }
  return false;
}

void TouchSelectable::select() {
  selected_ = true;
  grabbed_ = false;
  lifted_ = false;
  Vec2 p;
  if (pointerHeld(p)) {
    // With the object at (100, 50) and the pointer at (90, 45) the offset is (10, 5); a move to
    // (120, 45) then puts the object at (130, 50).
    offset_ = transform().position().xy() - p;
    grabbed_ = true;
  }
}

void TouchSelectable::deselect() {
  selected_ = false;
  grabbed_ = false;
  lifted_ = false;
}

void TouchSelectable::update() {
  if (!selected_) return;
  Vec2 p;
  if (!pointerHeld(p)) {
    // Set only if something was grabbed: a selection made with no pointer down may still take one
    // that is already held.
    if (grabbed_) lifted_ = true;  // the next press grabs afresh where it lands
    grabbed_ = false;
    return;
  }
  if (!grabbed_) {
    offset_ = transform().position().xy() - p;
    grabbed_ = true;
  }
  Vec3 now = transform().position();
  Vec2 want = p + offset_;
  transform().setPosition({want.x, want.y, now.z});
}

void TouchSelectable::dumpState(nlohmann::json& out) const { out["isSelected"] = selected_; }

}  // namespace hb::platform
