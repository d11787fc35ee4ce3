// The three hint counters: a hint button spends one of its kind, or offers the watch-video panel
// that refills the counter once it is empty; and the three-page tutorial paged by one button
// whose label ("Next" / "Done") is its only record of the last page. The hints' effects on the
// picture are in RegionsManagerHintEffects.cpp.
#include <string>

#include "ads/AdIds.h"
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

constexpr int kTutorialPages = 3;

int rewardFor(int hintType) {
  const AdIds* ids = AdIds::instance;
  if (!ids) return 0;
  switch (hintType) {
    case 0: return ids->floodfillHintsReward;
    case 1: return ids->blinkHintsReward;
    case 2: return ids->numberHintsReward;
    default: return 0;
  }
}

Text* labelOf(GameObject* button) {
  GameObject* label = button ? button->child(0) : nullptr;
  return label ? label->getComponent<Text>() : nullptr;
}

}  // namespace

void RegionsManager::onHintClick(int hintType) {
  const int left = GameConfig::getUserHints(hintType);
  if (left <= 0 || GameConfig::getHintName(hintType).empty()) {
    playSound(0);
    clickedUserHint = hintType;
    showWatchVideo();
    return;
  }
  // A rated picture is what was rated; a hint has nothing to show on it.
  if (pictureRated() || !mPaintInstance || !mPaintInstance->usable()) {
    playSound(0);
    return;
  }
  if (!useHint(hintType)) {
    // Nothing for the hint to do (every region right, or its effect already on show): kept.
    playSound(0);
    return;
  }
  GameConfig::setUserHints(hintType, left - 1);
  if (hintType < static_cast<int>(userHints.size()) && userHints[static_cast<std::size_t>(hintType)])
    userHints[static_cast<std::size_t>(hintType)]->text = std::to_string(left - 1);
  playSound(SoundManager::kHint);
  designEvent("hintUsed " + GameConfig::getHintName(hintType));
}

void RegionsManager::showWatchVideo() {
  designEvent("rewardedVideoPanelShown");
  if (watchVideo) watchVideo->setActive(true);
  if (overlay) overlay->setActive(true);
  panelAction(false);
}

void RegionsManager::onNotNow() {
  if (!watchVideo || !watchVideo->activeSelf()) return;
  watchVideo->setActive(false);
  if (overlay) overlay->setActive(false);
  panelAction(true);
}

void RegionsManager::onWatchVideo() {
  playSound(0);
  AdsMediation* ads = AdsMediation::instance;
  if (ads && ads->isRewardedVideoReady()) {
    designEvent("videoStarted");
    AdsMediation::rewardUserNow.subscribeOnce({this, &RegionsManager::videoCallback});
    ads->showRewardedVideo();
  } else {
    designEvent("videoNotAvailable");
    showToast(N_("Video Ad Not Available"));
  }
  onNotNow();
}

void RegionsManager::videoCallback(bool isCompleted) {
  if (isCompleted) {
    designEvent("videoCompleted");
    const int reward = rewardFor(clickedUserHint);
    if (clickedUserHint >= 0 && clickedUserHint < static_cast<int>(userHints.size()) && userHints[clickedUserHint]) {
      userHints[clickedUserHint]->color = {0, 0, 0, 1};
      userHints[clickedUserHint]->text = std::to_string(reward);
    }
    GameConfig::setUserHints(clickedUserHint, reward);
    showToast(N_("Hints have been Rewarded"));
  } else {
    designEvent("videoSkipped");
    showToast(N_("Video Skipped"));
  }
  AdsMediation::rewardUserNow.unsubscribe({this, &RegionsManager::videoCallback});
}

void RegionsManager::showTutorial() {
  if (overlay) overlay->setActive(true);
  if (tutorialPanel) tutorialPanel->setActive(true);
  panelAction(false);
}

void RegionsManager::hideTutorial() {
  if (overlay) overlay->setActive(false);
  if (tutorialPanel) tutorialPanel->setActive(false);
  panelAction(true);
}

void RegionsManager::onShowNextTutorialClick() {
  playSound(0);
  EventSystem* events = EventSystem::current(engine());
  GameObject* pressed = events ? events->currentSelectedGameObject() : nullptr;
  Text* label = labelOf(pressed);
  if (!label) label = labelOf(tutorialButton);
  if (!label || !tutorialPanel) return;
  auto page = [this](int index) { return index >= 0 && index < kTutorialPages ? tutorialPanel->child(index) : nullptr; };

  if (label->text == "Done") {
    hideTutorial();
    if (GameObject* shown = page(currentTutorial)) shown->setActive(false);
    currentTutorial = 0;
    if (GameObject* first = page(0)) first->setActive(true);
    label->text = "Next";
    GameConfig::SetTutorialSkip();
    return;
  }
  if (currentTutorial + 1 >= kTutorialPages) return;  // a label changed behind our back: stay on the last page
  currentTutorial += 1;
  for (int i = 0; i < currentTutorial; ++i)
    if (GameObject* before = page(i)) before->setActive(false);
  if (GameObject* now = page(currentTutorial)) now->setActive(true);
  if (currentTutorial == kTutorialPages - 1) label->text = "Done";
}

}  // namespace hb
