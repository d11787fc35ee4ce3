// The simulated ad video: countdown, completion, close.
#include "platform/services/ads/AdVideoOverlay.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"

namespace hb::platform {

// Plays a timer in place of a video and reports started, completed and closed to the ad network
// through the runtime's queue. bind() supplies the runtime and callbacks, start() builds the
// screen, and update() adds up frame time, marks completion and then either closes or leaves that
// to the button. Closing by button, by timer or by outside destruction goes through finish(), and
// closed_ keeps the closing report to one. Without bind() the weak pointer counts as expired, so
// nothing is reported.
struct AdVideoOverlay::View {
  Ref<Text> countdown;
  Ref<Text> status;
  Ref<UiImage> picture;   // stands in for the video: a slow colour drift so it looks alive
  Ref<UiImage> progress;  // fills from the left as the video plays
};

// runtime_ is a raw pointer, so runtimeAlive_ is kept beside it and has to be tested before
// runtime_ is used. onStarted is queued here, not when the view is built.
void AdVideoOverlay::bind(AdRuntime& runtime, VideoCallbacks callbacks) {
  runtime_ = &runtime;
  runtimeAlive_ = runtime.alive_;
  callbacks_ = std::move(callbacks);
  if (callbacks_.onStarted) deliver(callbacks_.onStarted);
}

// Posts the callback instead of running it inside the caller. An empty function, or a runtime that
// is gone, drops it silently.
void AdVideoOverlay::deliver(std::function<void()> fn) {
  if (fn && !runtimeAlive_.expired()) runtime_->post(std::move(fn));
}

void AdVideoOverlay::start() { buildView(); }

void AdVideoOverlay::update() {
  if (closed_) return;
  elapsed_ += engine().time().deltaTime;
  // Completion is tested before the skip. With Skip, videoSeconds 15 and skipAfterSeconds 20, the
  // video completes at 15 and then stays up until it is closed.
  if (!completed_ && elapsed_ >= videoSeconds) {
    completed_ = true;
    deliver(callbacks_.onCompleted);
    // Runs after onCompleted is queued, so the network hears of completion before closing. With
    // Player the finished screen waits for the button.
    if (end == VideoEnd::Complete) close();
  }
  if (!closed_ && !completed_ && end == VideoEnd::Skip && elapsed_ >= skipAfterSeconds) close();
  if (!closed_) refreshView();
}

void AdVideoOverlay::close() {
  if (closed_) return;
  // Has to come before destroy(): it sets closed_, which stops onDestroy() from reporting the
  // closing a second time.
  finish();
  engine().destroy(gameObject());
}

void AdVideoOverlay::finish() {
  closed_ = true;
  bool done = completed_;
  // The callback and the flag are copied into the lambda because it runs later, when this overlay
  // may no longer exist. The flag is false for a skip.
  if (callbacks_.onClosed) deliver([cb = callbacks_.onClosed, done] { cb(done); });
  // Empties the runtime's slot only while it still refers to this overlay, so another one already
  // stored there is left alone.
  if (!runtimeAlive_.expired() && runtime_->video_.get() == this) runtime_->video_ = {};
}

void AdVideoOverlay::onDestroy() {
  // Taken down from outside (the program ends, a test tears down): the network still hears
  // that its video closed, so it does not wait for it forever.
  if (!closed_) finish();
}

void AdVideoOverlay::buildView() {
  // The object is a canvas above every canvas of the game (AdRuntime made it so); its
  // full-screen backdrop takes every press, so nothing under the video can be tapped.
  using namespace ui;
  GameObject& root = gameObject();
  view_ = std::make_shared<View>();
  makeImage(engine(), root, {.name = "AdVideoBackdrop", .color = {0.05f, 0.05f, 0.08f, 1}, .anchor = Anchor::Stretch,
                             .size = {0, 0}});
  GameObject& picture = makeImage(engine(), root, {.name = "AdVideoPicture", .sprite = "panel", .color = colors::kSky,
                                                   .raycastTarget = false, .anchor = Anchor::Center,
                                                   .size = {900, 900}});
  view_->picture = picture.getComponent<UiImage>();
  makeText(engine(), root, {.name = "AdVideoTitle", .text = N_("Rewarded video"), .fontSize = 72, .color = colors::kWhite,
                            .bold = true, .anchor = Anchor::Center, .anchoredPosition = {0, 80}, .size = {860, 120}});
  GameObject& status = makeText(engine(), root, {.name = "AdVideoStatus", .text = trWith(engine(), "Ad from %s", network), .fontSize = 44,
                                                 .color = colors::kCream, .anchor = Anchor::Center,
                                                 .anchoredPosition = {0, -60}, .size = {860, 160}});
  view_->status = status.getComponent<Text>();
  GameObject& count = makeText(engine(), root, {.name = kCountdownName, .text = "", .fontSize = 56,
                                                .color = colors::kWhite, .bold = true, .anchor = Anchor::TopLeft,
                                                .pivot = {0, 1}, .anchoredPosition = {60, -70}, .size = {400, 100}});
  view_->countdown = count.getComponent<Text>();
  makeButton(engine(), root, {.name = kCloseButtonName, .sprite = "button_round", .color = {1, 1, 1, 0.9f},
                              .icon = "icon_close", .iconColor = colors::kInk, .anchor = Anchor::TopRight,
                              .pivot = {1, 1}, .anchoredPosition = {-50, -50}, .size = {140, 140},
                              .onClick = {[self = Ref<AdVideoOverlay>(this)] {
                                // The button holds a Ref, not a bare this, so a press that arrives
                                // after the overlay has gone does nothing.
                                if (auto* o = self.get()) o->close();
                              }}});
  makeImage(engine(), root, {.name = "AdVideoProgressBack", .color = {1, 1, 1, 0.25f}, .raycastTarget = false,
                             .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0}, .size = {0, 16}});
  GameObject& bar = makeImage(engine(), root, {.name = "AdVideoProgress", .color = colors::kSun, .filled = true,
                                               .fillAmount = 0, .raycastTarget = false,
                                               .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0}, .size = {0, 16}});
  view_->progress = bar.getComponent<UiImage>();
  // Fills in the countdown, created with empty text, without waiting for the first update().
  refreshView();
}

void AdVideoOverlay::refreshView() {
  if (!view_) return;
  // Rounds up: 14.2 seconds left shows "15 s" and 0.3 shows "1 s", so the count does not reach
  // zero while the video is still running.
  if (Text* t = view_->countdown.get())
    t->text = completed_ ? "" : std::to_string(static_cast<int>(std::ceil(remaining()))) + " s";
  if (Text* t = view_->status.get())
    t->text = completed_ ? N_("Video finished. Close it to go back.") : trWith(engine(), "Ad from %s. Closing now skips it.", network);
  // A length of 0 shows a full bar and avoids dividing by zero. The cap matters once the video is
  // over, since elapsed_ keeps growing until the close.
  if (UiImage* bar = view_->progress.get()) bar->fillAmount = videoSeconds > 0 ? std::min(1.0f, elapsed_ / videoSeconds) : 1.0f;
  if (UiImage* pic = view_->picture.get()) {
    // k swings between 0 and 1 about every 7.9 seconds, starting at 0.5. Red then moves between
    // 0.36 and 0.86, while green and blue move the opposite way.
    float k = 0.5f + 0.5f * std::sin(elapsed_ * 0.8f);
    pic->color = Color{0.36f + 0.5f * k, 0.70f - 0.25f * k, 0.98f - 0.4f * k, 1};
  }
}

void AdVideoOverlay::dumpState(nlohmann::json& out) const {
  out = {{"network", network}, {"elapsed", elapsed_}, {"remaining", remaining()}, {"completed", completed_}};
}

}  // namespace hb::platform
