/*
 * Runs a button's actions and tracks how many pointers hold it. Presses and releases only move the
 * counter behind isPressed(); the actions run from click(), which the pointer click event and
 * direct callers share.
 */
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

void Button::click() {
  if (!isInteractable()) return;
  // A copy: an action may add or clear actions (or destroy the button's scene).
  auto actions = onClick;
  // Turns null if an action destroys this button, which ends the loop before the remaining actions
  // run.
  Ref<Component> self(this);
  for (auto& a : actions) {
    if (a) a();
    if (!self.get()) return;
  }
}

void Button::onPointerDown(const PointerEventData&) {
  if (isInteractable()) ++pressCount_;
}

void Button::onPointerUp(const PointerEventData&) {
  // Stops at zero because a press made while the button was not interactable was never counted.
  if (pressCount_ > 0) --pressCount_;
}

void Button::onPointerClick(const PointerEventData&) { click(); }

void Button::dumpState(nlohmann::json& out) const {
  out["interactable"] = interactable;
  out["pressed"] = isPressed();
  if (auto* rt = gameObject().getComponent<RectTransform>()) {
    Rect r = rt->screenRectTopLeft();
    out["screenRect"] = {r.x, r.y, r.w, r.h};
  }
}

}  // namespace hb::platform
