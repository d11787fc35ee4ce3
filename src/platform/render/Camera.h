// An orthographic camera: what part of the world the window (or a render target) shows, and the
// conversions between screen pixels (origin at the BOTTOM left) and world points. The camera
// looks along its local +z with local +y up, so with no rotation world x runs right and y up.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hb::platform {

class Engine;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

// Every layer; a layer mask has bit (1 << layer) set for each layer it includes.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5;
  // The narrowest view (width / height) the camera keeps whatever the window's shape: on a
  // narrower window (a tall phone) it shows more above and below rather than cutting the sides
  // off. 0: the view is always 2 * orthographicSize high.
  float minViewAspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Cameras render in increasing depth; later ones draw over earlier ones.
  float depth = 0;
  // Null: the window. Otherwise the camera draws into this target, before the window cameras.
  std::shared_ptr<RenderTarget> targetTexture;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = {0.19f, 0.30f, 0.47f, 1};
  std::uint32_t cullingMask = kAllLayers;

  // The camera of the active object tagged "MainCamera", or null.
  static Camera* main(Engine& engine);

  // The pixel size of what the camera draws into: its target, else the engine's screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Half the height of the view as drawn: orthographicSize, or more on a window narrower than
  // minViewAspect.
  float viewHalfHeight() const;

  // World point -> (x, y) in bottom-left pixels and z = distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  // (x, y) in bottom-left pixels, z = distance in front of the camera -> world point.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // The ray through a screen point, starting on the near clip plane.
  Ray screenPointToRay(Vec2 screen) const;

  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;

  std::string_view typeName() const override { return "Camera"; }
  void dumpState(nlohmann::json& out) const override;
};

}  // namespace hb::platform
