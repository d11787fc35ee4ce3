// The input of one frame: touches with their phases, the mouse and the keys. Backends queue raw
// events at any time; the engine applies them at the start of a frame. Positions are engine
// pixels with the origin at the bottom left. Events that would hide a phase (a press and its
// release in the same frame) are carried over to the next frame, so every press is seen.
#pragma once
#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/core/Math.h"

namespace hb::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  Vec2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

// Back: Escape or the platform's back button. Undo: Ctrl+Z (Cmd+Z on a Mac keyboard).
enum class Key { Back, Undo };
inline constexpr int kKeyCount = 2;

class Input {
 public:
  // Finger ids from here on belong to the desktop gestures the mouse makes (the wheel's pinch,
  // the right-drag's pan). The game's gesture code reads them as fingers; the UI does not press,
  // click or scroll with them, as a wheel turn or a right-drag is no tap.
  static constexpr int kFirstGestureFingerId = 100;
  static bool isGestureFinger(int fingerId) { return fingerId >= kFirstGestureFingerId; }

  // Feeding, from a backend or a script.
  void touchDown(int fingerId, Vec2 pos) { queue_.push_back({Ev::TouchDown, fingerId, pos}); }
  void touchMove(int fingerId, Vec2 pos) { queue_.push_back({Ev::TouchMove, fingerId, pos}); }
  void touchUp(int fingerId, Vec2 pos) { queue_.push_back({Ev::TouchUp, fingerId, pos}); }
  // The finger is gone without a release (the window lost focus): phase Canceled, no tap.
  void touchCancel(int fingerId, Vec2 pos) { queue_.push_back({Ev::TouchCancel, fingerId, pos}); }
  void mouseDown(int button, Vec2 pos) { queue_.push_back({Ev::MouseDown, button, pos}); }
  void mouseMove(Vec2 pos) { queue_.push_back({Ev::MouseMove, 0, pos}); }
  void mouseUp(int button, Vec2 pos) { queue_.push_back({Ev::MouseUp, button, pos}); }
  // The button comes up without a release the player made: up as usual, but no click.
  void mouseCancel(int button, Vec2 pos) { queue_.push_back({Ev::MouseCancel, button, pos}); }
  // Wheel notches at the cursor: positive turns away from the player (scroll up).
  void mouseWheel(float notches, Vec2 pos) { queue_.push_back({Ev::Wheel, 0, pos, notches}); }
  void keyDown(Key k) { queue_.push_back({Ev::KeyDown, static_cast<int>(k), {}}); }
  void keyUp(Key k) { queue_.push_back({Ev::KeyUp, static_cast<int>(k), {}}); }

  // Engine: build this frame's state from the queued events.
  void beginFrame();

  // Reading, for the game.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 mousePosition() const { return mousePos_; }
  bool getMouseButtonDown(int button) const { return valid(button) && down_[button]; }
  bool getMouseButton(int button) const { return valid(button) && held_[button]; }
  bool getMouseButtonUp(int button) const { return valid(button) && up_[button]; }
  // In the frame of its up: whether that up was a cancel.
  bool getMouseButtonCanceled(int button) const { return valid(button) && canceled_[button]; }
  bool getKeyDown(Key k) const { return keyDown_[static_cast<int>(k)]; }
  bool getKey(Key k) const { return keyHeld_[static_cast<int>(k)]; }
  // Takes this frame's press of the key: whoever reads it afterwards in the frame sees none (an
  // overlay that answers the key itself keeps it from the screen underneath).
  void useKeyDown(Key k) { keyDown_[static_cast<int>(k)] = false; }
  // Wheel notches of this frame, all added up.
  float mouseScrollDelta() const { return scrollDelta_; }
  // True once a mouse has been used: desktop, where the mouse is the primary pointer.
  bool mousePresent() const { return mousePresent_; }
  bool hasPending() const { return !queue_.empty(); }
  // A finger, button or key is down: the game may act on the hold itself, event or not.
  bool anyHeld() const {
    return !touches_.empty() || std::any_of(std::begin(held_), std::end(held_), [](bool b) { return b; }) ||
           std::any_of(std::begin(keyHeld_), std::end(keyHeld_), [](bool b) { return b; });
  }

 private:
  enum class Ev { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, MouseCancel, KeyDown, KeyUp, Wheel };
  struct Event {
    Ev type;
    int id;
    Vec2 pos;
    float amount = 0;
  };
  static constexpr int kButtons = 3;
  static bool valid(int b) { return b >= 0 && b < kButtons; }
  Touch* findTouch(int id);

  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  Vec2 mousePos_{};
  bool down_[kButtons] = {}, held_[kButtons] = {}, up_[kButtons] = {}, canceled_[kButtons] = {};
  bool keyDown_[kKeyCount] = {}, keyHeld_[kKeyCount] = {};
  bool mousePresent_ = false;
  float scrollDelta_ = 0;
};

}  // namespace hb::platform
