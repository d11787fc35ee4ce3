// Time the player cannot use is not counted: the clock waits while a rewarded video covers the
// picture (asked for here, or before the screen opened behind it), the back key during a video
// closes only the video, and relaxed mode has no clock at all.
#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "ads/AdsMediation.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class PainterVideoTest : public PainterFixture {
 protected:
  bool videoOnScreen() const { return ads->runtime.currentVideo() != nullptr; }
  void makeVideosLast(float seconds, VideoEnd end = VideoEnd::Complete) {
    ads->runtime.configs()["netG"].videoSeconds = seconds;
    ads->runtime.configs()["netG"].end = end;
  }
  void startHintVideo() {
    waitForVideo();
    useUpHints();
    manager().onHintClick(0);
    tap("WatchVideoButton");
    backend.frames(1);
    ASSERT_TRUE(videoOnScreen());
  }
};

TEST_F(PainterVideoTest, AHintVideoCostsNoTimeOnTheClock) {
  openPainter(1);
  makeVideosLast(15);
  backend.seconds(2.5f);
  startHintVideo();
  const std::string before = textOf("TimeText");
  const int beforeNow = manager().timeNow();
  ASSERT_TRUE(runUntil([&] { return !videoOnScreen(); }, 17));
  backend.frames(1);
  EXPECT_EQ(manager().timeNow(), beforeNow);
  EXPECT_EQ(textOf("TimeText"), before) << "15 s of video cost play time";
  // A whole second after the video the clock goes on as before.
  backend.seconds(0.9f);
  EXPECT_EQ(manager().timeNow(), beforeNow);
  backend.seconds(0.2f);
  EXPECT_EQ(manager().timeNow(), beforeNow - 1);
}

TEST_F(PainterVideoTest, AScreenThatOpenedBehindAVideoStartsItsClockWhenTheVideoGoes) {
  // A video asked for elsewhere (the menu's unlock offer) is still playing when this screen
  // has loaded behind it.
  openPainter(1);
  makeVideosLast(4);
  waitForVideo();
  AdsMediation::instance->showRewardedVideo();
  backend.frames(1);
  ASSERT_TRUE(videoOnScreen());
  engine.scenes().loadScene("Painter");
  backend.frames(2);
  ASSERT_TRUE(videoOnScreen());
  ASSERT_TRUE(runUntil([&] { return !videoOnScreen(); }, 5));
  backend.frames(1);
  EXPECT_EQ(manager().timeNow(), 60) << "the clock ran behind the video";
  EXPECT_EQ(textOf("TimeText"), "60");
  backend.seconds(1.1f);
  EXPECT_EQ(manager().timeNow(), 59);
}

TEST_F(PainterVideoTest, BackDuringAVideoClosesOnlyTheVideo) {
  openPainter(1);
  makeVideosLast(15, VideoEnd::Player);
  startHintVideo();
  backend.backKey();
  backend.frames(2);
  EXPECT_FALSE(videoOnScreen());
  EXPECT_EQ(sceneName(), "Painter");
  EXPECT_EQ(mainLoads, 0);
  EXPECT_FALSE(shown("loadingPanel")) << "the back key reached the painting screen";
  backend.frames(2);
  EXPECT_EQ(manager().toastsShown().back(), "Video Skipped");
  // The next back press is the painting screen's again.
  backend.backKey();
  backend.frames(1);
  EXPECT_TRUE(shown("loadingPanel"));
}

TEST_F(PainterVideoTest, RelaxedModePaintsForTwoMinutesAndRatesOnDone) {
  GameConfig::setRegionProgress(GameConfig::kRelaxedModeKey, 1);
  openPainter(2);
  RegionsManager& m = manager();
  EXPECT_FALSE(shown("TimerFrame"));
  EXPECT_FALSE(shown("TimeBonus"));
  backend.seconds(120);
  EXPECT_EQ(m.timeNow(), 60);
  EXPECT_EQ(effectCount("failure") + effectCount("success"), 0) << "nothing timed out";
  EXPECT_TRUE(paint().enableMouse);
  const int before = MobilePaintAccess::colored(paint());
  strokeOnPicture();
  EXPECT_GT(MobilePaintAccess::colored(paint()), before) << "still painting after two minutes";

  paintLikeTheReference();
  tap("DoneeButton");
  EXPECT_EQ(m.stars(), 3);
  tap("DoneeButton");  // a second press rates nothing more
  backend.seconds(3.5f);
  EXPECT_EQ(effectCount("success"), 1);
  EXPECT_EQ(effectCount("star"), 3);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 3);
  EXPECT_EQ(GameConfig::getBestStars("Mixer", 2), 3);
}

}  // namespace
}  // namespace hb::test
