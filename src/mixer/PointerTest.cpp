/*
 * Lets a dropper be picked up once and then sends it back to where it started. A press selects it
 * and blocks further presses; the release, or the mixer on contact, calls PlayDropperAnimation,
 * which switches the tip collider off and starts the flight home. When that tween ends it calls
 * EnableDrag by name, and only then do presses and the tip work again.
 */
#include "mixer/PointerTest.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/TouchSelectable.h"

namespace hb {

using namespace platform;

void PointerTest::awake() { registerCall("EnableDrag", [this] { EnableDrag(); }); }

void PointerTest::start() {
  InitialPosition = transform().localPosition;
  obj = gameObject().getComponent<TouchSelectable>();
}

BoxCollider2D* PointerTest::tipCollider() const {
  GameObject* tip = gameObject().child(2);
  return tip ? tip->getComponent<BoxCollider2D>() : nullptr;
}

void PointerTest::onPointerDown(const PointerEventData&) {
  if (IsSelected) return;
  if (obj) obj->select();
  IsSelected = true;
}

void PointerTest::onPointerUp(const PointerEventData&) { PlayDropperAnimation(); }

void PointerTest::PlayDropperAnimation() {
  // With the tip off, the flight home cannot touch the mixer and count as another drop.
  if (BoxCollider2D* tip = tipCollider()) tip->enabled = false;
  startRoutine(UnHoldDropper());
}

Routine PointerTest::UnHoldDropper() {
  if (obj) obj->deselect();
  co_await seconds(0.25f);
  engine().tweens().moveLocalTo(gameObject(), InitialPosition,
                                {.time = 0.5f, .ease = Ease::spring, .onComplete = "EnableDrag"});
}

void PointerTest::EnableDrag() {
  IsSelected = false;
  if (BoxCollider2D* tip = tipCollider()) tip->enabled = true;
}

void PointerTest::dumpState(nlohmann::json& out) const {
  out["IsSelected"] = IsSelected;
  BoxCollider2D* tip = tipCollider();
  out["tipEnabled"] = tip && tip->enabled;
}

}  // namespace hb
