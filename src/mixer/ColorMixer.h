// Paint mixing. The player drags a dropper (PointerTest) onto the mixer (ColorMixer); the
// dropper snaps to the drop point, a drop of its colour falls into the bowl and the palette
// shows the mean of every drop since the last clear. That mean becomes the paint colour.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

namespace hb {

namespace platform {
class GameObject;
class Transform;
class UiImage;
class BoxCollider2D;
}  // namespace platform

class MobilePaint;

// On the mixer object, which also carries the palette image and the trigger collider that the
// droppers' tips enter.
class ColorMixer : public platform::Component, public platform::TriggerHandler {
 public:
  // Every drop since the last clear, in order of arrival (a colour dropped twice counts twice).
  std::vector<platform::Color> allColors;

  // Set by the scene.
  // The spot a dropper snaps to (its world position is used).
  platform::Transform* DropPosition = nullptr;
  // The drop image that falls into the bowl; its initial scale is expected to be zero.
  platform::GameObject* PaintDrop = nullptr;
  // Hidden while a drop is being mixed.
  platform::GameObject* ClearButton = nullptr;

  // The clear button's action: empties the mix. The paint colour stays as it is.
  void ResetColorPellate();

  // Every contact is taken as a drop from the dropper that owns the entering tip collider.
  void onTriggerEnter2D(platform::BoxCollider2D& other) override;

  platform::UiImage* palette() const { return ColorPalate; }
  platform::GameObject* lastDropper() const { return Dropper.get(); }

  void awake() override;
  void start() override;
  std::string_view typeName() const override { return "ColorMixer"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  // The mixing routine of one drop: the drop grows, falls into the bowl, the dropper is sent
  // home and, 1.0 s after the contact, the palette and the paint colour take the new mix.
  platform::Routine MixColors();

  // A palette alpha of exactly 0 marks an empty mix.
  platform::UiImage* ColorPalate = nullptr;
  platform::Ref<MobilePaint> mPaintInstance;
  // The dropper that touched the mixer last; shared by overlapping mixes.
  platform::ObjectRef Dropper;
  platform::Vec3 DropInitialPosition{};
};

}  // namespace hb
