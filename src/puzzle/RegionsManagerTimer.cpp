// The countdown, the rating's result panel with its stars one by one, and the bonus time a
// rewarded video buys when the clock ran out on a one-star picture.
#include <string>

#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kStarDelay = 0.5f;

// An endless bounce that draws the eye to a control, after a short rest.
TweenDesc pulse(float time) {
  return {.time = time, .delay = 2.0f, .ease = Ease::easeOutBounce, .loop = Loop::pingPong, .decoration = true};
}

void startPulse(Engine& engine, GameObject* target, float time) {
  if (!target) return;
  engine.tweens().scaleTo(*target, {kPulseScale, kPulseScale, target->transform().localScale.z}, pulse(time));
}

}  // namespace

void RegionsManager::StartTimer() {
  startPulse(engine(), DoneeButton, 1.0f);
  if (GameConfig::isRelaxedMode()) {
    startRelaxed();
    return;
  }
  invokeRepeating("TimeCount", 0, kTickSeconds);
  startPulse(engine(), TimeBonus, 1.0f);
}

void RegionsManager::TimeCount() {
  TimeNow -= 1;
  if (TimeNow < 0) TimeNow = 0;
  if (TimerSlider) TimerSlider->setValue(static_cast<float>(TimeNow));
  if (TimeText) TimeText->text = std::to_string(TimeNow);
  if (TimeNow <= 0) {
    cancelInvoke("TimeCount");
    SelfDone = false;
    if (mPaintInstance) mPaintInstance->calculateResult();
  }
}

void RegionsManager::DonePaint() {
  // Only a picture on the clock can be finished. Once a rating is under way the clock stands
  // still until the player has answered it, and the Done control stays reachable while the
  // result or the bonus offer slides in: a second press there would rate again, run a second
  // result, save and star chain, or raise the result panel over the bonus offer. Without a
  // clock (relaxed mode) the one rating is the first press's.
  if (relaxedMode_ ? SelfDone : !isInvoking("TimeCount")) return;
  SelfDone = true;
  if (mPaintInstance) mPaintInstance->calculateResult();
}

void RegionsManager::showMessage(int which) {
  const auto i = static_cast<std::size_t>(which);
  if (PuzzleMessage) PuzzleMessage->setSprite(Messages[i]);
  if (PuzzleMessageText) PuzzleMessageText->text = MessageTexts[i];
}

void RegionsManager::ShowResult(int stars) {
  cancelInvoke("TimeCount");
  getStars = stars;
  GameConfig::recordStars(GameConfig::folderName, GameConfig::regionNumber, stars);
  if (stars <= 1) {
    showMessage(1);
    if (NextPuzzleButton) NextPuzzleButton->setActive(false);
    playSound(3);
    if (!SelfDone) {
      ShowGetBonusTimePanel();
      return;
    }
  } else {
    GameConfig::recordFinishedPicture(GameConfig::regionNumber);
    if (NextPuzzleButton) NextPuzzleButton->setActive(true);
    showMessage(0);
    startRoutine(combineTextures(0));
    playSound(2);
  }
  if (PuzzleCompletionPanel && CenterOfScreen)
    engine().tweens().moveTo(*PuzzleCompletionPanel, CenterOfScreen->position(),
                             {.time = 1.0f, .ease = Ease::spring, .onComplete = "AnimateStars",
                              .onCompleteTarget = ObjectRef(&gameObject())});
}

void RegionsManager::ShowGetBonusTimePanel() {
  if (GetBonusTime && CenterOfScreen)
    engine().tweens().moveTo(*GetBonusTime, CenterOfScreen->position(), {.time = 1.0f, .ease = Ease::spring});
  cancelInvoke("TimeCount");
  playSound(0);
}

void RegionsManager::GetTimeBonus() {
  playSound(0);
  AdsMediation* ads = AdsMediation::instance;
  if (!ads || !ads->isRewardedVideoReady()) {
    showToast(N_("Video  Not  Available"));
    return;
  }
  AdsMediation::rewardUserNow.subscribeOnce({this, &RegionsManager::rewardTime});
  ads->showRewardedVideo();
}

void RegionsManager::rewardTime(bool isCompleted) {
  if (isCompleted) {
    TimeNow += kBonusSeconds;
    // The bar is full again and counts down over the new total. The maximum goes first: a
    // bonus bought with time left can pass the old maximum, which would cut the value short.
    if (TimerSlider) {
      TimerSlider->setMaxValue(static_cast<float>(TimeNow));
      TimerSlider->setValue(static_cast<float>(TimeNow));
    }
    playSound(2);
    // The frame pulses endlessly from the first bonus on. A second pulse over a running one
    // would start from wherever the first had got to and win every frame, leaving the frame
    // stuck near full size.
    if (GameObject* frame = TimeText ? TimeText->gameObject().parent() : nullptr)
      if (!engine().tweens().isTweening(*frame)) startPulse(engine(), frame, 0.5f);
    // Painting comes back unless a panel behind the overlay still holds the input (the time can
    // run out while the colour selection, the tutorial or the hint offer is open): that panel
    // gives it back when it closes, and until then a stroke over it would paint the picture.
    if (mPaintInstance && !(overlay && overlay->activeSelf())) mPaintInstance->enableMouse = true;
    showToast(N_("Congrats! +15 seconds added"));
  } else {
    showToast(N_("Watch  Complete  Video To Get Reward"));
  }
  hideGetBonusTimePanel();
  AdsMediation::rewardUserNow.unsubscribe({this, &RegionsManager::rewardTime});
}

void RegionsManager::hideGetBonusTimePanel() {
  if (GetBonusTime && OutOfScreen)
    engine().tweens().moveTo(*GetBonusTime, OutOfScreen->position(), {.time = 1.0f, .ease = Ease::spring});
  // Tick again only if nothing ticks yet: the panel can be closed twice.
  if (TimeNow > 0 && !isInvoking("TimeCount")) invokeRepeating("TimeCount", 0, kTickSeconds);
  playSound(0);
  if (TimeNow <= 0 && PuzzleCompletionPanel && CenterOfScreen)
    engine().tweens().moveTo(*PuzzleCompletionPanel, CenterOfScreen->position(),
                             {.time = 1.0f, .ease = Ease::spring, .onComplete = "AnimateStars",
                              .onCompleteTarget = ObjectRef(&gameObject())});
}

void RegionsManager::AnimateStars() { startRoutine(ShowStars(0, getStars)); }

Routine RegionsManager::ShowStars(int currentStar, int TotalStars) {
  co_await seconds(kStarDelay);
  if (currentStar >= 0 && currentStar < static_cast<int>(Stars.size()) && Stars[currentStar])
    if (GameObject* filled = Stars[currentStar]->child(0)) engine().tweens().scaleTo(*filled, Vec3::one(), {.time = 0.5f});
  playSound(SoundManager::kStar);
  ++currentStar;
  if (currentStar < TotalStars) startRoutine(ShowStars(currentStar, TotalStars));
}

}  // namespace hb
