// The menu drawn on the software renderer, frame by frame: its drifting background is drawn at
// decoration's pace while somebody is there, and once nobody has touched it for a while the menu
// draws nothing at all.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "SoftwareScreen.h"

namespace hb::test {
namespace {

using namespace hb::platform;

using MenuFrames = SoftwareScreen<MenuFixture>;

TEST_F(MenuFrames, TheDriftIsDrawnAtDecorationsPaceAndAnIdleMenuDrawsNothing) {
  enterMenu();
  EXPECT_NEAR(drawnOver(1.0f), 30, 1) << "the drifting background, thirty frames a second";
  backend.seconds(static_cast<float>(DecorationClock::kWatchedRestAfter));
  EXPECT_EQ(drawnOver(3.0f), 0) << "nobody there: nothing drawn";
  EXPECT_EQ(engine.secondsUntilDue(), std::numeric_limits<double>::infinity()) << "and nothing to wake up for";

  // The mouse moved over it: somebody is there, and the drift goes on at once.
  backend.mouseMove({270, 480});
  EXPECT_NEAR(drawnOver(1.0f), 30, 1);
}

}  // namespace
}  // namespace hb::test
