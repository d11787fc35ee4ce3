// A star or sparkle that spins about its own axes and pulses in size; it turns round every few
// seconds and, once something schedules "hideShow" on it, blinks (at most six hidden at a time).
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb {

class ShineEffect : public platform::Component {
 public:
  // Degrees per second about the local x, y and z axes; zSpeed flips sign every 3-6 s.
  float xSpeed = 0, ySpeed = 0, zSpeed = 90;

  // Shines hidden by hideShow right now, over every shine of the process.
  static inline int hides = 0;
  // Largest local x scale; above it the shine shrinks.
  static inline float starMaxScale = 0.9f;
  // Pulse speed factor, drawn again every frame (25..34).
  float speed = 25;

  ShineEffect();
  void start() override;
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "ShineEffect"; }
  void dumpState(nlohmann::json& out) const override;

  bool isScalingUp() const { return scaleUp; }

 private:
  void reverseDirection();
  void hideShow();
  // Gives back the place among the six hidden ones that this shine took, if it took one.
  void releaseHiddenPlace();

  bool scaleUp = false;
  // This shine is hidden by its own hideShow and counted in `hides`. A shine that goes with
  // its scene while hidden gives its count back, or every result panel left mid-blink would
  // use up one of the six for the rest of the process until no shine blinks any more.
  bool countedHidden_ = false;
};

}  // namespace hb
