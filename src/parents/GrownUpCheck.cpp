// The press-and-hold grown-up check.
#include "parents/GrownUpCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "effects/SoundManager.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Builders.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

// Both refs are looked up again on every refresh, and one that gives null is skipped.
struct GrownUpCheck::View {
  Ref<UiImage> ring;  // fills as the button is held
  Ref<Text> how;
};

// One check serves every request: when current() finds one on screen, its callback is replaced and
// the earlier one never runs, while the time already held stays as it was. An empty callback is
// accepted on both paths.
void GrownUpCheck::ask(Engine& engine, std::function<void()> onPassed) {
  if (!GameConfig::isGrownUpCheckOn()) {
    if (onPassed) onPassed();
    return;
  }
  GrownUpCheck* check = current(engine);
  if (!check) {
    GameObject& root = ui::makeCanvas(engine, {.name = kObjectName, .sortOrder = kSortOrder});
    check = &root.addComponent<GrownUpCheck>();
    check->show();
  }
  check->onPassed_ = std::move(onPassed);
}

// The address and the callback are moved into the stored function because the caller's own copies
// may be gone by the time a grown-up has held the button. The engine is held by reference, so it
// has to outlive the check.
void GrownUpCheck::openUrl(Engine& engine, std::string url, std::function<void()> then) {
  // The check goes with its scene, so what it runs never outlives the screen that asked.
  ask(engine, [&engine, url = std::move(url), then = std::move(then)] {
    // With no opener service nothing opens, yet `then` still runs.
    if (auto* opener = engine.services().get<UrlOpener>()) opener->openUrl(url);
    if (then) then();
  });
}

GrownUpCheck* GrownUpCheck::current(Engine& engine) {
  // A finished check is passed over through done_ as well as isDestroying(), so a callback run by
  // pass() that asks again gets a new check instead of the one just closed.
  for (const auto& o : engine.allObjects())
    if (!o->isDestroying())
      if (auto* c = o->getComponent<GrownUpCheck>(); c && !c->done_) return c;
  return nullptr;
}

void GrownUpCheck::show() {
  // On screen, and answering the back key, from this very frame on.
  buildView();
  // The check owns the screen like a video: the back key closes it and reaches nothing else.
  Ref<GrownUpCheck> self(this);
  // The hook holds a Ref and tests it on each call, so a call that comes after the check is gone
  // does nothing.
  inputHook_ = engine().addInputHook([self] {
    GrownUpCheck* c = self.get();
    if (!c || c->done_) return;
    Input& in = c->engine().input();
    if (!in.getKeyDown(Key::Back)) return;
    in.useKeyDown(Key::Back);
    c->cancel();
  });
}

void GrownUpCheck::onDestroy() {
  // Zero stands for no hook, which covers a check destroyed before show() added one.
  if (inputHook_) engine().removeInputHook(inputHook_);
  inputHook_ = 0;
}

// Starts each hold from zero. The hint goes back to the normal text with the next refreshView(),
// which update() calls while the button is held.
void GrownUpCheck::press() {
  if (done_) return;
  holding_ = true;
  held_ = 0;
  letGoTooSoon_ = false;
}

void GrownUpCheck::release() {
  // After pass() the finger still has to come up; done_ keeps that release from showing the
  // too-soon hint.
  if (!holding_ || done_) return;
  holding_ = false;
  // A press let go before the end starts from nothing next time: short taps never add up.
  held_ = 0;
  letGoTooSoon_ = true;
  refreshView();
}

void GrownUpCheck::update() {
  if (!holding_ || done_) return;
  held_ += engine().time().deltaTime;
  // The small allowance absorbs rounding in the summed frame times: a hold that adds up to 2.99995
  // counts as 3 seconds now instead of needing one more frame.
  if (held_ + 1e-4f >= kHoldSeconds) pass();
  else refreshView();
}

// Sets done_ first, so current() no longer finds this check and later presses, releases and
// cancels are ignored.
void GrownUpCheck::pass() {
  done_ = true;
  holding_ = false;
  if (SoundManager::instance) SoundManager::instance->playSound(0);
  // The callback is moved out before the object is destroyed and called last, from a local, so it
  // doesn't depend on the check still being there.
  auto then = std::move(onPassed_);
  engine().destroy(gameObject());
  if (then) then();
}

void GrownUpCheck::cancel() {
  if (done_) return;
  done_ = true;
  if (SoundManager::instance) SoundManager::instance->playSound(0);
  // Drops the callback unrun, along with whatever it captured.
  onPassed_ = nullptr;
  engine().destroy(gameObject());
}

void GrownUpCheck::buildView() {
  using namespace ui;
  GameObject& root = gameObject();
  view_ = std::make_shared<View>();
  // The shade takes every press, so nothing under the check can be reached.
  makeImage(engine(), root, {.name = "GrownUpShade", .sprite = "white", .color = colors::kShade,
                             .anchor = Anchor::Stretch, .size = {0, 0}});
  GameObject& card = makeImage(engine(), root, {.name = "GrownUpCard", .sprite = "panel", .color = {1, 1, 1, 0.98f},
                                                .size = {900, 980}});
  makeText(engine(), card, {.name = "GrownUpTitle", .text = std::string(kAskText), .fontSize = 66, .bold = true,
                            .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                            .size = {760, 100}});
  GameObject& how = makeText(engine(), card, {.name = "GrownUpHow", .text = std::string(kHowText), .fontSize = 44,
                                              .anchor = Anchor::Top, .pivot = {0.5f, 1},
                                              .anchoredPosition = {0, -170}, .size = {760, 130}});
  view_->how = how.getComponent<Text>();
  makeImage(engine(), card, {.name = "GrownUpRingBack", .sprite = "circle", .color = {0.20f, 0.17f, 0.33f, 0.15f},
                             .raycastTarget = false, .anchoredPosition = {0, -90}, .size = {400, 400}});
  // Ring and backing share one place and size and let presses through. The 300-wide button over
  // the 400-wide ring leaves a rim of 50 on each side where the filling shows.
  GameObject& ring = makeImage(engine(), card, {.name = "GrownUpRing", .sprite = "circle", .color = colors::kMint,
                                                .filled = true, .fillAmount = 0, .raycastTarget = false,
                                                .anchoredPosition = {0, -90}, .size = {400, 400}});
  view_->ring = ring.getComponent<UiImage>();
  GameObject& hold = makeButton(engine(), card, {.name = kHoldButtonName, .sprite = "button_round",
                                                 .color = colors::kGrape, .icon = "icon_parents", .iconScale = 0.5f,
                                                 .anchoredPosition = {0, -90}, .size = {300, 300}});
  // This link carries the pointer events to press() and release(); without it holding the button
  // does nothing.
  hold.addComponent<GrownUpHoldButton>().check = this;
  makeButton(engine(), card, {.name = kCloseButtonName, .sprite = "button_round", .color = colors::kCoral,
                              .icon = "icon_close", .iconScale = 0.5f, .anchor = Anchor::TopRight,
                              .anchoredPosition = {-20, -20}, .size = {110, 110},
                              .onClick = {[self = Ref<GrownUpCheck>(this)] {
                                if (GrownUpCheck* c = self.get()) c->cancel();
                              }}});
  refreshView();
}

void GrownUpCheck::refreshView() {
  if (!view_) return;
  // The fill is the held share of the full time: 1.5 of 3 seconds gives 0.5. The clamp keeps a
  // long last frame from going past 1.
  if (UiImage* ring = view_->ring.get()) ring->fillAmount = std::clamp(held_ / kHoldSeconds, 0.0f, 1.0f);
  if (Text* how = view_->how.get()) how->text = std::string(letGoTooSoon_ ? kTooSoonText : kHowText);
}

void GrownUpCheck::dumpState(nlohmann::json& out) const {
  out = {{"held", held_}, {"holding", holding_}, {"letGoTooSoon", letGoTooSoon_}};
}

void GrownUpHoldButton::onPointerDown(const PointerEventData&) {
  if (GrownUpCheck* c = check.get()) c->press();
}

void GrownUpHoldButton::onPointerUp(const PointerEventData&) {
  if (GrownUpCheck* c = check.get()) c->release();
}

}  // namespace hb
