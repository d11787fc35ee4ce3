// Scales the UI's drag threshold with the screen's pixel density, so that a tap that wobbles a
// little is still a tap on a dense phone screen and a drag starts after the same finger travel
// everywhere.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb::platform {
class EventSystem;
class GameObject;
}

namespace hb {

class AdaptingEventSystemDragThreshold : public platform::Component {
 public:
  static constexpr std::string_view kNoEventSystemWarning =
      "Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to the script";

  platform::EventSystem* eventSystem = nullptr;
  int referenceDPI = 100;
  float referencePixelDrag = 8;
  bool runOnAwake = true;

  AdaptingEventSystemDragThreshold() = default;
  // Made with its settings in hand: awake runs as soon as the component is added when no scene
  // is being built, and must find the event system and reference values already there.
  AdaptingEventSystemDragThreshold(platform::EventSystem* system, int dpi, float pixelDrag)
      : eventSystem(system), referenceDPI(dpi), referencePixelDrag(pixelDrag) {}

  // Added to the object holding a scene's event system, set up for it; in a scene being built
  // or in one already running.
  static AdaptingEventSystemDragThreshold& attach(platform::GameObject& eventSystemObject, int referenceDPI,
                                                  float referencePixelDrag);

  void awake() override;
  // Threshold = referencePixelDrag x screenDpi / referenceDPI in single precision, rounded to
  // the nearest integer with halves going to the even neighbour.
  void UpdatePixelDrag(float screenDpi);
  std::string_view typeName() const override { return "AdaptingEventSystemDragThreshold"; }
};

}  // namespace hb
