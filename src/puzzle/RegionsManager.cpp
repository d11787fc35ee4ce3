// The painting screen's start, its back key, the way back to the menu, the input freeze while a
// panel is open, the toast, and the controller's state dump.
#include "puzzle/RegionsManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "platform/ui/ClearPlacement.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

Vec3 worldPositionOf(GameObject* go) { return go ? go->transform().position() : Vec3{}; }

}  // namespace

void RegionsManager::awake() {
  // Everything the timer, the tweens and the reward event call by name.
  registerCall("TimeCount", [this] { TimeCount(); });
  registerCall("AnimateStars", [this] { AnimateStars(); });
}

void RegionsManager::start() {
  layOutScreen();
  mPaintInstance = gameObject().getComponent<MobilePaint>();
  GameConfig::zoomPanEnable = true;
  GameConfig::brushEnabled = false;
  colorSelectionPosition = worldPositionOf(colorSelectionPanel);
  camDefaultPos = transform().position();
  if (Camera* cam = Camera::main(engine())) camDefaultSize = cam->orthographicSize;
  makeImages();
  designEvent("color " + GameConfig::folderName);
  if (mPaintInstance) mPaintInstance->paintColor = {255, 255, 255, 255};

  // Stored custom colours come back and every button starts unselected.
  ResetAllColorButtons();
  // The hint counters show what is stored.
  for (std::size_t kind = 0; kind < userHints.size(); ++kind)
    if (userHints[kind]) userHints[kind]->text = std::to_string(GameConfig::getUserHints(static_cast<int>(kind)));

  StartTimer();
}

void RegionsManager::layOutScreen() {
  // The banner strip at the bottom, the colour row's frame in its place, no ad.
  if (bannerSpace) bannerSpace->setSizeDelta({0, 70});
  if (regionButtonsContent) {
    GameObject* frame = regionButtonsContent->gameObject().parent();
    if (auto* parentRect = frame ? frame->getComponent<RectTransform>() : nullptr) parentRect->setAnchoredPosition({0, 0});
  }
  if (adBase) adBase->setActive(false);
  // The positions recorded next are read from the laid-out canvas.
  if (colorSelectionPanel)
    if (auto* rt = colorSelectionPanel->getComponent<RectTransform>())
      if (Canvas* canvas = rt->canvas()) canvas->layoutNow();
}

void RegionsManager::makeImages() {
  // The image share and gallery hand on: the painting at the surface's own size, so that a
  // shared picture is as sharp as the surface. Filled only when a share or a download needs it,
  // so until then it holds no pixels.
  int side = 0;
  if (mPaintInstance && mPaintInstance->tex) side = std::max(mPaintInstance->tex->width(), mPaintInstance->tex->height());
  texWidth = side > 0 ? side : kViewRenderSide;
  combinedTexture = std::make_shared<Texture>(texWidth, texWidth);
  combinedTexture->name = "combinedTexture";

  // What the finished-picture view shows.
  viewRender = std::make_shared<RenderTarget>(kViewRenderSide, kViewRenderSide);
  viewRender->name = "viewRender";
  if (render) {
    render->targetTexture = viewRender;
    // Drawn only while the finished-picture view is on show: a 1024² pass every frame would
    // cost the painting frames their budget for an image nobody sees.
    render->enabled = completePanel && completePanel->activeSelf();
  }
}

void RegionsManager::onDestroy() {
  // A video still running when the screen goes must not call back into it.
  AdsMediation::rewardUserNow.unsubscribeAll(this);
}

bool RegionsManager::colorSelectionOpen() const {
  if (!colorSelectionPanel || !overlay) return false;
  const Vec3 a = colorSelectionPanel->transform().position();
  const Vec3 b = overlay->transform().position();
  return std::hypot(a.x - b.x, a.y - b.y) <= 0.01f;
}

void RegionsManager::update() {
  holdClockUnderVideo();
  if (engine().input().getKeyDown(Key::Undo)) undoStroke();
  refreshUndoButton();
  if (!engine().input().getKeyDown(Key::Back)) return;
  // A load already under way: a second one would only race it.
  if (loadingPanel && loadingPanel->activeSelf()) return;
  if (completePanel && completePanel->activeSelf()) {
    loadMainScene();
  } else if (tutorialPanel && tutorialPanel->activeSelf()) {
    // The tutorial is closed only from its last page.
  } else if (colorSelectionOpen()) {
    // The panel has its own close control.
  } else if (watchVideo && watchVideo->activeSelf()) {
    onNotNow();
  } else {
    onBackClick();
  }
}

void RegionsManager::loadMainScene() {
  playSound(0);
  getReadyForLoadScene();
  startRoutine(loadScene());
}

void RegionsManager::onBackClick() {
  playSound(0);
  getReadyForLoadScene();
  startRoutine(loadScene());
}

void RegionsManager::getReadyForLoadScene() {
  if (loading) loading->fillAmount = 0;
  if (loadingPanel) {
    if (GameObject* content = loadingPanel->child(0)) {
      if (GameObject* indicator = content->child(0)) indicator->setActive(false);
      if (GameObject* label = content->child(1))
        if (auto* text = label->getComponent<Text>()) text->text = N_("Loading . . .");
    }
    loadingPanel->setActive(true);
  }
}

Routine RegionsManager::loadScene() {
  float t = 0;
  while (t < kLoadingBarSeconds) {
    t += engine().time().deltaTime;
    if (loading) loading->fillAmount = std::clamp(t / kLoadingBarSeconds, 0.0f, 1.0f);
    co_await nextFrame();
  }
  engine().scenes().loadSceneAsync("Main");
}

void RegionsManager::panelAction(bool status) {
  GameConfig::zoomPanEnable = status;
  // A panel (colour selection, hint offer, tutorial) can be opened in the second in which the
  // result or the bonus offer slides in, and the brush reads the finger under any panel: painting
  // given back when it closes would paint over a rated picture, strokes that the player would
  // then share.
  if (mPaintInstance) mPaintInstance->enableMouse = status && !pictureRated();
}

void RegionsManager::showToast(std::string msg) { startRoutine(showToastRoutine(std::move(msg))); }

Routine RegionsManager::showToastRoutine(std::string msg) {
  co_await endOfFrame();
  toastsShown_.push_back(msg);
  if (toast) {
    if (GameObject* line = toast->child(0))
      if (auto* text = line->getComponent<Text>()) text->text = msg;
    placeToast();
    toast->setActive(true);
  }
  startRoutine(hideToast(kToastSeconds));
}

void RegionsManager::placeToast() {
  auto* rt = toast->getComponent<RectTransform>();
  if (EventSystem* events = EventSystem::current(engine()); rt && events) placeClearOfControls(*events, *rt, toastPlaces);
}

Routine RegionsManager::hideToast(float delay) {
  co_await seconds(delay);
  if (toast) toast->setActive(false);
}

void RegionsManager::playSound(int index) {
  // The sound object is made before any screen can start; a missing one only means silence.
  if (SoundManager::instance) SoundManager::instance->playSound(index);
}

void RegionsManager::designEvent(std::string_view name) {
  if (auto* analytics = engine().services().get<Analytics>()) analytics->designEvent(name);
}

void RegionsManager::dumpState(nlohmann::json& out) const {
  auto active = [](const GameObject* g) { return g && g->activeSelf(); };
  auto pos = [](const GameObject* g) {
    if (!g) return nlohmann::json();
    const Vec3 p = g->transform().position();
    return nlohmann::json::array({p.x, p.y});
  };
  out["TimeNow"] = TimeNow;
  out["getStars"] = getStars;
  out["SelfDone"] = SelfDone;
  out["currentTutorial"] = currentTutorial;
  out["clickedUserHint"] = clickedUserHint;
  out["waitForOther"] = waitForOther;
  out["camDefaultPos"] = {camDefaultPos.x, camDefaultPos.y, camDefaultPos.z};
  out["camDefaultSize"] = camDefaultSize;
  out["colorSelectionPosition"] = {colorSelectionPosition.x, colorSelectionPosition.y};
  out["selectedColorButton"] = selectedColorButton ? selectedColorButton->name : std::string();
  out["combinedTexture"] = combinedTexture ? nlohmann::json::array({combinedTexture->width(), combinedTexture->height()})
                                           : nlohmann::json();
  out["viewRender"] = viewRender ? nlohmann::json::array({viewRender->width(), viewRender->height()}) : nlohmann::json();
  out["timerRunning"] = isInvoking("TimeCount");
  out["clockHeld"] = clockHeld_;
  out["relaxedMode"] = relaxedMode_;
  out["hintEffects"] = {{"blinking", blinking_}, {"numbersShown", numbersShown_}, {"regionLabels", regionLabels_.size()}};
  out["panels"] = {
      {"colorSelectionOpen", colorSelectionOpen()},
      {"colorSelectionPanel", pos(colorSelectionPanel)},
      {"PuzzleCompletionPanel", pos(PuzzleCompletionPanel)},
      {"GetBonusTime", pos(GetBonusTime)},
      {"CenterOfScreen", CenterOfScreen ? nlohmann::json::array({CenterOfScreen->position().x, CenterOfScreen->position().y})
                                        : nlohmann::json()},
      {"completePanel", active(completePanel)},
      {"loadingPanel", active(loadingPanel)},
      {"tutorialPanel", active(tutorialPanel)},
      {"watchVideo", active(watchVideo)},
      {"overlay", active(overlay)},
      {"toast", active(toast)},
  };
  out["toastsShown"] = toastsShown_;
  out["pictureFile"] = lastPictureFile_;
}

}  // namespace hb
