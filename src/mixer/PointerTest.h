// A dropper: picked up by a press (the touch-selection component then drags it with the
// finger), sent home on release or after it dropped into the mixer, and usable again only once
// it is back. Children by index: 0 the colour image (what it drops), 2 the tip with its box
// collider (what enters the mixer).
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace hb {

namespace platform {
class TouchSelectable;
class BoxCollider2D;
}  // namespace platform

class PointerTest : public platform::Component,
                    public platform::PointerDownHandler,
                    public platform::PointerUpHandler {
 public:
  // From the press that picked the dropper up until it is back home; a dropper on its way home
  // cannot be picked up.
  bool IsSelected = false;

  // Sends the dropper home: tip collider off (no drops on the way), then after 0.25 s a 0.5 s
  // spring move to its home position, ending in EnableDrag.
  void PlayDropperAnimation();

  void onPointerDown(const platform::PointerEventData& e) override;
  void onPointerUp(const platform::PointerEventData& e) override;

  platform::Vec3 homePosition() const { return InitialPosition; }

  void awake() override;
  void start() override;
  std::string_view typeName() const override { return "PointerTest"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  platform::Routine UnHoldDropper();
  // Called by name when the move home completes.
  void EnableDrag();
  platform::BoxCollider2D* tipCollider() const;

  platform::TouchSelectable* obj = nullptr;
  platform::Vec3 InitialPosition{};
};

}  // namespace hb
