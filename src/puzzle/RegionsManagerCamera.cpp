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
  startRoutine(MoveOverSpeed(&transform(), targetPosition, kResetMoveSpeed));
  const Camera* cam = Camera::main(engine());
  const float size = cam ? cam->orthographicSize : targetZoom;
  startRoutine(MoveOverSize({size, 0, 0}, {targetZoom, 0, 0}, kResetZoomSpeed));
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
