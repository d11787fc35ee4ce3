// The menu's interactive half: what a tile tap or long press does, the load of the painting
// screen behind the progress bar, the sliding panels, the rate panel, like, the music and sound
// switches, the unlock video, the toast and the back key.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "menu/MainUiHandler.h"
#include "parents/GrownUpCheck.h"
#include "parents/ParentsCorner.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Builders.h"
#include "platform/ui/ClearPlacement.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

constexpr const char* kPainterScene = "Painter";

// A tile's name is its index in decimal; anything else is no index.
bool parseIndex(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The engine reports up to 0.9 before it switches, so the bar is full at 0.9; a report a
// rounding error short of 0.9 counts as full too.
float barFill(float progress) {
  if (progress >= 0.9f - 1e-5f) return 1.0f;
  return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

const AppInfo& appInfo(Engine& engine) {
  static const AppInfo kDefaults;
  const AppInfo* app = engine.services().get<AppInfo>();
  return app ? *app : kDefaults;
}

}  // namespace

bool MainUiHandler::near(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= 0.01f;
}

std::string MainUiHandler::storeUrl(std::string_view appId) const { return appInfo(engine()).storeDetailsUrl(appId); }

void MainUiHandler::onRegionButtonClick() {
  playClick();
  if (ScrollRect* grid = gridScroll()) GameConfig::imagesScrollVal = grid->verticalNormalizedPosition();
  if (ScrollRect* strip = stripScroll()) GameConfig::categoriesScrollVal = strip->horizontalNormalizedPosition();

  EventSystem* es = EventSystem::current(engine());
  GameObject* tile = es ? es->currentSelectedGameObject() : nullptr;
  if (!tile) return;
  int index = 0;
  if (!parseIndex(tile->name, index)) return;

  if (tile->tag == "Ad") {
    if (index < 0 || index >= static_cast<int>(inHousePromoUrls.size())) return;
    GrownUpCheck::openUrl(engine(), storeUrl(inHousePromoUrls[static_cast<std::size_t>(index)]), [&e = engine(), index] {
      if (auto* analytics = e.services().get<Analytics>()) analytics->designEvent("inHouseAd", static_cast<float>(index));
    });
    return;
  }

  clickEnabled = false;
  GameConfig::folderName = category_names[static_cast<std::size_t>(GameConfig::categoryIndex)];
  GameConfig::regionNumber = index + 1;

  GameObject* thumb = tile->child(0);
  GameObject* lock = thumb ? thumb->child(1) : nullptr;
  if (lock && lock->activeSelf()) {
    showToast(std::string(kSolvePrevious));
    return;
  }
  loadScene();
}

bool MainUiHandler::onRegionButtonLongPress(GameObject& tile) {
  int index = 0;
  if (tile.tag != "Normal" || !parseIndex(tile.name, index)) return false;
  if (!clickEnabled && (overlay && overlay->activeSelf())) return false;  // a panel is on its way
  if (loading_) return false;

  GameObject* thumb = tile.child(0);
  GameObject* lock = thumb ? thumb->child(1) : nullptr;
  const bool locked = lock && lock->activeSelf();
  if (!locked && !hasSavedPainting(index)) return false;
  const std::string& category = category_names[static_cast<std::size_t>(GameConfig::categoryIndex)];

  playClick();
  if (ScrollRect* grid = gridScroll()) GameConfig::imagesScrollVal = grid->verticalNormalizedPosition();
  if (ScrollRect* strip = stripScroll()) GameConfig::categoriesScrollVal = strip->horizontalNormalizedPosition();
  GameConfig::folderName = category;
  GameConfig::regionNumber = index + 1;
  if (locked) {
    openPanel(unlockPanel, overlay ? overlay->transform().position() : Vec3{});
  } else {
    openPanel(continuePanel, positionTaker ? positionTaker->position() : Vec3{});
  }
  return true;
}

void MainUiHandler::openPanel(GameObject* panel, Vec3 openPos) {
  if (!panel) return;
  clickEnabled = false;
  if (overlay && !overlay->activeSelf()) showHideUi(overlay);
  animatePanel(panel, openPos);
}

void MainUiHandler::onRestartAsk() {
  playClick();
  if (!clickEnabled) return;
  clickEnabled = false;
  animatePanel(continuePanel, continuePanelPos);
  animatePanel(restartPanel, positionTaker ? positionTaker->position() : Vec3{});
}

void MainUiHandler::loadScene() {
  // A second tap while the painting screen is already coming does not start a second load.
  if (loading_) return;
  startRoutine(loadSceneRoutine());
}

Routine MainUiHandler::loadSceneRoutine() {
  updateLoadingUI();
  if (loadProgress) loadProgress->fillAmount = 0;
  if (loadingPanel && !loadingPanel->activeSelf()) showHideUi(loadingPanel);
  if (!engine().scenes().hasScene(kPainterScene)) {
    engine().log().error("menu: there is no scene \"Painter\" to load");
    co_return;
  }
  loading_ = engine().scenes().loadSceneAsync(kPainterScene);
  auto op = loading_;
  while (!op->isDone) {
    if (loadProgress) loadProgress->fillAmount = barFill(op->progress);
    co_await nextFrame();
  }
  if (loadProgress) loadProgress->fillAmount = 1;
}

void MainUiHandler::onContinueRestartClick(int selection) {
  playClick();
  if (selection == 1) {
    GameConfig::resetRegionProgress = true;
    std::error_code ec;
    std::filesystem::remove(GameConfig::getTargetTexturePath() + "/" + std::to_string(GameConfig::regionNumber) + ".png",
                            ec);
    // The kept thumbnail goes back to the built-in image with the file, or the menu would show
    // a painting that no longer exists until the next run.
    const int i = GameConfig::regionNumber - 1;
    if (i >= 0 && i < static_cast<int>(GameConfig::regionIcons.size()) &&
        GameConfig::folderName == category_names[static_cast<std::size_t>(GameConfig::categoryIndex)]) {
      auto small = loadTextureAsset(engine(), smallImagePath(i));
      GameConfig::regionIcons[static_cast<std::size_t>(i)] = small;
      if (static_cast<std::size_t>(i) < smallIcons_.size()) smallIcons_[static_cast<std::size_t>(i)] = small;
    }
  }
  loadScene();
}

void MainUiHandler::onChoiceCloseClick() {
  if (!clickEnabled || (ratePanel && ratePanel->activeSelf())) return;
  if (unlockPanel && overlay && near(unlockPanel->transform().position(), overlay->transform().position())) {
    animatePanel(unlockPanel, unlockPanelPos);
  } else if (continuePanel && positionTaker && near(continuePanel->transform().position(), positionTaker->position())) {
    animatePanel(continuePanel, continuePanelPos);
  } else {
    animatePanel(restartPanel, restartPanelPos);
  }
  showHideUi(overlay);
}

void MainUiHandler::animatePanel(GameObject* target, Vec3 targetPos) {
  if (!target) return;
  const Vec3 to{targetPos.x, targetPos.y, target->transform().position().z};
  engine().tweens().moveTo(*target, to,
                           {.time = 1.0f, .ease = Ease::easeOutBack, .onComplete = "completeCallback",
                            .onCompleteTarget = ObjectRef(&gameObject())});
}

void MainUiHandler::completeCallback() { clickEnabled = true; }

void MainUiHandler::onRatePanelClick(int selection) {
  playClick();
  if (selection == 0) onRateClick();
  showHideUi(ratePanel);
  showHideUi(overlay);
}

void MainUiHandler::onRateClick() {
  GrownUpCheck::openUrl(engine(), appInfo(engine()).ownStoreUrl(), [] { GameConfig::SetRateGame(); });
}

void MainUiHandler::onLikeClick() {
  playClick();
  GrownUpCheck::openUrl(engine(), appInfo(engine()).socialPageUrl);
}

void MainUiHandler::toogleMusicSound(int type) {
  // The click comes first, so it obeys the setting as it was.
  playClick();
  const std::string_view key = type == 0 ? GameConfig::kMusicKey : GameConfig::kSoundKey;
  const int value = GameConfig::getRegionProgress(key) == 0 ? 1 : 0;
  GameConfig::setRegionProgress(key, value);
  auto setImage = [](GameObject* button, const std::string& sprite) {
    if (!button) return;
    if (auto* img = button->getComponent<UiImage>()) img->setSprite(sprite);
  };
  if (type != 0) {
    if (bottomHeader) setImage(bottomHeader->child(3), soundRef[static_cast<std::size_t>(value)]);
  } else {
    if (bottomHeader) setImage(bottomHeader->child(2), musicRef[static_cast<std::size_t>(value)]);
    if (SoundManager* sounds = SoundManager::instance) {
      if (GameConfig::getRegionProgress(GameConfig::kMusicKey) != 0) sounds->stopBgSound();
      else sounds->playBgSound();
    }
  }
}

void MainUiHandler::onWatchVideo() {
  playClick();
  AdsMediation* ads = AdsMediation::instance;
  if (!ads || !ads->isRewardedVideoReady()) {
    showToast(std::string(kVideoNotAvailable));
    return;
  }
  AdsMediation::rewardUserNow.subscribeOnce(AdsMediation::videoCompleted(this, &MainUiHandler::videoCallback));
  subscribed_ = true;
  ads->showRewardedVideo();
}

void MainUiHandler::videoCallback(bool isCompleted) {
  if (isCompleted) {
    animatePanel(unlockPanel, unlockPanelPos);
    GameConfig::setRegionProgress(GameConfig::unlockKey(GameConfig::folderName, GameConfig::regionNumber), 1);
    loadScene();
  } else {
    showToast(std::string(kWatchComplete));
  }
  AdsMediation::rewardUserNow.unsubscribe(AdsMediation::videoCompleted(this, &MainUiHandler::videoCallback));
  subscribed_ = false;
}

void MainUiHandler::hideTutorial() {
  if (tutorialVideo) tutorialVideo->stop();
  showHideUi(tutorialPanel);
  GameConfig::tutorialShown = false;
}

void MainUiHandler::showToast(std::string message) {
  toastsShown_.push_back(message);
  startRoutine(toastRoutine(std::move(message)));
}

Routine MainUiHandler::toastRoutine(std::string message) {
  co_await endOfFrame();
  if (!toast) co_return;
  if (GameObject* label = toast->child(0))
    if (auto* text = label->getComponent<Text>()) text->text = message;
  placeToast();
  toast->setActive(true);
  co_await seconds(1.5f);
  // Overlapping toasts share the panel: the first one's hide ends them all.
  toast->setActive(false);
}

void MainUiHandler::placeToast() {
  // Above the bottom bar it lies over the grid's tiles whenever the grid reaches down there;
  // then it goes over the title at the top instead.
  auto* rt = toast->getComponent<RectTransform>();
  EventSystem* events = EventSystem::current(engine());
  GameObject* parent = toast->parent();
  auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
  if (!rt || !events || !parentRect) return;
  if (!toastHome_) toastHome_ = rt->anchoredPosition();
  // The toast is anchored at the bottom of its parent, its pivot at its own bottom edge.
  const Vec2 top{toastHome_->x, parentRect->rect().h - toastTopMargin - rt->rect().h};
  const std::array<Vec2, 2> places{*toastHome_, top};
  placeClearOfControls(*events, *rt, places);
}

void MainUiHandler::update() {
  if (engine().input().getKeyDown(Key::Back)) {
    if (parentsCorner && parentsCorner->isOpen()) parentsCorner->onBack();
    else if (overlay && overlay->activeSelf()) onChoiceCloseClick();
    else engine().quit();
  }
}

void MainUiHandler::onProgressReset() {
  // Every painting is gone: the thumbnails come again from the built-in images, and the grid
  // shows every picture but the first locked.
  destroyTiles();
  loadImages();
}

void MainUiHandler::onDestroy() {
  thumbnailRequests_.cancel();
  // A video still playing when the menu goes must not call into it afterwards.
  if (subscribed_) AdsMediation::rewardUserNow.unsubscribeAll(this);
}

}  // namespace hb
