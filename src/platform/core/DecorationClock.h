// The clock of what only decorates (a drifting background, a pulsing button, spinning shines):
// it ticks at its own pace rather than the display's, and rests once nobody has touched the game
// for a while, so a screen left alone is not redrawn for decoration at all. The game's own time,
// routines, calls and clock never follow it.
#pragma once
#include <limits>

namespace hb::platform {

class DecorationClock {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  // The pace of a window somebody may be watching: decoration is smooth enough at 30 frames a
  // second, and stops drawing the eye once nobody has touched the game for ten seconds.
  static constexpr double kWatchedFramePeriod = 1.0 / 30.0;
  static constexpr double kWatchedRestAfter = 10.0;

  // A decoration frame every `framePeriod` seconds of game time (0: every frame); decoration
  // rests `restAfter` seconds after the last activity (kNever: it never rests). The defaults
  // move decoration on every frame without rest, exactly like any other animation.
  void setPace(double framePeriod, double restAfter) {
    period_ = framePeriod;
    restAfter_ = restAfter;
  }
  void setWatchedPace() { setPace(kWatchedFramePeriod, kWatchedRestAfter); }
  // Input, or a new screen: decoration moves again from the next frame on.
  void noteActivity(double now) { lastActivity_ = now; }
  // At the start of the frame at `now`, `dt` after the previous one: whether it is a decoration
  // frame, and how far decoration moves in it.
  void beginFrame(double now, float dt);

  bool ticking() const { return ticking_; }
  // Game seconds decoration moves by in this frame: those since its last frame, rests excepted.
  float deltaTime() const { return ticking_ ? delta_ : 0.0f; }
  bool resting(double now) const { return now - lastActivity_ >= restAfter_; }
  // Something that decorates is on screen and wants the next decoration frame; asked anew in
  // every frame (a tween, a waiting routine or a component's update says so while it lives).
  void want() { wanted_ = true; }
  // When the next decoration frame is due: kNever while resting or when nothing asked for one.
  double nextTick(double now) const;

 private:
  double period_ = 0;
  double restAfter_ = kNever;
  double lastActivity_ = 0;
  double lastTick_ = -kNever;
  float pending_ = 0, delta_ = 0;
  bool ticking_ = false, wanted_ = false, rested_ = false;
};

}  // namespace hb::platform
