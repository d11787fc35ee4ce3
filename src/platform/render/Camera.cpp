/*
 * Maps between bottom-left screen pixels and world points through camera space, where the view
 * spans plus or minus viewHalfHeight() vertically and that times aspect() horizontally. Both
 * directions use the same two extents, so one undoes the other for a view and surface of nonzero
 * size. Nothing is cached: a resized surface or moved transform counts from the next call.
 */
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb::platform {

Camera* Camera::main(Engine& engine) {
  GameObject* go = engine.findWithTag("MainCamera");
  return go ? go->getComponent<Camera>() : nullptr;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : engine().screen().width; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : engine().screen().height; }
float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::viewHalfHeight() const {
  const float a = aspect();
  // Grows the height so that the width stays at orthographicSize * minViewAspect: with size 5,
  // minimum 0.75 and aspect 0.5, the half height is 7.5 and the half width 3.75, which is 5 *
  // 0.75.
  return (minViewAspect > 0 && a > 0 && a < minViewAspect) ? orthographicSize * (minViewAspect / a) : orthographicSize;
}

Vec3 Camera::forward() const { return transform().rotation().rotate({0, 0, 1}); }
Vec3 Camera::up() const { return transform().rotation().rotate({0, 1, 0}); }
Vec3 Camera::right() const { return transform().rotation().rotate({1, 0, 0}); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Quat r = transform().rotation();
  const Vec3 local = r.inverse().rotate(world - transform().position());
  const float halfH = viewHalfHeight(), halfW = halfH * aspect();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // A view of zero height would divide by zero below, so every point lands at the centre, its
  // depth kept.
  if (halfH == 0) return {w / 2, h / 2, local.z};
  return {(local.x / halfW + 1) * 0.5f * w, (local.y / halfH + 1) * 0.5f * h, local.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const float halfH = viewHalfHeight(), halfW = halfH * aspect();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Pixels become -1..1 and then world units: x = 600 of 800 gives 0.5 * halfW. An empty surface
  // gives the view's axis.
  const float lx = w > 0 ? (screen.x / w * 2 - 1) * halfW : 0;
  const float ly = h > 0 ? (screen.y / h * 2 - 1) * halfH : 0;
  return transform().position() + transform().rotation().rotate({lx, ly, screen.z});
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  return {screenToWorldPoint({screen.x, screen.y, nearClipPlane}), forward()};
}

void Camera::dumpState(nlohmann::json& out) const {
  const Vec3 p = transform().position();
  out["orthographicSize"] = orthographicSize;
  out["position"] = {p.x, p.y, p.z};
  out["depth"] = depth;
}

}  // namespace hb::platform
