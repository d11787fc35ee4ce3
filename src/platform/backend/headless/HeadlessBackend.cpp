/*
 * Plays scripted gestures and durations as fixed engine steps, a frame after each injected touch,
 * until quit is requested.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <cmath>

namespace hb::platform {

void HeadlessBackend::frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.step(kStep);
}

void HeadlessBackend::seconds(float s) {
  // The slack absorbs float error: a quotient just above 6 still gives 6 frames.
  int n = static_cast<int>(std::ceil(s / kStep - 1e-4));
  frames(n);
}

void HeadlessBackend::tap(Vec2 topLeft) {
  touchDown(0, topLeft);
  frames(1);
  touchUp(0, topLeft);
  frames(1);
}

void HeadlessBackend::drag(Vec2 a, Vec2 b, float secs, int fingerId) {
  // At least one move, so zero seconds still reaches b without dividing by zero.
  int n = std::max(1, static_cast<int>(std::round(secs / kStep)));
  touchDown(fingerId, a);
  frames(1);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    touchMove(fingerId, a + (b - a) * t);
    frames(1);
  }
  touchUp(fingerId, b);
  frames(1);
}

}  // namespace hb::platform
