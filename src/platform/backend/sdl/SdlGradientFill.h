// Screen-aligned rectangles whose corners differ in colour (the menu's drifting background), for
// SDL's software renderer: its triangle filler spends some twenty nanoseconds a pixel on one,
// while filling the same pixels here and copying them takes one or two. The colours are those
// the two triangles would give, with the diagonal they share.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/SurfacePixels.h"

namespace hb::platform {

class SdlGradientFill {
 public:
  // Corner colours in the order top left, top right, bottom left, bottom right.
  using Corners = std::array<SDL_Color, 4>;
  struct Quad {
    SDL_Rect dst;
    Corners corners;
    bool mainDiagonal;  // the triangles share the edge from top left to bottom right
  };

  explicit SdlGradientFill(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlGradientFill();
  SdlGradientFill(const SdlGradientFill&) = delete;
  SdlGradientFill& operator=(const SdlGradientFill&) = delete;

  // Draws the part of `quad` inside `visible` on the renderer's current target, whose pixels
  // are in `targetFormat` (filled in the same format, the copy is a plain copy). A quad drawn the
  // frame before with the same colours is copied from what was filled then.
  void draw(const Quad& quad, const SDL_Rect& visible, Uint32 targetFormat, std::uint64_t frame);
  // A quad made ready to be drawn straight into the screen's pixels, where a moving gradient is
  // filled every frame anyway and filling a row costs about what reading it back from a copy
  // would: its corners premultiplied when they share one alpha (the colours are then as linear
  // as straight ones), else each row premultiplied once filled.
  struct ScreenQuad {
    Quad quad;
    bool premultiplied = false;
    bool opaque = false;
  };
  static ScreenQuad forScreen(const Quad& quad);
  // Columns [x0, x1) of screen row `y` of the quad (all inside it), premultiplied and in the
  // screen's format, into `out`.
  static void screenRow(const ScreenQuad& quad, const SurfacePixels& screen, int y, int x0, int x1, std::uint32_t* out);
  static bool opaque(const Quad& quad);
  // Lets go of what the frames since `frame` did not draw.
  void dropUnusedSince(std::uint64_t frame);
  // Every texture is gone (the renderer's device was reset).
  void forget();

  // The colour the triangles give at the centre of pixel (x, y) of the quad, for tests.
  static SDL_Color colorAt(const Quad& quad, int x, int y);

 private:
  struct Filled {
    SDL_Rect area{};  // the part of the quad filled, in target pixels
    Quad quad{};
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    std::array<int, 4> byteOf{0, 1, 2, 3};  // the byte of red, green, blue and alpha in a pixel
    std::uint64_t usedFrame = 0;
  };
  static bool sameQuad(const Quad& a, const Quad& b);
  // The texture of `area` in `format`, filled again unless it shows `quad` already; null when
  // none can be made.
  Filled* filledFor(const Quad& quad, const SDL_Rect& area, Uint32 format, std::uint64_t frame);

  SDL_Renderer* renderer_;
  std::vector<Filled> filled_;
};

}  // namespace hb::platform
