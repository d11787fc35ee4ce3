/*
 * Animates one property of an object from its value at the start to a target along an easing
 * curve. The public calls add entries, and advance moves them by the frame's time, writes the
 * eased value and gathers the completion calls of those that end. Stopping only flags an entry,
 * and advance erases it later. Completion methods run last, when the list is no longer being
 * walked, so they may add new tweens.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hb::platform {

float evaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are returned outright because a formula may miss them: easeOutExpo would give 1 -
  // 2^-10, about 0.999, at t = 1.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::linear:
      return t;
    case Ease::easeOutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::easeOutBounce: {
      // n is d squared, which makes the four parabolas meet at 1, with low points of 0.75, 0.9375
      // and 0.984375 between the bounces. At t = 0.5 the second one gives 0.0156 + 0.75, about
      // 0.766.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
      if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
    case Ease::easeOutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      float u = t - 1.0f;
      // Goes past 1 before settling: t = 0.5 gives 1 - 0.338 + 0.425, about 1.088. This is why
      // advance uses the unclamped lerp.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::spring: {
      // A damped oscillation that overshoots the target a little and settles on it: the
      // envelope (1 - t)^2 closes the swing exactly at t = 1.
      constexpr float kPi = 3.14159265f;
      float swing = std::sin(t * kPi * (0.5f + 2.0f * t * t)) * std::pow(1.0f - t, 2.0f);
      // Both added terms carry a factor (1 - t) and fade out at the end. At t = 0.5 the sum is 0.5
      // + 0.075 + 0.219, about 0.794.
      return t + swing * 0.6f * (1.0f - t) + (1.0f - std::pow(1.0f - t, 3.0f)) * (1.0f - t) * 0.5f;
    }
  }
  return t;
}

Tweens::Id Tweens::moveTo(GameObject& target, Vec3 worldPosition, TweenDesc desc) {
  return add(target, Property::worldPosition, worldPosition, std::move(desc));
}
Tweens::Id Tweens::moveLocalTo(GameObject& target, Vec3 localPosition, TweenDesc desc) {
  return add(target, Property::localPosition, localPosition, std::move(desc));
}
Tweens::Id Tweens::scaleTo(GameObject& target, Vec3 scale, TweenDesc desc) {
  return add(target, Property::scale, scale, std::move(desc));
}

Tweens::Id Tweens::add(GameObject& target, Property p, Vec3 to, TweenDesc desc) {
  // from stays empty until the delay is over. Tweens already on the same property are not stopped,
  // so when two overlap, the one added later writes last.
  Entry e{nextId_++, ObjectRef(&target), &target, p, {}, to, std::move(desc)};
  if (!e.desc.onCompleteTarget) e.desc.onCompleteTarget = ObjectRef(&target);
  tweens_.push_back(std::move(e));
  return tweens_.back().id;
}

void Tweens::stop(Id id) {
  // A stopped tween leaves the object where it is and makes no completion call.
  for (auto& e : tweens_)
    if (e.id == id) e.finished = true;
}

void Tweens::stopAll(const GameObject& target) {
  for (auto& e : tweens_)
    if (e.key == &target) e.finished = true;
}

bool Tweens::isTweening(const GameObject& target) const {
  for (auto& e : tweens_)
    if (e.key == &target && !e.finished) return true;
  return false;
}

Vec3 Tweens::read(GameObject& g, Property p) {
  switch (p) {
    case Property::worldPosition: return g.transform().position();
    case Property::localPosition: return g.transform().localPosition;
    case Property::scale: return g.transform().localScale;
  }
  return {};
}

void Tweens::write(GameObject& g, Property p, Vec3 v) {
  switch (p) {
    // The value goes through the current parent on each write, so the path stays fixed in world
    // space even if the parent moves.
    case Property::worldPosition: g.transform().setPosition(v); break;
    case Property::localPosition: g.transform().localPosition = v; break;
    case Property::scale: g.transform().localScale = v; break;
  }
}

bool Tweens::anyPlain() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const Entry& e) { return !e.finished && !e.desc.decoration; });
}

void Tweens::advance(float dt, DecorationClock& decoration, Log& log) {
  std::vector<std::pair<ObjectRef, std::string>> completions;
  // Index loop: completion calls run after the loop, so nothing appends while we walk.
  for (auto& e : tweens_) {
    if (e.finished) continue;
    GameObject* g = e.target.get();
    if (!g) { e.finished = true; continue; }
    if (e.desc.decoration) {
      decoration.want();
      if (!decoration.ticking()) continue;
    }
    float step = e.desc.decoration ? decoration.deltaTime() : dt;
    if (!e.begun) {
      e.waited += step;
      if (e.waited < e.desc.delay) continue;
      // With a delay of 0.1, 0.09 already waited and a step of 0.03, the tween starts with 0.02
      // elapsed and loses no time to frame boundaries.
      step = e.waited - e.desc.delay;  // the part of this frame after the delay ran out
      e.begun = true;
      e.from = read(*g, e.property);  // the start is where the object is when the tween begins
    }
    e.elapsed += step;
    // The floor keeps the divisions below from dividing by zero when the time is 0.
    float duration = std::max(e.desc.time, 1e-6f);
    if (e.desc.loop == Loop::pingPong) {
      // The remainder carries into the next leg: with a duration of 1, an elapsed 2.3 turns twice
      // and leaves 0.3 in the same direction. This branch never sets finished, so a loop runs
      // until it is stopped or its target is gone, and makes no completion call.
      while (e.elapsed >= duration) {
        e.elapsed -= duration;
        e.forward = !e.forward;
      }
      float k = evaluateEase(e.desc.ease, e.elapsed / duration);
      write(*g, e.property, e.forward ? Vec3::lerpUnclamped(e.from, e.to, k) : Vec3::lerpUnclamped(e.to, e.from, k));
      continue;
    }
    if (e.elapsed >= duration) {
      write(*g, e.property, e.to);  // land exactly on the target, whatever the curve
      e.finished = true;
      if (!e.desc.onComplete.empty()) completions.emplace_back(e.desc.onCompleteTarget, e.desc.onComplete);
      continue;
    }
    write(*g, e.property, Vec3::lerpUnclamped(e.from, e.to, evaluateEase(e.desc.ease, e.elapsed / duration)));
  }
  // Erased before the completion calls, so a method asking isTweening no longer finds the tween
  // that has just ended.
  std::erase_if(tweens_, [](const Entry& e) { return e.finished; });
  for (auto& [target, method] : completions) {
    GameObject* g = target.get();
    // An earlier completion may have destroyed this receiver, so the reference is resolved only
    // now.
    if (!g) continue;
    if (!g->sendMessage(method)) log.error("tween completion: no component of " + g->name + " has " + method);
  }
}

}  // namespace hb::platform
