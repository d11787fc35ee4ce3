// What the seven simulated ad SDKs share: the engine's clock for their loads, a queue that
// delivers their callbacks on the main thread at the start of a frame (never inside the caller's
// own call, as real SDKs do), a log of every call the game made to them, and the one video
// screen they show their videos on.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ads/AdsConfig.h"

namespace hb::platform {

class Engine;
class AdVideoOverlay;

// How one shown video reports back. `completed` in onClosed tells whether it ran to its end.
struct VideoCallbacks {
  std::function<void()> onStarted;
  std::function<void()> onCompleted;
  std::function<void(bool completed)> onClosed;
  std::function<void()> onFailed;  // the video could not be shown
};

class AdRuntime {
 public:
  AdRuntime(Engine& engine, AdsConfig config);
  ~AdRuntime();
  AdRuntime(const AdRuntime&) = delete;
  AdRuntime& operator=(const AdRuntime&) = delete;

  Engine& engine() const { return engine_; }
  const AdNetworkConfig& config(std::string_view network) const { return config_[network]; }
  AdsConfig& configs() { return config_; }

  // Runs fn at the start of the first frame at or after now + seconds (0: the next frame).
  void after(float seconds, std::function<void()> fn);
  void post(std::function<void()> fn) { after(0, std::move(fn)); }
  std::size_t pendingCount() const { return timers_.size(); }

  // "netC.cacheRewardedVideo reward": every call the game made, oldest first.
  void record(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  bool called(std::string_view call) const;
  void clearCalls() { calls_.clear(); }

  // Puts a network's video on screen. False (and onFailed) when another video is showing or the
  // network's videos are set to fail. The callbacks are delivered through the queue.
  bool playVideo(std::string_view network, VideoCallbacks callbacks);
  // The overlay of the video on screen, or null.
  AdVideoOverlay* currentVideo() const { return video_.get(); }

  void dump(nlohmann::json& out) const;

 private:
  friend class AdVideoOverlay;
  void tick();
  struct Timer {
    double due;
    long serial;
    std::function<void()> fn;
  };
  Engine& engine_;
  AdsConfig config_;
  std::vector<Timer> timers_;
  long nextSerial_ = 0;
  std::vector<std::string> calls_;
  Ref<AdVideoOverlay> video_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // the frame hook outlives us
};

}  // namespace hb::platform
