// The density-scaled drag threshold.
#include "effects/AdaptingEventSystemDragThreshold.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace hb {

AdaptingEventSystemDragThreshold& AdaptingEventSystemDragThreshold::attach(platform::GameObject& eventSystemObject,
                                                                           int referenceDPI, float referencePixelDrag) {
  return eventSystemObject.addComponent<AdaptingEventSystemDragThreshold>(
      eventSystemObject.getComponent<platform::EventSystem>(), referenceDPI, referencePixelDrag);
}

void AdaptingEventSystemDragThreshold::awake() {
  if (runOnAwake) UpdatePixelDrag(engine().screen().dpi);
}

void AdaptingEventSystemDragThreshold::UpdatePixelDrag(float screenDpi) {
  if (!eventSystem) {
    engine().log().warning(std::string(kNoEventSystemWarning));
    return;
  }
  const float pixels = referencePixelDrag * (screenDpi / static_cast<float>(referenceDPI));
  // Halves to the even neighbour, whatever rounding mode someone else left set.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(pixels);
  std::fesetround(old);
  // A density the platform got badly wrong must not turn into an undefined conversion.
  if (!std::isfinite(rounded)) return;
  eventSystem->pixelDragThreshold =
      static_cast<int>(std::clamp(rounded, 0.0f, static_cast<float>(std::numeric_limits<int>::max() / 2)));
}

}  // namespace hb
