// The drifting gradient behind the menu.
#include "effects/BackGroundEffect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Gradient.h"

namespace hb {

using namespace hb::platform;

namespace {

bool nearlyEqual(const Color& a, const Color& b) {
  constexpr float kTolerance = 1e-3f;
  return std::fabs(a.r - b.r) < kTolerance && std::fabs(a.g - b.g) < kTolerance && std::fabs(a.b - b.b) < kTolerance &&
         std::fabs(a.a - b.a) < kTolerance;
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Without a gradient the routine never starts, which is why ColorChanger uses the pointer
// unchecked.
void BackGroundEffect::start() {
  gradationUI = gameObject().getComponent<UiGradient>();
  if (gradationUI) startRoutine(ColorChanger());
}

Routine BackGroundEffect::ColorChanger() {
  Random& random = engine().random();
  for (;;) {
    // Three corners drift; the fourth keeps the colour the scene gave it.
    index_ = random.rangeInclusive(0, 2);
    ++drifts_;
    // The start colour stays fixed during a drift, so the blend is linear in time: after 2.5 of 5
    // seconds the corner is halfway.
    const Color from = gradationUI->colors[static_cast<std::size_t>(index_)];
    const Color target{random.value(), random.value(), random.value(), 1};
    float elapsed = 0;
    for (;;) {
      Color& c = gradationUI->colors[static_cast<std::size_t>(index_)];
      // From 5 seconds on the blend factor is clamped to 1 and the colour lands on the target, so
      // the following pass ends the drift.
      if (nearlyEqual(c, target)) break;
      c = lerp(from, target, std::clamp(elapsed / kDriftSeconds, 0.0f, 1.0f));
      elapsed += engine().decoration().deltaTime();
      gradationUI->apply();
      co_await decorationFrame();
    }
    // Suspends even when the drawn target already matched and the inner loop took no step, so the
    // outer loop cannot spin within one frame.
    co_await decorationFrame();
  }
}

void BackGroundEffect::dumpState(nlohmann::json& out) const {
  out["drifting"] = index_;
  out["drifts"] = drifts_;
}

}  // namespace hb
