// The desktop window: where a remembered window opens again, and F11's full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/WindowPlacement.h"

namespace hb::platform {

// Checks how a remembered window rectangle is fitted to the displays, first through
// placeOnDisplays alone, then through an SdlBackend on SDL's dummy driver. The fixture's engine is
// shared by the backends a test opens, and their size is read back from engine.screen(). Key
// events are built by hand and passed straight to handleEvent. PrintTo makes failed rectangle
// comparisons readable; googletest finds it by argument-dependent lookup, so it has to stay in the
// namespace of WindowRect.
void PrintTo(const WindowRect& r, std::ostream* os) { *os << r.width << "x" << r.height << " at " << r.x << "," << r.y; }

namespace {

TEST(WindowPlacement, ARememberedWindowIsFittedToTheDisplaysThereAreNow) {
  const std::vector<WindowRect> one = {{0, 0, 1920, 1080}};
  const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
  // Worked numbers: the right edge gives x = 1920 - 540 = 1380, and centring gives (1920 - 540) /
  // 2 = 690 and (1080 - 960) / 2 = 60. The second display ends at y = -200 + 1024 = 824, so a
  // window 960 high starts there at -136. The window across both covers 120 columns of the first
  // and 420 of the second.
  struct Case {
    const char* what;
    WindowRect wanted;
    const std::vector<WindowRect>* displays;
    WindowRect expect;
  } cases[] = {
      {"inside: as it was", {100, 50, 540, 960}, &one, {100, 50, 540, 960}},
      {"hanging off the right edge: moved back", {1700, 50, 540, 960}, &one, {1380, 50, 540, 960}},
      {"above the top: moved down", {100, -300, 540, 960}, &one, {100, 0, 540, 960}},
      {"taller than the display: shrunk", {100, 50, 540, 2000}, &one, {100, 0, 540, 1080}},
      {"on a display now gone: centred on the first", {4000, 100, 540, 960}, &one, {690, 60, 540, 960}},
      {"mostly on the second display: stays there", {2000, 0, 540, 960}, &two, {2000, -136, 540, 960}},
      {"across both: the one it covers most", {1800, 100, 540, 700}, &two, {1920, 100, 540, 700}},
      {"too small to use: grown", {100, 50, 10, 10}, &one, {100, 50, 240, 240}},
  };
  for (const Case& c : cases) EXPECT_EQ(placeOnDisplays(c.wanted, *c.displays, 240), c.expect) << c.what;
  EXPECT_EQ(placeOnDisplays({5, 6, 700, 800}, {}, 240), (WindowRect{5, 6, 700, 800})) << "no displays known";
}

// SDL's dummy video driver: a window and a 1024 x 768 display without a screen.
class DummyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it must be set before create; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine.log().setEcho(false);
  }
  std::unique_ptr<SdlBackend> open(SdlBackendDesc desc) {
    std::string error;
    auto backend = SdlBackend::create(engine, desc, error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }
  static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  Engine engine;
};

TEST_F(DummyWindow, OpensWhereItWasLeftFittedToTheDisplay) {
  // The placement wins over width and height: x becomes 1024 - 500 = 524, and a window using all
  // 768 rows can only start at y = 0.
  auto backend = open({.width = 300, .height = 400, .placement = WindowRect{900, 10, 500, 2000}});
  ASSERT_TRUE(backend);
  // Fitted to the display: 768 high, moved left to stay on it.
  EXPECT_EQ(backend->windowPlacement(), (WindowRect{524, 0, 500, 768}));
  EXPECT_EQ(engine.screen().width, 500);
  EXPECT_EQ(engine.screen().height, 768);
}

TEST_F(DummyWindow, F11TogglesFullScreenWhereTheWindowIsTheProgramsOwn) {
  auto backend = open({.width = 300, .height = 400, .fullScreenKey = true});
  ASSERT_TRUE(backend);
  const auto windowed = backend->windowPlacement();
  backend->handleEvent(key(SDLK_F11));
  // SDL's desktop full-screen constant includes the plain full-screen bit, so this holds in either
  // mode, while the EXPECT_FALSE checks need both bits clear.
  EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(engine.screen().width, 1024) << "the screens lay out for the whole display";
  backend->handleEvent(key(SDLK_F11, true));
  EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) << "a held key toggles once";
  EXPECT_EQ(backend->windowPlacement(), windowed) << "the full screen is not where the window opens next time";
  backend->handleEvent(key(SDLK_F11));
  EXPECT_FALSE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(engine.screen().width, 300);

  auto page = open({.width = 300, .height = 400});  // a canvas the page places: F11 is the page's
  ASSERT_TRUE(page);
  page->handleEvent(key(SDLK_F11));
  EXPECT_FALSE(SDL_GetWindowFlags(page->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace
}  // namespace hb::platform
