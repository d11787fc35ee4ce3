// The grown-up check: before the game sends anyone out of it (a store page, a web page, a share)
// or opens the parents' corner, a full-screen card asks a grown-up to press and hold a button
// for three seconds. A child's tap, or a few short presses, never get through. Parents switch
// the check off in the parents' corner (the preference "grownUpCheck"); then every ask passes
// at once.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/text/Translations.h"
#include "platform/ui/EventSystem.h"

namespace hb {

class GrownUpCheck : public platform::Component {
 public:
  static constexpr float kHoldSeconds = 3.0f;
  static constexpr int kSortOrder = 20000;  // above the screens, under a rewarded video
  // Names of its objects, for scripts and tests.
  static constexpr const char* kObjectName = "GrownUpCheck";
  static constexpr const char* kHoldButtonName = "GrownUpHold";
  static constexpr const char* kCloseButtonName = "GrownUpClose";
  static constexpr std::string_view kAskText = N_("Grown-ups only");
  static constexpr std::string_view kHowText = N_("Press and hold the button for three seconds.");
  static constexpr std::string_view kTooSoonText = N_("Keep holding until the ring is full.");

  // Runs `onPassed` at once when the check is switched off; otherwise shows the check (or gives
  // the one on screen this new purpose) and runs it once a grown-up has held the button.
  static void ask(platform::Engine& engine, std::function<void()> onPassed);
  // Opens `url` outside the game (the URL opener) once the check is passed, then runs `then`.
  static void openUrl(platform::Engine& engine, std::string url, std::function<void()> then = {});
  // The check on screen, or null.
  static GrownUpCheck* current(platform::Engine& engine);

  // Closes the check without passing it (its close button, the back key).
  void cancel();
  float heldSeconds() const { return held_; }

  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "GrownUpCheck"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  friend class GrownUpHoldButton;
  void show();
  void press();
  void release();
  void pass();
  void buildView();
  void refreshView();

  std::function<void()> onPassed_;
  bool holding_ = false;
  bool letGoTooSoon_ = false;
  bool done_ = false;
  float held_ = 0;
  int inputHook_ = 0;
  struct View;
  std::shared_ptr<View> view_;
};

// The button a grown-up holds: tells the check when the press begins and ends.
class GrownUpHoldButton : public platform::Component,
                          public platform::PointerDownHandler,
                          public platform::PointerUpHandler {
 public:
  platform::Ref<GrownUpCheck> check;
  void onPointerDown(const platform::PointerEventData& e) override;
  void onPointerUp(const platform::PointerEventData& e) override;
  std::string_view typeName() const override { return "GrownUpHoldButton"; }
};

}  // namespace hb
