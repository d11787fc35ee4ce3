// SDL events becoming engine input: top-left window points to bottom-left canvas pixels (with
// a high-DPI canvas twice the window), fingers as touches, the back key, and the desktop
// gestures (wheel, right-drag) arriving as two touches.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlInput.h"

namespace hb::platform {
namespace {

// Feeds hand-built SDL events to the translator and checks the input state the engine would see.
// The helpers zero an event and fill in the fields a test needs. A test hands events over, calls
// tick when a wheel gesture has to advance, then calls beginFrame, and only then reads positions,
// phases and buttons. The last two tests run a complete backend with an engine instead, where step
// drives the frame.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = 0;
  return e;
}

// The state is the mask of buttons held during the motion. It matters for right-drags: a motion
// with 0 tells the translator that the button is already up.
SDL_Event mouseMotion(int x, int y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down, not in
// points as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event wheel(float notches, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The precise value and the whole-number one are both filled, as SDL does; a fraction of a notch
  // would give 0 in the second.
  e.wheel.preciseY = notches;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// No modifier is set here, so a test that needs Ctrl, Cmd or Shift has to write keysym.mod itself.
SDL_Event key(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  return e;
}

class Translation : public ::testing::Test {
 protected:
  // A 270 x 480 point window with a 540 x 960 pixel canvas, as on a 2x screen.
  Translation() { sdl.setSizes(270, 480, 540, 960); }
  // Must stay above the translator, which is built from a reference to it.
  Input input;
  SdlInputTranslator sdl{input};
};

// The expected point is (2x, 960 - 2y): (10, 20) becomes (20, 920), and the window's far corner
// (270, 480) becomes (540, 0).
TEST_F(Translation, TopLeftWindowPointsBecomeBottomLeftCanvasPixels) {
  struct Case {
    int x, y;
    Vec2 engine;
  } cases[] = {{0, 0, {0, 960}}, {10, 20, {20, 920}}, {270, 480, {540, 0}}, {135, 240, {270, 480}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(sdl.handle(mouseMotion(c.x, c.y, 0)));
    input.beginFrame();
    EXPECT_EQ(input.mousePosition(), c.engine) << c.x << "," << c.y;
  }
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  input.beginFrame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), (Vec2{20, 920}));
  EXPECT_EQ(input.touchCount(), 0) << "the mouse stays the mouse";
}

// Fractions scale by the canvas: (0.25, 0.25) gives x = 0.25 * 540 = 135 and y = 960 - 0.25 * 960
// = 720. The SDL ids 555 and 777 come out as the small ids 0 and 1.
TEST_F(Translation, FingersBecomeTouchesWithPhases) {
  sdl.handle(finger(SDL_FINGERDOWN, 555, 0.25f, 0.25f));
  sdl.handle(finger(SDL_FINGERDOWN, 777, 0.5f, 1.0f));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
  EXPECT_EQ(input.getTouch(0).position, (Vec2{135, 720}));
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.getTouch(1).fingerId, 1);
  EXPECT_EQ(input.getTouch(1).position, (Vec2{270, 0}));

  sdl.handle(finger(SDL_FINGERMOTION, 555, 0.5f, 0.25f));
  input.beginFrame();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.getTouch(0).deltaPosition, (Vec2{135, 0}));
  // A finger without an event in this frame is still reported, as Stationary.
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);

  sdl.handle(finger(SDL_FINGERUP, 555, 0.5f, 0.25f));
  input.beginFrame();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  // An ended touch is listed for one frame and is gone in the next.
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // A new finger takes the smallest free id, as phones number them.
  sdl.handle(finger(SDL_FINGERDOWN, 999, 0.1f, 0.1f));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  // List index and finger id differ from here on: the remaining finger has id 1 at index 0, and
  // the newcomer at index 1 takes the freed id 0.
  EXPECT_EQ(input.getTouch(1).fingerId, 0);
  // Motion of a finger we never saw go down is ignored.
  EXPECT_FALSE(sdl.handle(finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f)));
}

TEST_F(Translation, EscapeAndThePlatformBackButtonAreTheBackKey) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    EXPECT_TRUE(sdl.handle(key(SDL_KEYDOWN, sc)));
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(Key::Back));
    // Released before the next scancode is tried, so that the second key has to produce a key-down
    // of its own.
    sdl.handle(key(SDL_KEYUP, sc));
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown(Key::Back));
    EXPECT_FALSE(input.getKey(Key::Back));
  }
  // False tells the caller that the translator made nothing of the event.
  EXPECT_FALSE(sdl.handle(key(SDL_KEYDOWN, SDL_SCANCODE_A)));
}

TEST_F(Translation, CtrlZOrCmdZIsUndoAndAPlainZIsNothing) {
  for (Uint16 mod : {KMOD_LCTRL, KMOD_RCTRL, KMOD_LGUI}) {
    SDL_Event down = key(SDL_KEYDOWN, SDL_SCANCODE_Z);
    down.key.keysym.mod = mod;
    EXPECT_TRUE(sdl.handle(down));
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(Key::Undo));
    EXPECT_FALSE(input.getKeyDown(Key::Back));
    // This release has no modifier set. Undo must come up all the same, or it would stay held once
    // Ctrl is let go before Z.
    sdl.handle(key(SDL_KEYUP, SDL_SCANCODE_Z));  // the modifier may be up first
    input.beginFrame();
    EXPECT_FALSE(input.getKey(Key::Undo));
  }
  EXPECT_FALSE(sdl.handle(key(SDL_KEYDOWN, SDL_SCANCODE_Z)));
  // Shift turns the shortcut into another command, so it must not count as an undo.
  SDL_Event redo = key(SDL_KEYDOWN, SDL_SCANCODE_Z);
  redo.key.keysym.mod = KMOD_LCTRL | KMOD_LSHIFT;
  EXPECT_FALSE(sdl.handle(redo));
}

// Needs two touches in the list; callers check the count first.
float spread(const Input& in) { return Vec2::distance(in.getTouch(0).position, in.getTouch(1).position); }

TEST_F(Translation, WheelPinchesAboutTheCursorWithTwoTouches) {
  // Both directions run on the same translator, so the second pass also shows that a finished
  // pinch leaves nothing behind.
  for (float notches : {1.0f, -1.0f}) {
    sdl.handle(wheel(notches, 100, 200));
    // The wheel event only asks for a pinch; the ticks move the fingers frame by frame. The cursor
    // at (100, 200) lands at (200, 960 - 400) = (200, 560).
    sdl.tick();
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    const Vec2 centre = (input.getTouch(0).position + input.getTouch(1).position) * 0.5f;
    EXPECT_EQ(centre, (Vec2{200, 560})) << "centred on the cursor, in canvas pixels";
    const float start = spread(input);

    float last = start;
    int frames = 0;
    // The limit of 100 frames ends the test if the fingers never lift.
    while (input.touchCount() > 0 && frames++ < 100) {
      sdl.tick();
      input.beginFrame();
      // The frame in which the touches are gone has no spread to measure, so the last value from a
      // frame with two touches is kept.
      if (input.touchCount() != 2) continue;
      EXPECT_EQ((input.getTouch(0).position + input.getTouch(1).position) * 0.5f, centre);
      last = spread(input);
    }
    // The spread has to change by a clear factor either way: from 100 pixels, it must pass 110
    // going up or fall below about 91 going down.
    if (notches > 0) EXPECT_GT(last, start * 1.1f) << "wheel up spreads the fingers (zoom in)";
    else EXPECT_LT(last, start / 1.1f) << "wheel down pinches them together";
    EXPECT_EQ(input.touchCount(), 0) << "the fingers lift once the wheel rests";
    EXPECT_FALSE(sdl.pinchActive());
  }
}

TEST_F(Translation, RightDragPansWithTwoTouches) {
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  const Vec2 a0 = input.getTouch(0).position, b0 = input.getTouch(1).position;
  EXPECT_FALSE(input.getMouseButtonDown(0));

  // The cursor goes 30 points right and 10 up, which is (60, 20) on the canvas: doubled, with y
  // turned over. The right-button mask keeps the drag alive.
  sdl.handle(mouseMotion(130, 90, SDL_BUTTON_RMASK));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(input.getTouch(i).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(i).deltaPosition, (Vec2{60, 20})) << "both fingers move with the cursor";
  }
  EXPECT_EQ(input.getTouch(0).position, a0 + Vec2(60, 20));
  EXPECT_EQ(input.getTouch(1).position, b0 + Vec2(60, 20));

  sdl.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 90));
  input.beginFrame();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Translation, AWheelNotchElsewherePinchesAboutTheNewCursor) {
  // Two frames get the first pinch under way before the second notch arrives at another place.
  sdl.handle(wheel(1, 100, 200));
  sdl.tick();
  input.beginFrame();
  sdl.tick();
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  // The cursor moved across the picture before the next notch.
  sdl.handle(wheel(1, 50, 40));
  Vec2 centre{};
  // Only a frame with phase Began is recorded, since the old pinch may still be listed about its
  // own centre. If no new pinch starts, centre stays at zero and the check fails. The expected
  // point is (2 * 50, 960 - 2 * 40).
  for (int frame = 0; frame < 6; ++frame) {
    sdl.tick();
    input.beginFrame();
    if (input.touchCount() == 2 && input.getTouch(0).phase == TouchPhase::Began)
      centre = (input.getTouch(0).position + input.getTouch(1).position) * 0.5f;
  }
  EXPECT_EQ(centre, (Vec2{100, 880})) << "a new pinch lands about the cursor";
}

// What the engine holds down must come up when the releases can no longer reach the window:
// otherwise a pan follows the free cursor and a button stays pressed.
TEST_F(Translation, LostReleasesLiftFingersButtonsAndThePan) {
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;

  // Alt-tab in the middle of a right-drag, with a finger and the left button down too.
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
  sdl.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  // The second frame takes the presses past their first frame, so focus is lost in the middle of
  // held input.
  input.beginFrame();
  input.beginFrame();
  // Two touches come from the right-drag and one from the real finger.
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_TRUE(sdl.handle(focusLost));
  input.beginFrame();
  for (const Touch& t : input.touches())
    EXPECT_EQ(t.phase, t.fingerId == 0 ? TouchPhase::Canceled : TouchPhase::Ended) << t.fingerId;
  // The button reports an up and a cancel together: code waiting for the release gets it, and code
  // looking for a click can tell the difference.
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_TRUE(input.getMouseButtonCanceled(0)) << "an up nobody made is no click";
  EXPECT_FALSE(input.getMouseButton(0));
  EXPECT_FALSE(input.getMouseButton(1));
  EXPECT_FALSE(sdl.panActive());
  sdl.handle(mouseMotion(150, 150, 0));
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0) << "the cursor moves freely afterwards";
  EXPECT_FALSE(sdl.handle(finger(SDL_FINGERMOTION, 5, 0.6f, 0.6f))) << "the lifted finger is forgotten";

  // A right button released where the window could not see it: the next motion says so.
  sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  // No button-up event is sent here; the empty mask alone has to end the pan.
  sdl.handle(mouseMotion(140, 100, 0));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  // Following the cursor would have given 40 points * 2 = 80 pixels.
  EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2{}) << "the pan does not follow the free cursor";
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

// The whole backend with SDL's dummy video driver: a window without a display.
TEST(SdlBackendWindow, OpensAndFeedsTheEngine) {
  // SDL picks its video driver when video is initialised, so this has to be set before the backend
  // is created.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine;
  engine.log().setEcho(false);
  std::string error;
  auto backend = SdlBackend::create(engine, {.headless = false, .width = 300, .height = 400}, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_FALSE(backend->headless());
  EXPECT_EQ(engine.screen().width, backend->canvasWidth());
  EXPECT_EQ(engine.screen().height, backend->canvasHeight());
  // The canvas matches the window size here, so the click at (30, 40) is only turned over: 400 -
  // 40 = 360.
  EXPECT_EQ(backend->canvasWidth(), 300);
  EXPECT_EQ(backend->canvasHeight(), 400);
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
  // Handed over before the step, whose frame then makes the new position visible.
  backend->handleEvent(e);
  engine.setRenderer(backend.get());
  engine.step(1.0f / 60);
  EXPECT_EQ(engine.input().mousePosition(), (Vec2{30, 360}));
  EXPECT_FALSE(backend->renderer().captureScreenshot().empty());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  backend->handleEvent(quit);
  // The quit event only raises a request, which is visible without another step.
  EXPECT_TRUE(engine.quitRequested());
  // The backend is declared after the engine and so is destroyed first; the engine must not keep a
  // pointer to it.
  engine.setRenderer(nullptr);
}

// Runs without choosing a video driver, and the screenshot must have the requested size even
// though no window exists.
TEST(SdlBackendHeadless, NeedsNoDisplayAndSetsTheScreen) {
  Engine engine;
  engine.log().setEcho(false);
  std::string error;
  auto backend = SdlBackend::create(engine, {.headless = true, .width = 64, .height = 32}, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_TRUE(backend->headless());
  EXPECT_EQ(engine.screen().width, 64);
  EXPECT_EQ(engine.screen().height, 32);
  engine.setRenderer(backend.get());
  engine.step(1.0f / 60);
  Image shot = backend->renderer().captureScreenshot();
  EXPECT_EQ(shot.width, 64);
  EXPECT_EQ(shot.height, 32);
  // Detached for the same reason as in the window test: the backend goes away before the engine.
  engine.setRenderer(nullptr);
}

}  // namespace
}  // namespace hb::platform
