// What a frame draws straight into the screen's pixels (SurfacePixels), gathered between the
// commands SDL draws and then drawn a band of rows at a time: every layer of a band is blended
// while its rows are still in the processor's cache, instead of each full-screen layer passing
// over the whole screen in memory (at 1080 x 1920 a screen is 8 MiB, several times the cache).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/SdlGradientFill.h"
#include "platform/backend/sdl/SurfacePixels.h"

namespace hb::platform {

class ScreenBatch {
 public:
  // Each draws the part of `dst` inside `visible`. An image's pixels (premultiplied, in the
  // screen's format, `dst.w` a row) must stay where they are until the batch is drawn.
  void fill(SDL_Color color, const SDL_Rect& dst, const SDL_Rect& visible);
  void image(const std::uint32_t* pixels, bool opaque, const SDL_Rect& dst, const SDL_Rect& visible);
  void gradient(const SdlGradientFill::Quad& quad, const SDL_Rect& visible);

  bool empty() const { return ops_.empty(); }
  // Draws everything gathered, in order, band by band, and forgets it.
  void draw(const SurfacePixels& screen, SdlGradientFill& gradients);

 private:
  enum class Kind { Fill, Image, Gradient };
  struct Op {
    Kind kind;
    SDL_Rect dst, visible;  // visible: inside the screen and dst already
    SDL_Color color{};
    const std::uint32_t* pixels = nullptr;
    bool opaque = false;
    SdlGradientFill::Quad quad{};
  };
  void add(Op op);
  std::vector<Op> ops_;
};

}  // namespace hb::platform
