// Each hint counter is refilled by its own reward: a completed video replaces the stored count
// of the kind the player chose with that kind's reward, and touches no other kind. And the hint
// offer, the tutorial and the colour selection, opened while a rating slides in, give no
// painting back when they close.
#include <gtest/gtest.h>

#include <algorithm>

#include "PainterFixture.h"
#include "ads/AdIds.h"
#include "ads/AdsMediation.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

TEST_F(PainterFixture, ACompletedVideoReplacesTheChosenKindsCountWithThatKindsReward) {
  openPainter(1);
  RegionsManager& m = manager();
  ASSERT_TRUE(AdIds::instance);
  // Rewards that tell the kinds apart.
  AdIds::instance->floodfillHintsReward = 4;
  AdIds::instance->blinkHintsReward = 5;
  AdIds::instance->numberHintsReward = 6;
  GameConfig::setUserHints(1, 2);

  struct Case {
    int kind;
    int reward;
    std::vector<int> countsAfter;  // kinds 0, 1, 2
  };
  const Case cases[] = {
      {0, 4, {4, 2, 9}},
      {2, 6, {4, 2, 6}},
      {1, 5, {4, 5, 6}},  // a count below the reward is replaced, not topped up
      {0, 4, {4, 5, 6}},  // and one equal to it stays as it is
      {7, 0, {4, 5, 6}},  // a kind the game does not know earns nothing and changes no count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    waitForVideo();
    m.onHintClick(c.kind);
    ASSERT_TRUE(shown("watchVideo"));
    tap("WatchVideoButton");
    ASSERT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u);
    ASSERT_TRUE(runUntil([] { return AdsMediation::rewardUserNow.subscriberCount() == 0; }, 3));
    backend.frames(1);
    EXPECT_EQ(m.toastsShown().back(), "Hints have been Rewarded");
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(GameConfig::getUserHints(kind), c.countsAfter[static_cast<std::size_t>(kind)]) << "kind " << kind;
      // The rewarded kind shows its new count, in black.
      const std::string name = "userHints" + std::to_string(kind);
      if (kind == c.kind) {
        EXPECT_EQ(textOf(name), std::to_string(c.reward));
        EXPECT_EQ(object(name).getComponent<Text>()->color, (Color{0, 0, 0, 1}));
      }
    }
    EXPECT_EQ(GameConfig::getUserHints(c.kind), c.reward);
  }
  // The texts show what is stored.
  for (int kind = 0; kind < 3; ++kind)
    EXPECT_EQ(textOf("userHints" + std::to_string(kind)), std::to_string(GameConfig::getUserHints(kind))) << kind;
}

TEST_F(PainterFixture, PanelsClosedAfterARatingLeaveThePictureAsRated) {
  enum class Panel { HintOffer, Tutorial, ColourSelection };
  struct Case {
    const char* name;
    bool timeOut;  // else the player pressed Done
    Panel panel;
  };
  for (const Case c : {Case{"time-out, hint offer", true, Panel::HintOffer},
                       Case{"time-out, tutorial", true, Panel::Tutorial},
                       Case{"time-out, colour selection", true, Panel::ColourSelection},
                       Case{"done, hint offer", false, Panel::HintOffer}, Case{"done, tutorial", false, Panel::Tutorial},
                       Case{"done, colour selection", false, Panel::ColourSelection}}) {
    SCOPED_TRACE(c.name);
    openPainter(3);
    RegionsManager& m = manager();
    if (c.timeOut) {
      paintUnlikeTheReference();
      backend.seconds(59.05f);
      ASSERT_EQ(m.timeNow(), 0);
      ASSERT_EQ(m.stars(), 1);
    } else {
      paintLikeTheReference();
      tap("DoneeButton");
      ASSERT_EQ(m.stars(), 3);
    }
    ASSERT_FALSE(paint().enableMouse);
    // Within the second the result or the bonus offer takes to arrive.
    switch (c.panel) {
      case Panel::Tutorial:
        tap("HelpButton");
        for (int page = 0; page < 3; ++page) m.onShowNextTutorialClick();
        ASSERT_FALSE(shown("tutorialPanel"));
        break;
      case Panel::HintOffer:
        tap("HintButton0");
        tap("NotNowButton");
        ASSERT_FALSE(shown("watchVideo"));
        break;
      case Panel::ColourSelection:
        m.ShowColorPallete();
        backend.frames(2);
        m.HideColorPallete();
        backend.frames(2);
        break;
    }
    EXPECT_FALSE(paint().enableMouse);
    EXPECT_TRUE(GameConfig::zoomPanEnable);
    const std::vector<std::uint8_t> before = MobilePaintAccess::pixels(paint());
    strokeOnPicture();
    EXPECT_TRUE(MobilePaintAccess::pixels(paint()) == before) << "a stroke painted a rated picture";
  }
}

TEST_F(PainterFixture, AVideoAskedForBeforeTheLastOnesResultKeepsOneHandler) {
  // A network that reports its reward a second after the show, by which time a short video is
  // over and the next one is loaded.
  AdsConfig config;
  for (auto& n : config.networks) n.fill = false;
  config["netD"] = {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 0.2f, .end = VideoEnd::Complete};
  ads = std::make_unique<AdNetworks>(engine, config);
  engine.services().provide<AdNetworks>(ads.get());
  openPainter(1);
  RegionsManager& m = manager();
  waitForVideo();
  m.onHintClick(0);
  tap("WatchVideoButton");
  backend.seconds(0.5f);
  ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady()) << "the next video is in";
  m.onHintClick(0);
  tap("WatchVideoButton");
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u);
  backend.seconds(0.7f);
  backend.frames(1);
  EXPECT_EQ(std::count(m.toastsShown().begin(), m.toastsShown().end(), "Hints have been Rewarded"), 1);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

TEST_F(PainterFixture, BonusTimeGrantedWhileTheHintOfferIsOpenPaintsOnceItCloses) {
  openPainter(1);
  RegionsManager& m = manager();
  paintUnlikeTheReference();
  waitForVideo();
  backend.seconds(59.05f - engine.time().time);
  ASSERT_EQ(m.timeNow(), 0);
  ASSERT_EQ(m.stars(), 1);
  tap("HintButton1");
  // The bonus offer's video, completed while the hint offer stands open.
  m.GetTimeBonus();
  ASSERT_TRUE(runUntil([&] { return m.timeNow() > 0; }, 3));
  EXPECT_FALSE(paint().enableMouse) << "the open offer still holds the input";
  backend.seconds(1.05f);  // the bonus offer slides away
  tap("NotNowButton");
  EXPECT_FALSE(shown("watchVideo"));
  EXPECT_TRUE(paint().enableMouse);
}

}  // namespace
}  // namespace hb::test
