// The SDL renderer on the software renderer (no display): where pixels land, which way up
// images are, partial re-upload, clipping, render targets and capture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/storage/Png.h"
#include "EngineFixture.h"

namespace hb::platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

class SoftwareCanvas : public ::testing::Test {
 protected:
  static constexpr int kW = 10, kH = 10;
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface_);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(sdl_);
    renderer = std::make_unique<SdlRenderer>(sdl_, false);
  }
  void TearDown() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  // One window pass, cleared to black, then captured.
  Image draw(DrawList list, std::vector<RenderPass> before = {}) {
    RenderPass window;
    window.clearColor = Color::black();
    window.list = std::move(list);
    window.width = kW;
    window.height = kH;
    before.push_back(std::move(window));
    renderer->execute(before, kW, kH, ++frame_);
    renderer->present();
    return renderer->captureScreenshot();
  }
  static Color32 at(const Image& img, int x, int y) {  // top-left pixel coordinates
    const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  static void quad(DrawList& list, std::shared_ptr<const Texture> tex, float x0, float y0, float x1, float y1,
                   Color tint = Color::white()) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    list.addQuad(std::move(tex), corners, tint);
  }
  // A 2 x 2 texture: bottom row red, green; top row blue, white (texture rows are bottom first).
  static std::shared_ptr<Texture> fourColours() {
    auto t = std::make_shared<Texture>(2, 2);
    t->filterMode = FilterMode::Point;
    t->setPixel(0, 0, kRed.toColor());
    t->setPixel(1, 0, kGreen.toColor());
    t->setPixel(0, 1, kBlue.toColor());
    t->setPixel(1, 1, kWhite.toColor());
    t->apply();
    return t;
  }

  // The same canvas, drawn by a renderer that treats uploaded pixels as `uploaded` says.
  void useRenderer(SdlRenderer::UploadedPixels uploaded) {
    renderer = std::make_unique<SdlRenderer>(sdl_, false, uploaded);
  }

  std::unique_ptr<SdlRenderer> renderer;
  std::uint64_t frame_ = 0;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

TEST_F(SoftwareCanvas, TexturedQuadLandsOnItsPixelsTheRightWayUp) {
  DrawList list;
  quad(list, fourColours(), 2, 2, 6, 6);
  Image img = draw(std::move(list));
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // Outside the quad: the clear colour.
  EXPECT_EQ(at(img, 1, 1), kBlack);
  EXPECT_EQ(at(img, 6, 6), kBlack);
  EXPECT_EQ(at(img, 1, 3), kBlack);
  // The texture's top row (blue, white) shows at the top of the screen.
  EXPECT_EQ(at(img, 2, 2), kBlue);
  EXPECT_EQ(at(img, 5, 2), kWhite);
  EXPECT_EQ(at(img, 2, 5), kRed);
  EXPECT_EQ(at(img, 5, 5), kGreen);
  EXPECT_EQ(at(img, 3, 3), kBlue);
  EXPECT_EQ(at(img, 4, 4), kGreen);
}

TEST_F(SoftwareCanvas, TintAndUntexturedTriangles) {
  DrawList list;
  quad(list, nullptr, 0, 0, 10, 5, Color{0, 1, 0, 1});
  auto white = std::make_shared<Texture>(1, 1);
  white->setPixel(0, 0, Color::white());
  white->apply();
  quad(list, white, 0, 5, 10, 10, Color{1, 0, 0, 1});
  Image img = draw(std::move(list));
  EXPECT_EQ(at(img, 4, 2), kGreen);
  EXPECT_EQ(at(img, 4, 7), kRed);
}

TEST_F(SoftwareCanvas, ChangedRowsAreReuploadedOnlyOnceApplied) {
  auto tex = std::make_shared<Texture>(4, 4);
  tex->filterMode = FilterMode::Point;
  std::vector<std::uint8_t> red(4 * 4 * 4);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  tex->loadRawTextureData(red);
  tex->apply();
  auto frameWith = [&] {
    DrawList list;
    quad(list, tex, 0, 0, 8, 8);  // 2 screen pixels a texel
    return draw(std::move(list));
  };
  Image first = frameWith();
  EXPECT_EQ(at(first, 0, 7), kRed);
  EXPECT_EQ(renderer->rowsUploadedLastFrame(), 4);

  // Paint the bottom texture row green through the row upload path.
  std::vector<std::uint8_t> next = red;
  for (int x = 0; x < 4; ++x) {
    next[static_cast<std::size_t>(x) * 4] = 0;
    next[static_cast<std::size_t>(x) * 4 + 1] = 255;
  }
  tex->loadRawRows(next, 0, 1);
  Image notApplied = frameWith();
  EXPECT_EQ(at(notApplied, 0, 7), kRed) << "changes show only after apply()";
  EXPECT_EQ(renderer->rowsUploadedLastFrame(), 0);

  tex->apply();
  Image applied = frameWith();
  EXPECT_EQ(renderer->rowsUploadedLastFrame(), 1);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(at(applied, x, 7), kGreen) << x;  // bottom screen rows show the bottom texture row
    EXPECT_EQ(at(applied, x, 6), kGreen) << x;
    EXPECT_EQ(at(applied, x, 5), kRed) << x;
    EXPECT_EQ(at(applied, x, 0), kRed) << x;
  }
  Image again = frameWith();
  EXPECT_EQ(renderer->rowsUploadedLastFrame(), 0) << "an unchanged texture is not sent again";
  EXPECT_EQ(at(again, 0, 7), kGreen);
}

TEST_F(SoftwareCanvas, ClipRectLimitsDrawing) {
  DrawList list;
  list.pushClip({2, 3, 4, 2});
  quad(list, nullptr, 0, 0, 10, 10, Color::white());
  list.popClip();
  quad(list, nullptr, 0, 9, 1, 10, Color{0, 0, 1, 1});  // after the pop: unclipped
  Image img = draw(std::move(list));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      Color32 expected = inside ? kWhite : (x == 0 && y == 9 ? kBlue : kBlack);
      EXPECT_EQ(at(img, x, y), expected) << x << "," << y;
    }
}

TEST_F(SoftwareCanvas, RenderTargetShowsGpuContentAndReadsBack) {
  auto target = std::make_shared<RenderTarget>(4, 4);
  target->filterMode = FilterMode::Point;
  RenderPass camera;
  camera.target = target;
  camera.clearColor = Color{1, 0, 0, 1};
  camera.width = camera.height = 4;
  quad(camera.list, nullptr, 0, 0, 4, 2, Color{0, 1, 0, 1});  // the top half of the target
  std::vector<RenderPass> before;
  before.push_back(std::move(camera));

  DrawList window;
  quad(window, target, 0, 0, 8, 8);
  Image img = draw(std::move(window), std::move(before));
  EXPECT_EQ(at(img, 1, 1), kGreen);
  EXPECT_EQ(at(img, 6, 3), kGreen);
  EXPECT_EQ(at(img, 1, 4), kRed);
  EXPECT_EQ(at(img, 6, 7), kRed);
  EXPECT_EQ(target->renderedFrame, frame_);

  ASSERT_TRUE(renderer->readBack(*target));
  // CPU pixels are bottom row first: y = 3 is the top.
  EXPECT_EQ(Color32::fromColor(target->getPixel(0, 3)), kGreen);
  EXPECT_EQ(Color32::fromColor(target->getPixel(3, 2)), kGreen);
  EXPECT_EQ(Color32::fromColor(target->getPixel(0, 0)), kRed);
  EXPECT_EQ(Color32::fromColor(target->getPixel(3, 1)), kRed);

  RenderTarget neverDrawn(2, 2);
  EXPECT_FALSE(renderer->readBack(neverDrawn));
}

TEST_F(SoftwareCanvas, CaptureWritesThePngOfTheFrame) {
  DrawList list;
  quad(list, fourColours(), 0, 0, 10, 10);
  Image img = draw(std::move(list));
  test::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "shot.png";
  ASSERT_TRUE(Png::writeFile(file, img));
  auto back = Png::readFile(file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, kW);
  EXPECT_EQ(back->height, kH);
  EXPECT_EQ(back->rgba, img.rgba);
  EXPECT_EQ(at(*back, 0, 0), kBlue);
  EXPECT_EQ(at(*back, 9, 9), kGreen);
}

TEST_F(SoftwareCanvas, FreedTexturesReleaseTheirGpuCopies) {
  {
    DrawList list;
    quad(list, fourColours(), 0, 0, 4, 4);
    draw(std::move(list));
  }
  // The draw list died with the texture in it; the next frame collects its GPU copy.
  draw(DrawList{});
  EXPECT_EQ(renderer->textureCount(), 0u);
}

// A texture that can make its pixels again (a decoded asset) lets them go once a renderer with a
// copy of its own has it; they come back from the source for a reader and after the GPU copies
// were lost, and a texture written since it was loaded keeps them.
TEST_F(SoftwareCanvas, UploadedPixelsGoOnlyWhereTheyCanBeMadeAgainAndComeBackWhenNeeded) {
  useRenderer(SdlRenderer::UploadedPixels::Release);
  const auto model = fourColours();
  const std::vector<std::uint8_t> original(model->data().begin(), model->data().end());
  int reloads = 0;
  auto sourced = [&] {
    auto t = std::make_shared<Texture>(2, 2, original);
    t->filterMode = FilterMode::Point;
    t->setPixelSource([&] {
      ++reloads;
      return original;
    });
    return t;
  };
  auto frameWith = [&](const std::shared_ptr<Texture>& tex) {
    DrawList list;
    quad(list, tex, 2, 2, 6, 6);
    return draw(std::move(list));
  };
  auto expectFourColours = [&](const Image& img, const char* when) {
    EXPECT_EQ(at(img, 2, 2), kBlue) << when;
    EXPECT_EQ(at(img, 5, 2), kWhite) << when;
    EXPECT_EQ(at(img, 2, 5), kRed) << when;
    EXPECT_EQ(at(img, 5, 5), kGreen) << when;
  };

  auto tex = sourced();
  expectFourColours(frameWith(tex), "first upload");
  EXPECT_TRUE(tex->pixelsReleased());
  EXPECT_FALSE(tex->hasPixelMemory());
  EXPECT_EQ(reloads, 0);

  // A reader gets the pixels decoded again.
  EXPECT_EQ(Color32::fromColor(tex->getPixel(1, 1)), kWhite);
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(tex->hasPixelMemory());

  // The device was lost: every GPU copy is gone, and a released texture is sent again whole.
  auto lost = sourced();
  frameWith(lost);
  ASSERT_TRUE(lost->pixelsReleased());
  renderer->forgetTextures();
  expectFourColours(frameWith(lost), "after the device reset");
  EXPECT_EQ(reloads, 2);
  EXPECT_TRUE(lost->pixelsReleased()) << "released again once the new copy is up";

  // Written after loading, or with no source at all: the pixels are the only copy, and stay.
  auto written = sourced();
  written->setPixel(0, 0, kBlack.toColor());
  written->apply();
  auto plain = fourColours();
  for (const auto& kept : {written, plain}) {
    frameWith(kept);
    EXPECT_TRUE(kept->hasPixelMemory());
    EXPECT_FALSE(kept->pixelsReleased());
  }

  // The software renderer resamples sprites from the CPU pixels: by default it keeps them.
  useRenderer(SdlRenderer::UploadedPixels::Auto);
  auto onSoftware = sourced();
  expectFourColours(frameWith(onSoftware), "software renderer");
  EXPECT_TRUE(onSoftware->hasPixelMemory());
}

// Sprites drawn at another size or tinted frame after frame are blitted from copies the renderer
// keeps; the screen must show the same as a direct draw, and follow every change of the image
// (the painting changes a few rows a frame).
TEST_F(SoftwareCanvas, ResizedAndTintedSpritesFollowChangesOfTheirImage) {
  auto tex = std::make_shared<Texture>(8, 8);  // bilinear, 2 texels a screen pixel below
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->setPixel(x, y, kRed.toColor());
  tex->apply();
  auto frameWith = [&] {
    DrawList list;
    quad(list, tex, 0, 0, 4, 4);
    quad(list, tex, 5, 0, 9, 4, Color{0.5f, 1, 1, 1});
    return draw(std::move(list));
  };
  for (int frame = 0; frame < 3; ++frame) {
    const Image img = frameWith();
    EXPECT_EQ(at(img, 1, 1), kRed) << frame;
    EXPECT_EQ(at(img, 6, 2), (Color32{128, 0, 0, 255})) << frame;
    EXPECT_EQ(at(img, 4, 1), kBlack) << frame;
  }
  // The bottom quarter of the image turns green: the bottom screen row of each sprite follows.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) tex->setPixel(x, y, kGreen.toColor());
  tex->apply();
  for (int frame = 0; frame < 2; ++frame) {
    const Image img = frameWith();
    EXPECT_EQ(at(img, 1, 3), kGreen) << frame;
    EXPECT_EQ(at(img, 1, 2), kRed) << frame;
    EXPECT_EQ(at(img, 6, 3), (Color32{0, 255, 0, 255})) << frame;
    EXPECT_EQ(at(img, 6, 0), (Color32{128, 0, 0, 255})) << frame;
  }
}

// A large textured quad is cut into pieces for the software filler, and the UI puts corners
// off whole pixels (half-scale layouts, centred text). The pieces must still meet: no row or
// column of background may show through a panel or a line of text.
// A screen-aligned quad with a colour at each corner (the menu's drifting background) is filled
// by the renderer itself: it must look like the two triangles SDL's own filler would draw, with
// either diagonal, opaque or see-through over what is below.
TEST(SdlRendererSoftware, CornerColouredQuadsLookLikeTheirTwoTriangles) {
  constexpr int kW = 40, kH = 30;
  const Color tl{1, 0, 0, 1}, tr{0, 1, 0, 1}, bl{0, 0, 1, 1}, br{1, 1, 1, 1};
  struct Case {
    const char* what;
    std::vector<int> indices;  // over the corners top left, top right, bottom right, bottom left
    float alpha;
    bool textured;
  };
  const std::vector<Case> cases = {
      {"main diagonal", {0, 1, 2, 0, 2, 3}, 1, false},
      {"other diagonal", {0, 1, 3, 1, 2, 3}, 1, false},
      {"over the white sprite", {0, 1, 2, 0, 2, 3}, 1, true},
      {"see-through over red", {1, 2, 3, 3, 0, 1}, 0.3f, true},
  };
  auto white = std::make_shared<Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) white->setPixel(x, y, Color::white());
  white->apply();
  for (const Case& c : cases) {
    auto withAlpha = [&](Color k) { return Color{k.r, k.g, k.b, k.a * c.alpha}; };
    const std::vector<DrawVertex> corners = {{{4, 3}, {0, 0}, withAlpha(tl)},
                                             {{36, 3}, {1, 0}, withAlpha(tr)},
                                             {{36, 27}, {1, 1}, withAlpha(br)},
                                             {{4, 27}, {0, 1}, withAlpha(bl)}};
    // Ours, through the renderer, on a red screen.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Image ours;
    {
      SdlRenderer renderer(sdl, false);
      renderer.setScreenFormat(surface->format->format);
      RenderPass pass;
      pass.clearColor = Color{1, 0, 0, 1};
      pass.width = kW;
      pass.height = kH;
      pass.list.addTriangles(c.textured ? white : nullptr, corners, c.indices);
      renderer.execute({pass}, kW, kH, 1);
      ours = renderer.captureScreenshot();
    }
    // SDL's triangles, by hand, on the same red.
    SDL_SetRenderDrawColor(sdl, 255, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v;
    for (const DrawVertex& d : corners) {
      auto byte = [](float f) { return static_cast<Uint8>(std::lround(f * 255)); };
      v.push_back({{d.position.x, d.position.y}, {byte(d.color.r), byte(d.color.g), byte(d.color.b), byte(d.color.a)}, {0, 0}});
    }
    SDL_RenderGeometry(sdl, nullptr, v.data(), 4, c.indices.data(), 6);
    Image theirs;
    theirs.width = kW;
    theirs.height = kH;
    theirs.rgba.resize(theirs.byteCount());
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, theirs.rgba.data(), kW * 4), 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    ASSERT_EQ(ours.rgba.size(), theirs.rgba.size()) << c.what;
    int worst = 0, worstAt = 0;
    // SDL's filler and ours may round the two pixels on the diagonal differently: compare all but
    // those, and the edges where SDL's fill rule and ours may take a pixel row or not.
    for (int y = 4; y < 26; ++y)
      for (int x = 5; x < 35; ++x) {
        const float s = (static_cast<float>(x) + 0.5f - 4) / 32, t = (static_cast<float>(y) + 0.5f - 3) / 24;
        const bool main = c.indices[2] == 2 && c.indices[0] == 0;
        if (std::fabs(main ? s - t : s + t - 1) < 0.05f) continue;
        for (int k = 0; k < 4; ++k) {
          const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k);
          const int d = std::abs(ours.rgba[i] - theirs.rgba[i]);
          if (d > worst) {
            worst = d;
            worstAt = y * kW + x;
          }
        }
      }
    EXPECT_LE(worst, 3) << c.what << ": at " << worstAt % kW << "," << worstAt / kW;
    // And it is a gradient: the corners are far apart.
    EXPECT_GT(std::abs(ours.rgba[(4 * kW + 5) * 4] - ours.rgba[(4 * kW + 34) * 4]), 200 * c.alpha) << c.what;
  }
}

TEST(SdlRendererSoftware, CutPiecesOffWholePixelsLeaveNoSeams) {
  constexpr int kW = 400, kH = 240;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  {
    SdlRenderer renderer(r, false);
    auto white = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white->setPixel(x, y, Color::white());
    white->apply();
    DrawList list;
    // Spans of 396.5 x 231.5 are halved to corners at quarter pixels; the second quad meets
    // the first along y = 120.25.
    const Vec2 a[4] = {{2.25f, 2.75f}, {398.75f, 2.75f}, {398.75f, 120.25f}, {2.25f, 120.25f}};
    const Vec2 b[4] = {{2.25f, 120.25f}, {398.75f, 120.25f}, {398.75f, 234.25f}, {2.25f, 234.25f}};
    list.addQuad(white, a, Color::white());
    list.addQuad(white, b, Color::white());
    RenderPass pass;
    pass.clearColor = Color::black();
    pass.list = std::move(list);
    pass.width = kW;
    pass.height = kH;
    std::vector<RenderPass> passes;
    passes.push_back(std::move(pass));
    renderer.execute(passes, kW, kH, 1);
    const Image shot = renderer.captureScreenshot();
    ASSERT_EQ(shot.width, kW);
    int gaps = 0, firstX = -1, firstY = -1;
    for (int y = 4; y < 233; ++y)
      for (int x = 4; x < 397; ++x)
        if (shot.rgba[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4] != 255 && gaps++ == 0) {
          firstX = x;
          firstY = y;
        }
    EXPECT_EQ(gaps, 0) << "background shows through at (" << firstX << ", " << firstY << ")";
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

TEST(SdlRendererCapture, NothingBeforeTheFirstFrame) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  {
    SdlRenderer renderer(r, false);
    EXPECT_TRUE(renderer.captureScreenshot().empty());
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace hb::platform
