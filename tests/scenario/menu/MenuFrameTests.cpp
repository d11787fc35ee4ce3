// The menu drawn on the software renderer, frame by frame: its drifting background is drawn at
// decoration's pace while somebody is there, and once nobody has touched it for a while the menu
// draws nothing at all.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class MenuFrames : public MenuFixture {
 protected:
  void SetUp() override {
    std::string error;
    window = SdlBackend::create(engine, {.headless = true, .width = 540, .height = 960}, error);
    ASSERT_TRUE(window) << error;
    engine.setRenderer(window.get());
    engine.decoration().setWatchedPace();
  }
  void TearDown() override {
    engine.setRenderer(nullptr);
    MenuFixture::TearDown();
  }
  long drawnOver(float seconds) {
    const long before = engine.framesDrawn();
    backend.seconds(seconds);
    return engine.framesDrawn() - before;
  }
  std::unique_ptr<SdlBackend> window;
};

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
