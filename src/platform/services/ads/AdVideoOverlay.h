// The screen a simulated ad network shows its video on: full screen above everything else, a
// countdown of the seconds left and a close button. Closing before the countdown ends is a
// skip; the network hears "completed" when the countdown reaches zero and "closed" when the
// overlay goes. One video at a time; the object survives scene changes while it plays.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/ads/AdRuntime.h"

namespace hb::platform {

class AdVideoOverlay : public Component {
 public:
  // Names of the overlay's objects, so scripts can `tap AdVideoClose`.
  static constexpr const char* kCloseButtonName = "AdVideoClose";
  static constexpr const char* kCountdownName = "AdVideoCountdown";
  static constexpr int kSortOrder = 30000;  // above every canvas of the game

  std::string network;
  float videoSeconds = 15;
  VideoEnd end = VideoEnd::Player;
  float skipAfterSeconds = 3;

  std::string_view typeName() const override { return "AdVideoOverlay"; }
  void dumpState(nlohmann::json& out) const override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // The player's close button (or a script). Ends the video now; harmless when already closed.
  void close();
  float elapsed() const { return elapsed_; }
  float remaining() const { return videoSeconds > elapsed_ ? videoSeconds - elapsed_ : 0.0f; }
  bool completed() const { return completed_; }
  bool closed() const { return closed_; }

 private:
  friend class AdRuntime;
  void bind(AdRuntime& runtime, VideoCallbacks callbacks);
  // Delivers through the runtime's queue, if the runtime still exists.
  void deliver(std::function<void()> fn);
  void finish();
  void buildView();
  void refreshView();

  AdRuntime* runtime_ = nullptr;
  std::weak_ptr<char> runtimeAlive_;
  VideoCallbacks callbacks_;
  float elapsed_ = 0;
  bool completed_ = false;
  bool closed_ = false;
  struct View;
  std::shared_ptr<View> view_;
};

}  // namespace hb::platform
