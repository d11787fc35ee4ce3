// What a frame draws, independent of SDL: textured, tinted triangles in screen pixels with the
// origin at the TOP left (the backend's convention; engine code converts from bottom-left when
// it emits). A command with no texture draws flat colour. Clip rectangles are top-left pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hb::platform {

struct DrawVertex {
  Vec2 position;  // pixels, top-left origin
  Vec2 uv;        // 0..1, v = 0 at the TOP of the texture image
  Color color;    // tint, multiplied with the texture
};

struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;  // top-left pixels
};

struct DrawCommand {
  std::shared_ptr<const Texture> texture;  // null: untextured
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::optional<ClipRect> clip;
};

class DrawList {
 public:
  // An axis-aligned or arbitrary quad given by its four corners (top-left, top-right,
  // bottom-right, bottom-left on screen) with the full texture or a UV sub-rectangle.
  void addQuad(std::shared_ptr<const Texture> tex, const Vec2 corners[4], Color tint, Vec2 uvMin = {0, 0},
               Vec2 uvMax = {1, 1});
  void addTriangles(std::shared_ptr<const Texture> tex, std::vector<DrawVertex> vertices, std::vector<int> indices);
  // Room for `count` vertices at the end of the command for `tex`, for the caller to fill before
  // anything else is added, with `indices` (counted from the first of them) appended: geometry
  // that needs no vector of its own.
  std::span<DrawVertex> addTriangles(const std::shared_ptr<const Texture>& tex, std::size_t count,
                                     std::span<const int> indices);
  void pushClip(ClipRect r);  // intersected with the current clip
  void popClip();
  // What the next draw is clipped to, if anything.
  const ClipRect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  void clear() {
    commands_.clear();
    clips_.clear();
  }

 private:
  DrawCommand& commandFor(const std::shared_ptr<const Texture>& tex);
  std::vector<DrawCommand> commands_;
  std::vector<ClipRect> clips_;
};

// One pass of a frame: a draw list rendered into the window (target null) or a render target.
struct RenderPass {
  std::shared_ptr<RenderTarget> target;
  std::optional<Color> clearColor;
  DrawList list;
  int width = 0, height = 0;  // the pass's pixel size (window or target)
};

// Anything that draws over the world cameras in screen space (the UI canvases implement it).
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual int overlaySortOrder() const { return 0; }
  virtual void drawOverlay(DrawList& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace hb::platform
