// Two-finger gestures on the painting view, played on the headless engine: pinches change the
// camera's size, two-finger drags move the picture object, and the gesture mode only switches
// on the second frame that contradicts it.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "camera/CameraPan.h"
#include "platform/render/Camera.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

using platform::Vec2;
using platform::Vec3;

class CameraFixture : public test::EngineFixture {
 protected:
  CameraFixture() {
    GameConfig::restoreInitialState();
    auto& camObject = engine.createObject("Main Camera");
    camObject.tag = "MainCamera";
    cam = &camObject.addComponent<platform::Camera>();
    cam->orthographicSize = CameraPan::ZoomBounds[1];
    pan = &camObject.addComponent<CameraPan>();
    picture = &engine.createObject("Picture");
    pan->Container = &picture->transform();
    backend.frames(1);
  }
  ~CameraFixture() override { GameConfig::restoreInitialState(); }

  // Positions in engine pixels (origin bottom left), one frame per call.
  void down(Vec2 a, Vec2 b) {
    engine.input().touchDown(0, a);
    engine.input().touchDown(1, b);
    at_[0] = a;
    at_[1] = b;
    backend.frames(1);
  }
  void move(Vec2 da, Vec2 db) {
    at_[0] = at_[0] + da;
    at_[1] = at_[1] + db;
    engine.input().touchMove(0, at_[0]);
    engine.input().touchMove(1, at_[1]);
    backend.frames(1);
  }
  // Both fingers apart along x by `spread` pixels of distance in one frame.
  void pinch(float spread) { move({-spread / 2, 0}, {spread / 2, 0}); }
  void drag(Vec2 d) { move(d, d); }
  // A fresh two-finger gesture at the middle of the screen, its touch-down frame done.
  void twoFingers() { down({170, 480}, {370, 480}); }
  Vec3 picturePos() const { return picture->transform().position(); }

  platform::Camera* cam = nullptr;
  CameraPan* pan = nullptr;
  platform::GameObject* picture = nullptr;
  Vec2 at_[2];
};

TEST_F(CameraFixture, PinchZoomsWithinTheBounds) {
  twoFingers();
  EXPECT_EQ(cam->orthographicSize, 1300) << "the touch-down frame only records the fingers";
  EXPECT_TRUE(engine.log().contains("zoomingAndPanning"));

  pinch(100);  // 100 px more between the fingers: 80 size units closer
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1220);
  pinch(10);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1212);
  for (int i = 0; i < 12; ++i) pinch(100);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 500) << "spreading further stops at the closest zoom";
  for (int i = 0; i < 15; ++i) pinch(-100);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1300) << "pinching in stops at the widest view";
  EXPECT_EQ(picturePos(), Vec3{}) << "a pinch never pans";
}

TEST_F(CameraFixture, DragSwitchesToPanOnTheSecondFrameThenFollowsTheFingers) {
  twoFingers();
  ASSERT_FALSE(pan->panMode());
  drag({10, 0});
  EXPECT_EQ(pan->contradictingFrames(), 1);
  EXPECT_FALSE(pan->panMode());
  drag({10, 0});
  EXPECT_TRUE(pan->panMode()) << "the second contradicting frame switches the mode";
  EXPECT_EQ(pan->contradictingFrames(), 0);
  EXPECT_EQ(picturePos(), Vec3{}) << "switching frames move nothing";
  EXPECT_EQ(cam->orthographicSize, 1300);

  drag({10, 0});  // both fingers 10 px right: the picture follows by their sum
  EXPECT_EQ(picturePos(), (Vec3{20, 0, 0}));
  drag({0, -15});  // down the screen (engine y falls)
  EXPECT_EQ(picturePos(), (Vec3{20, -30, 0}));
  for (int i = 0; i < 30; ++i) drag({10, 10});
  EXPECT_EQ(picturePos(), (Vec3{490, 500, 0})) << "panning stops at the bounds";
  for (int i = 0; i < 60; ++i) drag({-10, -10});
  EXPECT_EQ(picturePos(), (Vec3{-490, -500, 0}));
}

TEST_F(CameraFixture, OnlyContradictingFramesCountAndAgreeingOnesResetTheCount) {
  twoFingers();
  drag({10, 0});
  drag({10, 0});
  ASSERT_TRUE(pan->panMode());

  pinch(20);  // one contradicting frame: counted, nothing moves
  EXPECT_EQ(pan->contradictingFrames(), 1);
  move({0, 0}, {10, 0});  // one finger still: product 0, neither counts nor resets
  move({0, 10}, {10, 0});  // at right angles: also 0
  EXPECT_EQ(pan->contradictingFrames(), 1);
  drag({5, 0});  // agrees with panning: pans and resets the count
  EXPECT_EQ(pan->contradictingFrames(), 0);
  EXPECT_EQ(picturePos(), (Vec3{10, 0, 0}));
  pinch(20);
  EXPECT_TRUE(pan->panMode());
  pinch(20);
  EXPECT_FALSE(pan->panMode()) << "two contradicting frames in a row switch back to zoom";
  EXPECT_EQ(cam->orthographicSize, 1300) << "the switching frames did not zoom";
  float before = Vec2::distance(at_[0], at_[1]);
  pinch(20);
  const float zoomed = 1300 - (Vec2::distance(at_[0], at_[1]) - before) * 0.8f;
  EXPECT_FLOAT_EQ(cam->orthographicSize, zoomed);
  EXPECT_EQ(picturePos(), (Vec3{10, 0, 0}));

  // The same in zoom mode: a pinch frame between two drag frames clears the count.
  drag({5, 0});
  EXPECT_EQ(pan->contradictingFrames(), 1);
  before = Vec2::distance(at_[0], at_[1]);
  pinch(20);
  EXPECT_EQ(pan->contradictingFrames(), 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize, zoomed - (Vec2::distance(at_[0], at_[1]) - before) * 0.8f);
  drag({5, 0});
  EXPECT_FALSE(pan->panMode());
  EXPECT_EQ(picturePos(), (Vec3{10, 0, 0}));
}

TEST_F(CameraFixture, ModeCarriesOverToTheNextGesture) {
  twoFingers();
  drag({10, 0});
  drag({10, 0});
  engine.input().touchUp(0, at_[0]);
  engine.input().touchUp(1, at_[1]);
  backend.frames(2);
  twoFingers();
  drag({10, 0});
  EXPECT_TRUE(pan->panMode());
  EXPECT_EQ(picturePos(), (Vec3{20, 0, 0}));
}

TEST_F(CameraFixture, AFingerTouchingDownDecidesNothing) {
  engine.input().touchDown(0, {170, 480});
  backend.frames(1);
  // The first finger moves in the frame in which the second one lands.
  engine.input().touchMove(0, {100, 480});
  engine.input().touchDown(1, {400, 480});
  at_[0] = {100, 480};
  at_[1] = {400, 480};
  backend.frames(1);
  EXPECT_EQ(cam->orthographicSize, 1300);
  pinch(10);  // measured from the positions of the touch-down frame
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1292);
}

TEST_F(CameraFixture, ThreeFingersDoNothingAndKeepTheLastTwoFingerFrame) {
  twoFingers();  // fingers 200 px apart, recorded
  engine.input().touchDown(2, {270, 800});
  backend.frames(1);
  pinch(100);  // three fingers: nothing, nothing recorded
  EXPECT_EQ(cam->orthographicSize, 1300);
  engine.input().touchUp(2, {270, 800});
  backend.frames(1);
  EXPECT_EQ(cam->orthographicSize, 1300);
  engine.log().clear();
  pinch(10);  // 310 px apart now against the 200 recorded: 110 px of spread
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1300 - 110 * 0.8f);
  EXPECT_TRUE(engine.log().contains("zoomingAndPanning"));
}

TEST_F(CameraFixture, GesturesAreOffWhileTheGameSwitchesThemOff) {
  GameConfig::zoomPanEnable = false;  // a panel is open, or the view is being reset
  twoFingers();
  pinch(100);
  drag({10, 0});
  drag({10, 0});
  drag({10, 0});
  EXPECT_EQ(cam->orthographicSize, 1300);
  EXPECT_FALSE(pan->panMode());
  EXPECT_EQ(picturePos(), Vec3{});
  EXPECT_FALSE(engine.log().contains("zoomingAndPanning"));

  GameConfig::zoomPanEnable = true;
  pinch(100);
  EXPECT_EQ(cam->orthographicSize, 1300) << "the first handled frame has nothing to compare with";
  pinch(100);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1220);
}

}  // namespace
}  // namespace hb
