// Long presses on grid tiles.
#include "menu/TileLongPress.h"

#include "platform/core/Engine.h"

namespace hb {

using namespace hb::platform;

void TileLongPress::onPointerDown(const PointerEventData& e) {
  held_ = true;
  fired_ = false;
  handled_ = false;
  pointerId_ = e.pointerId;
  downTime_ = engine().time().time;
}

void TileLongPress::onPointerUp(const PointerEventData&) { held_ = false; }

void TileLongPress::update() {
  if (!held_ || fired_) return;
  // A press that became a scroll is the scroll view's, however long it lasts.
  if (EventSystem* es = EventSystem::current(engine()); es && es->isDragging(pointerId_)) {
    held_ = false;
    return;
  }
  if (engine().time().time - downTime_ + 1e-6 < seconds) return;
  fired_ = true;
  if (onLongPress) handled_ = onLongPress(gameObject());
}

bool TileLongPress::takeHandled() {
  bool h = handled_;
  handled_ = false;
  return h;
}

}  // namespace hb
