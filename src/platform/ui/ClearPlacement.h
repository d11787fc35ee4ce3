// Placing a passing message (a toast) where it hides no control: of the places offered, the
// first where a press anywhere on the message would not have landed on an interactable control.
#pragma once
#include <span>

#include "platform/core/Math.h"

namespace hb::platform {

class EventSystem;
class RectTransform;

// Moves `panel` to the first of `anchoredPlaces` (its anchored positions, in order of
// preference) that covers no control, or to the first place when each covers one.
void placeClearOfControls(EventSystem& events, RectTransform& panel, std::span<const Vec2> anchoredPlaces);

}  // namespace hb::platform
