// Translates SDL events into engine input. SDL's top-left window points become engine pixels:
// canvas (drawable) pixels with the origin at the bottom left. The mouse is the primary pointer
// on desktop; fingers become touches. Two desktop conveniences are fed in as two-finger touches,
// so the game's gesture code runs unchanged: the wheel pinches about the cursor and a
// right-button drag pans.
#pragma once
#include <SDL.h>

#include <map>
#include <utility>

#include "platform/input/Input.h"

namespace hb::platform {

class SdlInputTranslator {
 public:
  // Finger ids of the synthetic gestures, far above the ids real fingers get (0, 1, ...).
  static constexpr int kPinchFingerA = Input::kFirstGestureFingerId, kPinchFingerB = kPinchFingerA + 1;
  static constexpr int kPanFingerA = kPinchFingerA + 2, kPanFingerB = kPinchFingerA + 3;
  // A wheel notch scales the finger distance by this factor.
  static constexpr float kWheelZoomStep = 1.15f;
  // Frames a pinch takes to reach its new spread, and quiet frames before its fingers lift.
  static constexpr int kPinchMoveFrames = 4;
  static constexpr int kPinchHoldFrames = 8;

  explicit SdlInputTranslator(Input& input) : input_(input) {}

  // The window's size in points and the canvas (drawable) size in pixels; they differ on
  // high-DPI screens.
  void setSizes(int windowW, int windowH, int canvasW, int canvasH);
  // Feeds one event to the engine input; false for events that are not input.
  bool handle(const SDL_Event& event);
  // Once a frame, before the engine steps: advances the synthetic pinch.
  void tick();
  // Ends every finger and button the engine holds down (the window lost focus, so their
  // releases will never arrive here): fingers and buttons are canceled, so no tap or click comes
  // of them; the gesture fingers lift.
  void releaseAll();

  Vec2 windowToEngine(float x, float y) const;      // window points, top-left origin
  Vec2 normalizedToEngine(float x, float y) const;  // 0..1 of the window, top-left origin
  bool pinchActive() const { return pinch_.active; }
  bool panActive() const { return pan_.active; }

 private:
  int fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create);
  void releaseFinger(SDL_TouchID touch, SDL_FingerID finger);
  void wheel(float notches, Vec2 cursor);
  void endPinch();
  void endPan(Vec2 cursor);
  void pinchFingers(Vec2& a, Vec2& b) const;

  Input& input_;
  int windowW_ = 1, windowH_ = 1, canvasW_ = 1, canvasH_ = 1;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::map<int, Vec2> fingerPos_;  // where each real finger was last seen, by engine id
  bool buttonHeld_[3] = {};
  Vec2 cursor_{};
  struct Pinch {
    bool active = false;
    bool justStarted = false;
    Vec2 centre{};
    float spread = 0, target = 0;
    int framesToTarget = 0, idleFrames = 0;
  } pinch_;
  struct Pan {
    bool active = false;
    Vec2 cursor{};
  } pan_;
  float panHalfSpread() const;
};

}  // namespace hb::platform
