// Two-finger zoom and pan of the painting view, on the main camera. Each two-finger frame is
// classed by the fingers' directions: moving against each other is a pinch (zoom, by the
// camera's orthographic size), moving the same way is a drag (pan, by moving the picture
// object). The mode only changes on the second frame that contradicts it, so one stray frame of
// a wobbly pinch does not start a pan. The zoom range is fixed here because the paint surface
// starts the view at its widest setting before this component runs.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hb {

namespace platform {
class Camera;
class Transform;
}  // namespace platform

class CameraPan : public platform::Component {
 public:
  // World units moved per pixel of summed finger movement.
  static constexpr float PanSpeed = 1.0f;
  // Lowest and highest x and y of the panned object.
  static constexpr std::array<float, 2> BoundsX = {-490.0f, 490.0f};
  static constexpr std::array<float, 2> BoundsY = {-500.0f, 500.0f};
  // Smallest and largest orthographic size (half the view height in world units).
  static constexpr std::array<float, 2> ZoomBounds = {500.0f, 1300.0f};

  // What panning moves: the picture object (set by the scene).
  platform::Transform* Container = nullptr;

  // One frame of two-finger handling; update() calls it while gestures are allowed
  // (GameConfig.zoomPanEnable) and exactly two fingers are down.
  void zoomingAndPanning();
  // Moves Container against `directionVector` (screen pixels: previous minus new finger
  // positions, summed over both fingers), within BoundsX and BoundsY.
  void panning(platform::Vec2 directionVector);

  bool panMode() const { return isPanning; }
  int contradictingFrames() const { return percsionFactor; }

  void awake() override;
  void update() override;
  std::string_view typeName() const override { return "CameraPan"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  // Changes the size by a change of finger distance: spreading (positive offset) zooms in.
  void ZoomCamera(float offset, float moveSpeed);

  // View-size units per pixel of change in finger distance.
  static constexpr float ZoomSpeedTouch = 0.8f;

  platform::Camera* cam = nullptr;
  int percsionFactor = 0;
  bool isPanning = false;
  std::optional<std::array<platform::Vec2, 2>> perviousZoomPositions;
};

}  // namespace hb
