// The headless backend: no window, a fixed 1/60 s step, and input injected by tests or scripts.
// Positions given here are top-left pixels, as scripts and screenshots use them; they reach the
// engine with its bottom-left origin.
#pragma once
#include "platform/core/Engine.h"

namespace hb::platform {

class HeadlessBackend {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit HeadlessBackend(Engine& engine) : engine_(engine) {}

  void frames(int n);
  // Runs frames until at least `s` seconds of engine time have passed.
  void seconds(float s);

  Vec2 toEngine(Vec2 topLeft) const {
    return {topLeft.x, static_cast<float>(engine_.screen().height) - topLeft.y};
  }
  void touchDown(int id, Vec2 topLeft) { engine_.input().touchDown(id, toEngine(topLeft)); }
  void touchMove(int id, Vec2 topLeft) { engine_.input().touchMove(id, toEngine(topLeft)); }
  void touchUp(int id, Vec2 topLeft) { engine_.input().touchUp(id, toEngine(topLeft)); }
  void mouseDown(Vec2 topLeft, int button = 0) { engine_.input().mouseDown(button, toEngine(topLeft)); }
  void mouseMove(Vec2 topLeft) { engine_.input().mouseMove(toEngine(topLeft)); }
  void mouseUp(Vec2 topLeft, int button = 0) { engine_.input().mouseUp(button, toEngine(topLeft)); }
  void wheel(Vec2 topLeft, float notches) { engine_.input().mouseWheel(notches, toEngine(topLeft)); }
  void backKey() { pressKey(Key::Back); }
  void pressKey(Key k) {
    engine_.input().keyDown(k);
    engine_.input().keyUp(k);
  }
  // A tap: press, one frame held, release, one frame for the release to be read.
  void tap(Vec2 topLeft);
  // A one-finger drag from a to b over `seconds`, one move per frame.
  void drag(Vec2 a, Vec2 b, float seconds, int fingerId = 0);

  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace hb::platform
