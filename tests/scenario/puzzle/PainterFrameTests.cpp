// The painting screen drawn on the software renderer, frame by frame: a screen nobody touches
// is drawn only when something on it changes (the clock's label once a second), and a touch
// that paints is drawn at once.
#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "SoftwareScreen.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class PainterFrames : public SoftwareScreen<PainterFixture> {
 protected:
  // Runs frames until the clock's label shows another number; the frames it took.
  int framesUntilTheLabelChanges() {
    const std::string before = textOf("TimeText");
    int frames = 0;
    while (textOf("TimeText") == before && frames < 120) {
      backend.frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(PainterFrames, AnIdleScreenDrawsOnlyWhenItsClockLabelChangesAndATouchDrawsAgain) {
  openPainter(1);
  // The Done and bonus controls pulse to draw the eye until nobody has touched the screen for a
  // while; then they rest, and what is left is the screen itself.
  backend.seconds(static_cast<float>(DecorationClock::kWatchedRestAfter));
  framesUntilTheLabelChanges();

  // Nobody touches anything for the rest of the second: not one frame is drawn...
  const long afterTick = engine.framesDrawn();
  const std::string label = textOf("TimeText");
  backend.frames(50);
  EXPECT_EQ(textOf("TimeText"), label);
  EXPECT_EQ(engine.framesDrawn(), afterTick) << "frames drawn while the label stood still";
  // ...until the label counts down: that frame is drawn, and only that one.
  EXPECT_GT(framesUntilTheLabelChanges(), 0);
  EXPECT_TRUE(engine.lastFrameDrawn());
  EXPECT_EQ(engine.framesDrawn(), afterTick + 1);
  backend.frames(5);
  EXPECT_EQ(engine.framesDrawn(), afterTick + 1);

  // A finger on the picture paints, and the paint shows in the frames of the stroke.
  tap("ColorButton1");
  const long beforeStroke = engine.framesDrawn();
  strokeOnPicture();
  EXPECT_GT(pixelsOf(paint().paintColor), 1000);
  EXPECT_GE(engine.framesDrawn(), beforeStroke + 5);
  // Once the finger is gone, what it started has settled and the pulses it woke rest again,
  // the screen is still again.
  backend.seconds(static_cast<float>(DecorationClock::kWatchedRestAfter));
  framesUntilTheLabelChanges();
  const long settled = engine.framesDrawn();
  backend.frames(50);
  EXPECT_EQ(engine.framesDrawn(), settled);
}

TEST_F(PainterFrames, ThePulsesAreDrawnAtDecorationsPaceUntilTheyRest) {
  openPainter(1);
  backend.seconds(3.0f);  // past the pulses' two-second delay
  const long before = engine.framesDrawn();
  backend.frames(30);
  EXPECT_EQ(engine.framesDrawn(), before + 15) << "thirty frames a second, not sixty";
  // Nobody touches the screen: they rest, and only the clock's label is drawn, once a second.
  backend.seconds(static_cast<float>(DecorationClock::kWatchedRestAfter));
  const long rested = engine.framesDrawn();
  backend.seconds(3.0f);
  EXPECT_LE(engine.framesDrawn() - rested, 3);
  // A touch anywhere wakes them (here on the clock, which takes no taps).
  tap("TimeText");
  const long woken = engine.framesDrawn();
  backend.seconds(0.5f);
  EXPECT_GE(engine.framesDrawn() - woken, 12);
}

}  // namespace
}  // namespace hb::test
