// Tells whether a frame's passes would draw anything other than the frame drawn last: the same
// passes over the same textures at the same content versions, into a canvas of the same size,
// give the same pixels, so such a frame need not be drawn at all. Whatever moves, recolours,
// re-uploads, appears or goes changes the passes, so nothing in the game has to report it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/DrawList.h"

namespace hb::platform {

class FrameChanges {
 public:
  // True when `passes` on a canvas of this size differ from the remembered frame (or none is).
  bool differ(const std::vector<RenderPass>& passes, int canvasWidth, int canvasHeight) const;
  // Keeps what `passes` draw as the frame on screen. Textures are held weakly: a frame on
  // screen keeps no image alive, and a new image never passes for a freed one at its address.
  void remember(const std::vector<RenderPass>& passes, int canvasWidth, int canvasHeight);
  // The screen's content is no longer known (lost, uncovered): the next frame draws.
  void forget() { known_ = false; }

 private:
  struct TextureMark {
    std::weak_ptr<const Texture> texture;
    std::uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
  };
  struct CommandMark {
    TextureMark texture;
    std::optional<ClipRect> clip;
    std::vector<DrawVertex> triangles;  // the corners of the visible ones, three each, in draw order
  };
  struct PassMark {
    TextureMark target;
    std::optional<Color> clearColor;
    int width = 0, height = 0;
    std::vector<CommandMark> commands;
  };
  static TextureMark markOf(const std::shared_ptr<const Texture>& texture);
  static bool same(const TextureMark& mark, const std::shared_ptr<const Texture>& texture);
  static bool same(const CommandMark& mark, const DrawCommand& command, int passWidth, int passHeight);
  static bool same(const PassMark& mark, const RenderPass& pass);

  bool known_ = false;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  std::vector<PassMark> passes_;
};

}  // namespace hb::platform
