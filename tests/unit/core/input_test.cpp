// Touch phases and the carrying over of events that would hide a press.
#include <gmock/gmock.h>

#include "platform/input/Input.h"

using namespace hb::platform;

// Feeds raw touch, mouse and key events to Input and checks the state each beginFrame makes of
// them. Events gather between frames, and a release that arrives with its press is held back a
// frame so that the press can be seen. A lifted finger stays in the list for one frame as Ended
// before it goes.
TEST(InputFrames, TouchPhasesAcrossFramesAndSameFramePressRelease) {
  Input in;
  in.touchDown(1, {10, 10});
  in.touchUp(1, {10, 10});  // same frame: the release waits for the next frame
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  in.beginFrame();
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  // The first beginFrame reports Began; the second, with no event in between, turns it into
  // Stationary.
  in.touchDown(2, {0, 0});
  in.beginFrame();
  in.beginFrame();
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  in.touchMove(2, {3, 4});
  in.beginFrame();
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(3, 4));
}

TEST(InputFrames, MouseButtonsAndBackKey) {
  Input in;
  in.mouseDown(0, {5, 5});
  in.mouseUp(0, {5, 5});
  in.keyDown(Key::Back);
  in.beginFrame();
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_TRUE(in.getKeyDown(Key::Back));
  EXPECT_TRUE(in.mousePresent());
  in.beginFrame();
  EXPECT_FALSE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getMouseButtonUp(0));
  // No keyUp was sent, yet the answer is false: getKeyDown holds only for the frame of the press.
  EXPECT_FALSE(in.getKeyDown(Key::Back));
}

TEST(InputFrames, OneFingerLiftsWhileAnotherMoves) {
  Input in;
  in.touchDown(0, {0, 0});
  in.touchDown(1, {50, 0});
  in.beginFrame();
  in.touchUp(0, {0, 0});
  in.touchMove(1, {60, 0});
  in.touchMove(0, {5, 5});  // a stray move after the lift
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.getTouch(0).position, Vec2(0, 0));
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(1).deltaPosition, Vec2(10, 0));
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1) << "the lifted finger is gone";
  // Finger 1 has moved from index 1 to index 0, so a touch must be followed by its fingerId and
  // not by its index.
  EXPECT_EQ(in.getTouch(0).fingerId, 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
}
