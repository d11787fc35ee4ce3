// What a frame draws straight into the screen's pixels (SurfacePixels), gathered between the
// commands SDL draws and then drawn a band of rows at a time: every layer of a band is blended
// while its rows are still in the processor's cache, instead of each full-screen layer passing
// over the whole screen in memory (at 1080 x 1920 a screen is 8 MiB, several times the cache).
// What a later opaque piece covers is not drawn at all.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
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
  void draw(const SurfacePixels& screen);

 private:
  enum class Kind { Fill, Image, Gradient };
  struct Op {
    Kind kind;
    SDL_Rect dst, visible;  // visible: inside dst already (cut to the screen as it is drawn)
    SDL_Color color{};
    const std::uint32_t* pixels = nullptr;
    bool opaque = false;  // an image's or a gradient's every pixel
    SdlGradientFill::ScreenQuad quad{};
    std::uint32_t packed = 0;  // a fill's colour in the screen's format, once it is known
    bool hides() const;  // every pixel it draws replaces what was there
  };
  // Pieces of a band at least this large (in pixels) hide what is under them, and are looked
  // for under pieces at least kLargeHidden large; smaller ones are not worth the search.
  static constexpr long kLargeHider = 32 * 32, kLargeHidden = 64 * 64;
  void add(Op op);
  static void drawWhole(const Op& op, const SDL_Rect& part, const SurfacePixels& screen);
  void drawUncovered(const Op& op, const SDL_Rect& part, const SurfacePixels& screen);  // of above_
  std::vector<Op> ops_;
  std::vector<std::pair<std::size_t, SDL_Rect>> hiders_;  // of the band being drawn, with their op's place
  std::vector<SDL_Rect> above_;                           // the hiders over the op being drawn
  std::vector<std::pair<int, int>> covered_, spans_;      // columns covered on one row, and left
  std::vector<std::uint32_t> row_;                        // a gradient's row on its way in
};

}  // namespace hb::platform
