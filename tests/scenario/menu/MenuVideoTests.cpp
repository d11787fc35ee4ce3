// The menu and rewarded videos: a picture opened by a video stays open on the next menu entry
// and in the next run, and a video owns the screen while it plays (the back key closes only
// the video, the music waits under it).
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "ads/AdsMediation.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class MenuVideoTest : public MenuFixture {
 protected:
  bool locked(const std::string& tileName) {
    GameObject* t = tile("Normal", tileName);
    EXPECT_NE(t, nullptr) << tileName;
    return t && t->child(0)->child(1)->activeSelf();
  }
  bool videoOnScreen() { return ads && ads->runtime.currentVideo() != nullptr; }
  // The unlock offer of picture 7, and its video started.
  void watchUnlockVideoOfPictureSeven() {
    longPress(*tile("Normal", "6"));
    backend.seconds(1.1f);
    ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady());
    tapObject(object("Canvas/unlockPanel/WatchVideoButton"));
    backend.frames(1);
    ASSERT_TRUE(videoOnScreen());
  }
};

TEST_F(MenuVideoTest, APictureOpenedByAVideoStaysOpenOnReturnAndInTheNextRun) {
  provideAds(true);
  enterMenu();
  watchUnlockVideoOfPictureSeven();
  ASSERT_TRUE(runUntilScene("Painter"));

  // Back to the menu in the same run: picture 7 is open, picture 8 still locked.
  engine.scenes().loadScene("Main");
  backend.frames(4);
  EXPECT_FALSE(locked("6"));
  EXPECT_TRUE(locked("7"));
  EXPECT_TRUE(locked("5")) << "only the picture the video paid for";

  // A new run with the same stored progress.
  for (auto* root : engine.rootObjects()) engine.destroy(*root);
  backend.frames(1);
  GameConfig::restoreInitialState();
  MainUiHandler::restoreInitialState();
  engine.scenes().loadScene("Main");
  backend.frames(4);
  passLoadingAndTutorial();
  EXPECT_FALSE(locked("6"));
  EXPECT_TRUE(locked("7"));

  // An open picture taps straight into the painting screen.
  tapObject(*tile("Normal", "6"));
  ASSERT_TRUE(runUntilScene("Painter"));
  EXPECT_EQ(GameConfig::regionNumber, 7);
}

TEST_F(MenuVideoTest, BackDuringAVideoClosesOnlyTheVideoAndTheMusicWaitsUnderIt) {
  // A long video that the player closes early.
  provideOnly("netG", {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 15.0f, .end = VideoEnd::Player});
  MainUiHandler& m = enterMenu();
  takeAudio();
  watchUnlockVideoOfPictureSeven();
  backend.frames(1);
  const auto underVideo = takeAudio();
  EXPECT_NE(std::find(underVideo.begin(), underVideo.end(), "musicPause:"), underVideo.end());

  backend.backKey();
  backend.frames(2);
  EXPECT_FALSE(videoOnScreen());
  EXPECT_FALSE(engine.quitRequested()) << "the back key went past the video";
  // The unlock panel is still open behind where the video was, and the video earned nothing.
  EXPECT_TRUE(m.overlay->activeSelf());
  backend.frames(2);
  EXPECT_EQ(m.toastsShown().back(), "Watch  Complete  Video");
  EXPECT_FALSE(prefs.hasKey("Mixer7isUnlocked"));
  EXPECT_EQ(activeScene(), "Main");
  const auto after = takeAudio();
  EXPECT_NE(std::find(after.begin(), after.end(), "musicResume:"), after.end());

  // The next back press belongs to the menu again: it closes the panel, then quits.
  backend.seconds(1.1f);
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(m.overlay->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  backend.seconds(1.1f);
  backend.backKey();
  backend.frames(1);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuVideoTest, MusicSwitchedOffDuringAVideoStaysOff) {
  provideOnly("netG", {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 2.0f, .end = VideoEnd::Complete});
  enterMenu();
  watchUnlockVideoOfPictureSeven();
  backend.frames(1);
  GameConfig::setRegionProgress(GameConfig::kMusicKey, 1);
  takeAudio();
  backend.seconds(2.5f);
  const auto after = takeAudio();
  EXPECT_EQ(std::find(after.begin(), after.end(), "musicResume:"), after.end());
}

}  // namespace
}  // namespace hb::test
