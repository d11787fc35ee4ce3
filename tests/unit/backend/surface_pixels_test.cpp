// Drawing straight into the screen's pixels: the blend of every alpha against the plain formula
// over rows of every length a vector step leaves a tail of, and the software renderer's frames
// drawn that way against the same frames drawn by SDL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SurfacePixels.h"

namespace hb::platform {
namespace {

struct Surface {
  explicit Surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
  ~Surface() { SDL_FreeSurface(s); }
  std::uint32_t& at(int x, int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
  SDL_Surface* s;
};

int channel(std::uint32_t p, int byte) { return static_cast<int>((p >> (8 * byte)) & 0xFF); }

// s + d (255 - a) / 255 rounded, channel by channel, for premultiplied s.
std::uint32_t over(std::uint32_t s, std::uint32_t d, int alphaByte) {
  const int keep = 255 - channel(s, alphaByte);
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const int kept = (channel(d, k) * keep + 127) / 255;
    out |= static_cast<std::uint32_t>(channel(s, k) + kept) << (8 * k);
  }
  return out;
}

TEST(SurfacePixels, BlendsEveryAlphaLikeThePlainFormulaWhateverTheRowLength) {
  for (int width : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33}) {
    Surface screen(width, 256);
    auto pixels = SurfacePixels::of(screen.s);
    ASSERT_TRUE(pixels);
    const int alphaByte = pixels->byteOrder()[3];
    std::vector<std::uint32_t> image(static_cast<std::size_t>(width) * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x) {
        // Row y has alpha y; the colours run over what that alpha allows, premultiplied.
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>((x * 37) % 256), static_cast<std::uint8_t>(255 - x),
                                      static_cast<std::uint8_t>((x * 91 + y) % 256), static_cast<std::uint8_t>(y)};
        pixels->pack(rgba, &image[static_cast<std::size_t>(y * width + x)], 1);
        screen.at(x, y) = 0xFF000000u | static_cast<std::uint32_t>((x * 2654435761u + static_cast<std::uint32_t>(y) * 40503u) & 0xFFFFFF);
      }
    std::vector<std::uint32_t> want(image.size());
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x)
        want[static_cast<std::size_t>(y * width + x)] = over(image[static_cast<std::size_t>(y * width + x)], screen.at(x, y), alphaByte);
    const SDL_Rect all{0, 0, width, 256};
    pixels->draw(image.data(), width, all, all, false);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(screen.at(x, y), want[static_cast<std::size_t>(y * width + x)]) << "width " << width << " at " << x << "," << y;
  }
}

TEST(SurfacePixels, PacksPremultipliedAndFillsInTheSurfacesOwnByteOrder) {
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888}) {
    Surface screen(6, 1, format);
    auto pixels = SurfacePixels::of(screen.s);
    ASSERT_TRUE(pixels) << SDL_GetPixelFormatName(format);
    const std::uint8_t half[4] = {200, 100, 0, 128};
    std::uint32_t packed = 0;
    EXPECT_FALSE(pixels->pack(half, &packed, 1));
    Uint8 r, g, b;
    SDL_GetRGB(packed, screen.s->format, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{100, 50, 0})) << SDL_GetPixelFormatName(format);
    // Opaque red filled over white, and half-transparent blue over it.
    const SDL_Rect row{0, 0, 6, 1};
    pixels->fill({255, 255, 255, 255}, row, row);
    pixels->fill({255, 0, 0, 255}, {0, 0, 3, 1}, row);
    pixels->fill({0, 0, 255, 128}, {2, 0, 4, 1}, {0, 0, 5, 1});  // the last pixel is outside what may be drawn
    auto rgb = [&](int x) {
      SDL_GetRGB(screen.at(x, 0), screen.s->format, &r, &g, &b);
      return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(rgb(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(2), (std::vector<int>{127, 0, 128}));
    EXPECT_EQ(rgb(4), (std::vector<int>{127, 127, 255}));
    EXPECT_EQ(rgb(5), (std::vector<int>{255, 255, 255}));
  }
}

// A frame with every kind of thing the renderer draws into the screen itself, opaque pieces over
// others, and a turned quad between them that SDL draws: the same frame drawn by SDL alone must
// look the same.
// Tall enough for several bands of rows, on a screen with alpha and on one without (a window's).
TEST(SurfacePixels, FramesDrawnIntoTheScreenLookLikeSdlsOwn) {
  constexpr int kW = 48, kH = 6000;
  auto image = std::make_shared<Texture>(16, 16);  // bilinear; see-through at its left
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      image->setPixel(x, y, Color{static_cast<float>(x) / 15, static_cast<float>(y) / 15, 0.5f, x < 4 ? 0.4f : 1.0f});
  image->apply();
  auto plain = std::make_shared<Texture>(8, 8);  // one colour: the middle of a panel
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) plain->setPixel(x, y, Color{0.2f, 0.6f, 1, 0.7f});
  plain->apply();
  auto frame = [&] {
    RenderPass pass;
    pass.clearColor = Color{0.9f, 0.8f, 0.7f, 1};
    pass.width = kW;
    pass.height = kH;
    DrawList& list = pass.list;
    auto quad = [&](std::shared_ptr<const Texture> tex, float x0, float y0, float x1, float y1, Color tint) {
      const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      list.addQuad(std::move(tex), corners, tint);
    };
    const Color see{0.1f, 0.3f, 0.9f, 0.3f};
    list.addTriangles(nullptr, {{{0, 0}, {0, 0}, see}, {{48, 0}, {0, 0}, Color{1, 0, 0, 0.3f}},
                                {{48, 6000}, {0, 0}, see}, {{0, 6000}, {0, 0}, Color{0, 1, 0, 0.3f}}},
                      {0, 1, 2, 0, 2, 3});
    quad(image, 2, 100, 46, 5900, Color::white());
    quad(plain, 10, 3000, 40, 5000, Color{1, 1, 1, 0.8f});
    quad(nullptr, 20, 1300, 30, 1600, Color{0, 0, 0, 1});  // covers what is under it, across two bands
    quad(nullptr, 0, 1500, 48, 1700, Color{1, 1, 0, 0.5f});  // and is seen through this
    const Vec2 turned[4] = {{24, 2000}, {44, 2600}, {24, 3200}, {4, 2600}};
    list.addQuad(nullptr, turned, Color{0, 0, 0, 0.6f});
    list.pushClip({0, 4000, 30, 1000});
    quad(image, 0, 3500, 48, 4500, Color{1, 0.5f, 0.5f, 1});
    list.popClip();
    quad(nullptr, 20, 5500, 30, 5990, Color{0, 0, 0, 1});
    return std::vector<RenderPass>{std::move(pass)};
  };
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    std::vector<std::uint8_t> shots[2];
    for (int direct = 0; direct < 2; ++direct) {
      Surface screen(kW, kH, format);
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen.s);
      ASSERT_TRUE(sdl);
      {
        SdlRenderer renderer(sdl, false);
        renderer.setScreenFormat(format);
        // Prepared copies are made from the second frame that draws a sprite: the third shows them.
        for (std::uint64_t f = 1; f <= 3; ++f) {
          if (direct) renderer.setScreenSurface(screen.s);
          renderer.execute(frame(), kW, kH, f);
        }
        const Image shot = renderer.captureScreenshot();
        shots[direct] = shot.rgba;
      }
      SDL_DestroyRenderer(sdl);
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < shots[0].size(); ++i)
      if (i % 4 != 3 && std::abs(shots[0][i] - shots[1][i]) > worst) {
        worst = std::abs(shots[0][i] - shots[1][i]);
        worstAt = i / 4;
      }
    EXPECT_LE(worst, 3) << SDL_GetPixelFormatName(format) << ": at " << worstAt % kW << "," << worstAt / kW;
  }
}

}  // namespace
}  // namespace hb::platform
