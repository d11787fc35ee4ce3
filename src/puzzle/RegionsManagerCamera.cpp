// The animated reset of the view: the picture object glides back to where it started and the
// camera's zoom back to its start size, each at a fixed speed; gestures return only when both
// have arrived.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "puzzle/RegionsManager.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

// One step towards `end` of at most `maxStep`, landing exactly on it when closer than that.
Vec3 moveTowards(Vec3 from, Vec3 end, float maxStep) {
  const Vec3 d = end - from;
  const float dist = d.length();
  if (dist <= maxStep || dist == 0.0f) return end;
  return from + d / dist * maxStep;
}

}  // namespace

void RegionsManager::resetCamera() {
  playSound(0);
  moveCamera(camDefaultPos, camDefaultSize);
}

void RegionsManager::moveCamera(Vec3 targetPosition, float targetZoom) {
  GameConfig::zoomPanEnable = false;
  // A reset asked for while one is under way (the button pressed twice, Done right after it)
  // takes over from where the first has got to. Left side by side, the two would share the one
  // arrival flag: the first to arrive would use it up, the other's zoom would wait for ever, and
  // every later reset would give the gestures back before its zoom was done.
  stopRoutine(resetMove_);
  stopRoutine(resetZoom_);
  waitForOther = false;
  resetMove_ = startRoutine(MoveOverSpeed(&transform(), targetPosition, kResetMoveSpeed));
  const Camera* cam = Camera::main(engine());
  const float size = cam ? cam->orthographicSize : targetZoom;
  resetZoom_ = startRoutine(MoveOverSize({size, 0, 0}, {targetZoom, 0, 0}, kResetZoomSpeed));
}

Routine RegionsManager::MoveOverSpeed(Transform* objectToMove, Vec3 end, float speed) {
  // The object is this component's own, so it lives as long as the routine.
  while (!Vec3::approxEqual(objectToMove->position(), end)) {
    objectToMove->setPosition(moveTowards(objectToMove->position(), end, speed * engine().time().deltaTime));
    co_await endOfFrame();
  }
  waitForOther = true;
}

Routine RegionsManager::MoveOverSize(Vec3 target, Vec3 end, float speed) {
  while (!Vec3::approxEqual(target, end)) {
    target = moveTowards(target, end, speed * engine().time().deltaTime);
    if (Camera* cam = Camera::main(engine())) cam->orthographicSize = target.x;
    co_await endOfFrame();
  }
  if (!waitForOther) co_await until([this] { return waitForOther; });
  waitForOther = false;
  GameConfig::zoomPanEnable = true;
}

}  // namespace hb
