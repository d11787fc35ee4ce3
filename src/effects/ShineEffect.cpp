// Spin, pulse and blink of the result panel's shines.
#include "effects/ShineEffect.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb {

using namespace hb::platform;

ShineEffect::ShineEffect() {
  registerCall("reverseDirection", [this] { reverseDirection(); });
  registerCall("hideShow", [this] { hideShow(); });
}

void ShineEffect::start() { invoke("reverseDirection", static_cast<float>(engine().random().rangeInclusive(3, 6))); }

void ShineEffect::reverseDirection() {
  zSpeed = -zSpeed;
  invoke("reverseDirection", static_cast<float>(engine().random().rangeInclusive(3, 6)));
}

void ShineEffect::update() {
  // Pure decoration: it moves on the decoration clock's frames and rests with it.
  DecorationClock& decoration = engine().decoration();
  decoration.want();
  if (!decoration.ticking()) return;
  const float dt = decoration.deltaTime();
  speed = static_cast<float>(engine().random().rangeInclusive(25, 34));
  Transform& t = transform();
  // Rotation about the object's own axes: the step is applied on the local side.
  t.localRotation = t.localRotation * Quat::euler(xSpeed * dt, ySpeed * dt, zSpeed * dt);

  const float x = t.localScale.x;
  if (x < 0.1f) scaleUp = true;
  bool shrink;
  if (x > starMaxScale) {
    scaleUp = false;
    shrink = true;
  } else {
    shrink = !scaleUp;
  }
  const float step = 0.05f * starMaxScale * speed * dt;
  const Vec3 d{step, step, step};
  t.localScale = shrink ? t.localScale - d : t.localScale + d;
}

void ShineEffect::hideShow() {
  GameObject& g = gameObject();
  if (g.activeSelf()) {
    // Hidden by us, then shown by something else: that place is free again. Counting this
    // shine a second time when it hides below would keep one of the six for good.
    releaseHiddenPlace();
    if (hides <= 5) {
      ++hides;
      countedHidden_ = true;
      g.setActive(false);
    }
  } else {
    // Only a hide this shine counted is taken back: one that something else hid would
    // otherwise push the count below the hidden shines and let more than six go at once.
    releaseHiddenPlace();
    g.setActive(true);
  }
  // Scheduled calls keep running while the object is hidden, so the shine comes back by itself.
  invoke("hideShow", static_cast<float>(engine().random().rangeInclusive(1, 2)));
}

void ShineEffect::releaseHiddenPlace() {
  if (countedHidden_ && hides > 0) --hides;
  countedHidden_ = false;
}

void ShineEffect::onDestroy() { releaseHiddenPlace(); }

void ShineEffect::dumpState(nlohmann::json& out) const {
  out["zSpeed"] = zSpeed;
  out["scaleUp"] = scaleUp;
  out["hides"] = hides;
}

}  // namespace hb
