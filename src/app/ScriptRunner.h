// Runs a parsed script against the program: input goes into the engine the way a player's
// fingers would arrive, frames advance through the host (fixed 1/60 s steps headless, real
// frames with a window).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace hb::app {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual platform::Engine& engine() = 0;
  // Runs one frame; false once the program is closing (window closed, game quit).
  virtual bool stepFrame() = 0;
  // Writes the last finished frame / the state dump; false with `error` set on failure.
  virtual bool writeScreenshot(const std::string& file, std::string& error) = 0;
  virtual bool writeDump(const std::string& file, std::string& error) = 0;
};

struct ScriptResult {
  bool ok = true;
  int line = 0;         // of the failing command
  std::string message;  // what went wrong, with the candidates of a failed tap
  bool quit = false;    // the program closed before the script ended
};

class ScriptRunner {
 public:
  // Finger ids taps and gestures use; when the script holds one of them down with `touch`, the
  // next ids that are free, so a tap is a second finger and the held one stays put.
  static constexpr int kGestureFingerA = 0, kGestureFingerB = 1;
  // Distance between the two fingers of a pan, in pixels.
  static constexpr float kPanSpread = 120;

  explicit ScriptRunner(ScriptHost& host) : host_(host) {}
  ScriptResult run(const std::vector<ScriptCommand>& commands);

  // The UI objects a tap of NAME (and TAG, when not empty) can mean, and why others do not
  // count; public for the tests.
  struct TapMatch {
    std::vector<platform::GameObject*> hits;
    std::vector<platform::Rect> visible;  // each hit's rectangle clipped by its scroll views
    std::vector<std::string> notes;  // "Canvas/Panel/Play: inactive", ...
  };
  TapMatch findTapTarget(const std::string& name, const std::string& tag);

 private:
  bool frames(int n);
  bool waitSeconds(float s);
  // Moves one or two fingers from their start to their end points, one move a frame.
  bool gesture(std::vector<int> fingers, std::vector<platform::Vec2> from, std::vector<platform::Vec2> to, float seconds);
  platform::Vec2 toEngine(platform::Vec2 topLeft);
  std::vector<int> freeFingers(std::size_t count);
  ScriptResult fail(const ScriptCommand& c, std::string message);

  ScriptHost& host_;
};

// "Canvas/Panel/Button": the object's place in its tree, for messages and dumps.
std::string objectPath(const platform::GameObject& object);

}  // namespace hb::app
