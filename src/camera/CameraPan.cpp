/*
 * Compares two touches with their positions from the previous handled frame and turns the
 * difference into zoom or pan. update() gates the work, zoomingAndPanning() picks the mode from
 * the sign of a dot product, and ZoomCamera() or panning() applies the clamped change. The mode,
 * the count of contradicting frames and the stored positions carry over between frames.
 */
#include "camera/CameraPan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "state/GameConfig.h"

namespace hb {

using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// A zero vector stays zero instead of becoming NaN, so a still finger gives a product of 0.
Vec2 normalized(Vec2 v) {
  float len = v.length();
  return len > 0 ? v / len : Vec2{};
}
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void CameraPan::awake() { cam = gameObject().getComponent<platform::Camera>(); }

void CameraPan::update() {
  if (GameConfig::zoomPanEnable && engine().input().touchCount() == 2) zoomingAndPanning();
}

void CameraPan::zoomingAndPanning() {
  engine().log().info("zoomingAndPanning");
  const platform::Input& input = engine().input();
  if (input.touchCount() < 2) return;  // called from outside update(): nothing to read
  const Touch& t0 = input.getTouch(0);
  const Touch& t1 = input.getTouch(1);
  const std::array<Vec2, 2> now = {t0.position, t1.position};

  // A finger that just touched down has no movement yet; its frame only records the positions.
  if (t0.phase != TouchPhase::Began && t1.phase != TouchPhase::Began && perviousZoomPositions) {
    const auto& before = *perviousZoomPositions;
    float newDistance = Vec2::distance(now[0], now[1]);
    float oldDistance = Vec2::distance(before[0], before[1]);
    float product = dot(normalized(t0.deltaPosition), normalized(t1.deltaPosition));
    if (product < 0) {
      if (!isPanning) {
        // An agreeing frame clears the count, so a mode change takes two contradicting frames with
        // no agreeing one between them.
        percsionFactor = 0;
        ZoomCamera(newDistance - oldDistance, ZoomSpeedTouch);
      } else if (++percsionFactor == 2) {
        // This frame only switches the mode; zooming starts with a later one.
        isPanning = false;
        percsionFactor = 0;
      }
    } else if (product > 0) {
      if (isPanning) {
        percsionFactor = 0;
        panning((before[0] + before[1]) - (now[0] + now[1]));
      } else if (++percsionFactor == 2) {
        isPanning = true;
        percsionFactor = 0;
      }
    }
    // A product of exactly 0 (a finger still, or moves at right angles) decides nothing and
    // leaves the count of contradicting frames as it is.
  }
  perviousZoomPositions = now;
}

void CameraPan::ZoomCamera(float offset, float moveSpeed) {
  if (offset == 0 || !cam) return;
  // Spreading from 200 to 210 pixels gives offset 10, so at speed 0.8 a size of 1000 becomes 992.
  cam->orthographicSize = std::clamp(cam->orthographicSize - offset * moveSpeed, ZoomBounds[0], ZoomBounds[1]);
}

void CameraPan::panning(Vec2 directionVector) {
  if (!Container) return;
  platform::Vec3 at = Container->position();
  // Two fingers each moving 10 pixels right give a direction x of -20, so the object moves 20
  // units right.
  float x = std::clamp(at.x - directionVector.x * PanSpeed, BoundsX[0], BoundsX[1]);
  float y = std::clamp(at.y - directionVector.y * PanSpeed, BoundsY[0], BoundsY[1]);
  Container->setPosition({x, y, 0});
}

void CameraPan::dumpState(nlohmann::json& out) const {
  out["isPanning"] = isPanning;
  out["percsionFactor"] = percsionFactor;
  out["orthographicSize"] = cam ? cam->orthographicSize : 0.0f;
  if (Container) {
    platform::Vec3 p = Container->position();
    out["containerPosition"] = {p.x, p.y, p.z};
  }
}

}  // namespace hb
