// The screen-space canvas: scales the 1080 x 1920 portrait reference layout to the window, lays
// out its RectTransforms every frame and draws its tree over the world cameras. Its world space
// is screen pixels with the origin at the bottom left, so a UI object's transform().position()
// is its place on screen.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

class Graphic;
class Engine;

// A number that changes at the start of every engine frame (before input is read). UI work done
// "once a frame" keys on it rather than on the frame count, which already names the next frame
// between two steps: a query made between frames must not use up the next frame's turn.
long uiFrame(Engine& engine);

enum class CanvasScaleMode {
  // The whole reference layout stays on screen: scale by the smaller of the width and height
  // ratios, and the other axis gets extra room (which stretched anchors use).
  Expand,
  // Blend of the width and height ratios in log space by `matchWidthOrHeight` (0 width, 1 height).
  MatchWidthOrHeight,
};

class Canvas : public Component, public OverlayDrawer {
 public:
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws later (on top) and is hit first

  // Screen pixels per reference unit for the current screen.
  float scaleFactor() const;
  // The canvas rectangle in reference units (the screen divided by the scale factor).
  Vec2 size() const;

  // Lays out every RectTransform under the canvas (and runs the layout groups).
  void layoutNow();
  // Lays out unless that already happened this frame.
  void ensureLayout();

  // The top-most raycast-target graphic under a screen point (bottom-left pixels), in draw order,
  // skipping inactive objects, disabled graphics, blocked groups and points outside masks.
  Graphic* raycast(Vec2 screen);

  int overlaySortOrder() const override { return sortOrder; }
  void drawOverlay(DrawList& list, int screenWidth, int screenHeight) override;

  std::string_view typeName() const override { return "Canvas"; }
  void dumpState(nlohmann::json& out) const override;
  void awake() override;

 private:
  // The RectTransforms under the canvas in layout order (parents before children, siblings in
  // order), made again when the tree's shape or any object's components change: a layout pass
  // then visits the rectangles alone instead of every object, component list and child list.
  struct LayoutNode {
    RectTransform* rect;
    int parent;  // the node it is laid out in, kInCanvas or kNoParentRect
    bool hasGroups;
  };
  static constexpr int kInCanvas = -1;
  static constexpr int kNoParentRect = -2;
  void collectLayoutNodes(Transform& t, int parent);

  long layoutFrame_ = -1;
  std::vector<LayoutNode> layoutNodes_;
  std::vector<Rect> layoutRects_;  // each node's rectangle once it and its groups are laid out
  std::uint64_t nodesTreeVersion_ = 0, nodesComponentsVersion_ = 0;
};

// Fades and gates a subtree: alpha multiplies every graphic below; blocksRaycasts false lets
// presses fall through; interactable false disables the controls below.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  std::string_view typeName() const override { return "CanvasGroup"; }
  void dumpState(nlohmann::json& out) const override;
};

// Clips drawing and presses of the subtree to this object's rectangle (scroll viewports).
class RectMask2D : public Component {
 public:
  std::string_view typeName() const override { return "RectMask2D"; }
};

}  // namespace hb::platform
