// The loading indicator's turn: per frame, not per second, so it follows the frame rate.
#include "effects/IconRotater.h"

#include "platform/core/Transform.h"

namespace hb {

void IconRotater::update() {
  platform::Transform& t = transform();
  t.localRotation = t.localRotation * platform::Quat::euler(0, 0, kDegreesPerFrame);
}

}  // namespace hb
