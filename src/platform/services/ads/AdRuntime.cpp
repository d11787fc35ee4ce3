// The shared clock, callback queue and video screen of the simulated ad SDKs.
#include "platform/services/ads/AdRuntime.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/ads/AdVideoOverlay.h"
#include "platform/ui/Builders.h"

namespace hb::platform {

AdRuntime::AdRuntime(Engine& engine, AdsConfig config) : engine_(engine), config_(std::move(config)) {
  // The engine keeps its hooks for its whole life; the weak token makes ours a no-op once the
  // runtime is gone.
  std::weak_ptr<char> alive = alive_;
  engine_.addFrameStartHook([this, alive] {
    if (!alive.expired()) tick();
  });
  // A video owns the screen: the back key closes it as its close button would, and the screen
  // underneath never sees that press.
  engine_.addInputHook([this, alive] {
    if (alive.expired()) return;
    Input& input = engine_.input();
    if (!input.getKeyDown(Key::Back)) return;
    if (AdVideoOverlay* v = video_.get(); v && !v->closed()) {
      input.useKeyDown(Key::Back);
      v->close();
    }
  });
}

AdRuntime::~AdRuntime() = default;

void AdRuntime::after(float seconds, std::function<void()> fn) {
  // A zero delay still waits for the next frame: callbacks never run inside the call that
  // caused them.
  double now = engine_.time().time;
  double due = seconds > 0 ? now + static_cast<double>(seconds) : now + 1e-9;
  timers_.push_back({due, nextSerial_++, std::move(fn)});
}

void AdRuntime::tick() {
  double now = engine_.time().time;
  // Take what is due now; timers added by these callbacks wait for a later frame.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // A small tolerance so that "1.0 s later" is not a frame late after float steps add up.
    if (it->due <= now + 1e-6) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.serial < b.serial; });
  std::weak_ptr<char> alive = alive_;
  for (Timer& t : due) {
    if (alive.expired()) return;  // a callback tore the SDKs down
    t.fn();
  }
}

bool AdRuntime::called(std::string_view call) const {
  return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

bool AdRuntime::playVideo(std::string_view network, VideoCallbacks callbacks) {
  const AdNetworkConfig& c = config(network);
  if (video_ || c.end == VideoEnd::Fail) {
    if (callbacks.onFailed) post(std::move(callbacks.onFailed));
    return false;
  }
  GameObject& object = ui::makeCanvas(engine_, {.name = "AdVideo", .sortOrder = AdVideoOverlay::kSortOrder});
  engine_.dontDestroyOnLoad(object);
  AdVideoOverlay& overlay = object.addComponent<AdVideoOverlay>();
  overlay.network = std::string(network);
  overlay.videoSeconds = c.videoSeconds;
  overlay.end = c.end;
  overlay.skipAfterSeconds = c.skipAfterSeconds;
  overlay.bind(*this, std::move(callbacks));
  video_ = &overlay;
  return true;
}

void AdRuntime::dump(nlohmann::json& out) const {
  out = {{"calls", calls_}, {"pendingCallbacks", timers_.size()}};
  if (AdVideoOverlay* v = video_.get())
    out["video"] = {{"network", v->network}, {"elapsed", v->elapsed()}, {"completed", v->completed()}};
}

}  // namespace hb::platform
