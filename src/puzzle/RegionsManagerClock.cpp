// Time the player cannot use is not counted: relaxed mode has no clock at all (the picture is
// rated when Done is pressed), and the clock waits while a rewarded video covers the screen,
// whichever screen asked for it.
#include "ads/AdsMediation.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

void RegionsManager::startRelaxed() {
  relaxedMode_ = true;
  // Nothing counts down, so nothing shows a count or offers to buy time.
  if (GameObject* frame = TimeText ? TimeText->gameObject().parent() : nullptr) frame->setActive(false);
  if (TimerSlider) TimerSlider->gameObject().setActive(false);
  if (TimeBonus) TimeBonus->setActive(false);
}

void RegionsManager::holdClockUnderVideo() {
  const bool video = AdsMediation::instance && AdsMediation::instance->isVideoOnScreen();
  if (video) {
    // Also a tick started under the video (a bonus granted before the video has closed): the
    // count stays where it is until the player can see the picture again.
    if (isInvoking("TimeCount")) {
      cancelInvoke("TimeCount");
      clockHeld_ = true;
    }
    return;
  }
  if (!clockHeld_) return;
  clockHeld_ = false;
  // A whole second from now, not at once: the clock shows the same second before and after.
  if (TimeNow > 0 && !isInvoking("TimeCount")) invokeRepeating("TimeCount", kTickSeconds, kTickSeconds);
}

}  // namespace hb
