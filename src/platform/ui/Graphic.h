// The drawable part of the UI: every visible widget is a Graphic that emits triangles for the
// canvas, in its object's local space. Sprites come from the assets as "UI/<name>" with their
// nine-slice borders from UI/slices.json.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

class Engine;

// What the canvas hands a graphic while it walks the tree.
struct UiDrawContext {
  DrawList& list;
  float screenHeight = 0;       // to flip bottom-left world pixels into the draw list's top-left ones
  Mat4 matrix;                  // the graphic's local space to world (screen) pixels
  Color tint = Color::white();  // inherited multiplier: canvas-group alpha, button feedback
  float canvasScale = 1;        // screen pixels per reference unit

  Vec2 toScreen(Vec2 local) const {
    Vec3 w = matrix.transformPoint({local.x, local.y, 0});
    return {w.x, screenHeight - w.y};
  }
  // Whether a rectangle of local space lies wholly outside the clip the list draws in (the
  // tiles of a scrolled grid beyond its mask): what a graphic draws inside it cannot show.
  bool clippedAway(Rect local) const;
  // A rectangle of local space with one colour; uv (0,0) is the texture's top-left corner.
  void quad(const std::shared_ptr<const Texture>& tex, Rect local, Color c, Vec2 uvMin = {0, 0},
            Vec2 uvMax = {1, 1}) const;
  // Local-space vertices (positions local, colours not yet tinted).
  void triangles(const std::shared_ptr<const Texture>& tex, std::span<const DrawVertex> verts,
                 std::span<const int> indices) const;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Whether presses can land on this graphic (and so on its object's handlers).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  virtual void populate(UiDrawContext& ctx) = 0;
  // Whether a screen point (bottom-left pixels) lands on this graphic.
  virtual bool hitTest(Vec2 screen) const;
};

// Nine-slice borders of a sprite in its pixels: left, bottom, right, top.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  constexpr bool operator==(const SliceBorder&) const = default;
};

// Loads "UI/<name>" through the engine's Resources service; null (and one log line per name)
// when the service or the file is missing, so a widget draws flat colour instead of failing.
// Textures are shared while in use: one texture per sprite however many images show it.
std::shared_ptr<Texture> loadUiSprite(Engine& engine, std::string_view name);
// The sprite's borders from UI/slices.json; empty for sprites without an entry.
SliceBorder uiSliceBorder(Engine& engine, std::string_view name);
// Any image asset by path without extension ("Mixer/Small/3"), shared the same way. With
// `maxSide`, scaled down (keeping its shape) so that neither side exceeds it: a picture made
// for the largest screen costs a small one no more than that screen shows of it.
std::shared_ptr<Texture> loadTextureAsset(Engine& engine, std::string_view path, int maxSide = 0);

}  // namespace hb::platform
