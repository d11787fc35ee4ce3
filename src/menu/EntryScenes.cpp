// Entry-scene components: the kept ad object, the video reward on the welcome screen and the
// scene buttons.
#include "menu/EntryScenes.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "ads/AdIds.h"
#include "ads/AdsMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

void sceneloader::start() {
  if (GameConfig::isInitilized || !mediationTemplate) return;
  GameObject& g = engine().instantiate(mediationTemplate);
  g.name = "Mediation";
  engine().dontDestroyOnLoad(g);
  GameConfig::isInitilized = true;
}

void sceneloader::onDestroy() {
  if (subscribed_) AdsMediation::rewardUserNow.unsubscribeAll(this);
}

void sceneloader::loadScene(const std::string& scene) {
  if (!engine().scenes().hasScene(scene)) {
    engine().log().error("sceneloader: there is no scene \"" + scene + "\"");
    return;
  }
  engine().scenes().loadScene(scene);
}

void sceneloader::videoAd() {
  AdsMediation* ads = AdsMediation::instance;
  if (!ads || !ads->isRewardedVideoReady()) {
    showToast(std::string(kVideoNotAvailable));
    return;
  }
  if (videoBtn) videoBtn->interactable = false;
  AdsMediation::rewardUserNow.subscribe(AdsMediation::videoCompleted(this, &sceneloader::videoCallback));
  subscribed_ = true;
  ads->showRewardedVideo();
}

void sceneloader::videoCallback(bool isCompleted) {
  if (videoBtn) videoBtn->interactable = true;
  if (isCompleted) {
    // The scene's text is meant to be a decimal integer; anything else counts as 0 rather than
    // taking the screen down.
    long long value = 0;
    if (amount) {
      const std::string& t = amount->text;
      auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
      if (ptr != t.data() + t.size() || t.empty()) value = 0;
      // Still a number, only past what fits: it stays at the nearest end instead of dropping to 0.
      else if (ec == std::errc::result_out_of_range) value = t.front() == '-' ? LLONG_MIN : LLONG_MAX;
      else if (ec != std::errc()) value = 0;
    }
    const long long reward = AdIds::instance ? AdIds::instance->numberHintsReward : 0;
    // A huge number on screen stays at the largest one rather than wrapping round.
    long long sum = 0;
    if (__builtin_add_overflow(value, reward, &sum)) sum = reward > 0 ? LLONG_MAX : LLONG_MIN;
    if (amount) amount->text = std::to_string(sum);
    showToast(std::string(kRewarded));
  } else {
    showToast(std::string(kSkipped));
  }
  AdsMediation::rewardUserNow.unsubscribe(AdsMediation::videoCompleted(this, &sceneloader::videoCallback));
  subscribed_ = false;
}

void sceneloader::showToast(std::string msg) {
  toastsShown_.push_back(msg);
  startRoutine(toastRoutine(std::move(msg)));
}

Routine sceneloader::toastRoutine(std::string msg) {
  if (!Toast) co_return;
  if (GameObject* label = Toast->child(0))
    if (auto* text = label->getComponent<Text>()) text->text = msg;
  Toast->setActive(true);
  co_await seconds(1.5f);
  Toast->setActive(false);
}

void sceneloader::dumpState(nlohmann::json& out) const {
  out["amount"] = amount ? amount->text : std::string();
  out["videoBtnInteractable"] = videoBtn ? videoBtn->interactable : false;
  out["toastsShown"] = toastsShown_;
}

void uihandler::onStartClick() {
  auto& scenes = engine().scenes();
  if (scenes.sceneCountInBuildSettings() < 2) {
    engine().log().error("uihandler: there is no scene at build index 1");
    return;
  }
  scenes.loadScene(scenes.sceneNameAt(1));
}

void LevelLoader::LoadLevel(const std::string& levelName) {
  if (!engine().scenes().hasScene(levelName)) {
    engine().log().error("LevelLoader: there is no scene \"" + levelName + "\"");
    return;
  }
  engine().scenes().loadScene(levelName);
}

}  // namespace hb
