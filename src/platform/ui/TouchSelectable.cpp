#include "platform/ui/TouchSelectable.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb::platform {

bool TouchSelectable::pointerHeld(Vec2& pos) const {
  Input& in = engine().input();
  if (in.touchCount() > 0) {
    const Touch& t = in.getTouch(0);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
    pos = t.position;
    return true;
  }
  if (in.getMouseButton(0)) {
    pos = in.mousePosition();
    return true;
  }
  return false;
}

void TouchSelectable::select() {
  selected_ = true;
  grabbed_ = false;
  Vec2 p;
  if (pointerHeld(p)) {
    offset_ = transform().position().xy() - p;
    grabbed_ = true;
  }
}

void TouchSelectable::deselect() {
  selected_ = false;
  grabbed_ = false;
}

void TouchSelectable::update() {
  if (!selected_) return;
  Vec2 p;
  if (!pointerHeld(p)) {
    grabbed_ = false;  // the next press grabs afresh where it lands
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
