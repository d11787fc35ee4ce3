// The painting screen's clock and its result: the pulsing controls, and a player who taps fast
// (a second Done while the result is on its way, Done while the time-out's bonus offer slides
// in), buys bonus time while a panel is open, or buys it more than once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PainterFixture.h"
#include "ads/AdsMediation.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

TEST_F(PainterFixture, TheBonusAndDoneControlsPulseAfterATwoSecondRest) {
  openPainter(1);
  // Each bounces up to 1.2 over a second and back over the next, without end.
  struct Sample {
    float at;  // seconds after the screen started
    float scale;
  };
  const std::vector<Sample> samples = {{0.5f, 1.0f}, {1.5f, 1.0f}, {3.05f, 1.2f}, {4.05f, 1.0f}, {5.05f, 1.2f}};
  float now = 2 * HeadlessBackend::kStep;  // openPainter ran two frames
  for (const Sample& s : samples) {
    backend.seconds(s.at - now);
    now = s.at;
    for (const char* name : {"TimeBonus", "DoneeButton"}) {
      EXPECT_NEAR(object(name).transform().localScale.x, s.scale, 0.01f) << name << " at " << s.at;
      EXPECT_NEAR(object(name).transform().localScale.y, s.scale, 0.01f) << name << " at " << s.at;
    }
  }
}

TEST_F(PainterFixture, ASecondDoneWhileTheResultArrivesRatesThePictureOnce) {
  openPainter(2);
  RegionsManager& m = manager();
  paintLikeTheReference();
  audio.clearJournal();
  tap("DoneeButton");
  ASSERT_EQ(m.stars(), 3);
  // The result panel is still below the screen: the Done control can be hit again.
  tap("DoneeButton");
  EXPECT_EQ(effectCount("success"), 1);
  // One chain of stars after the panel's arrival: three star sounds, not six.
  backend.seconds(3.5f);
  EXPECT_EQ(effectCount("star"), 3);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 3);
}

TEST_F(PainterFixture, DoneWhileTheBonusOfferSlidesInLeavesTheOfferAlone) {
  openPainter(1);
  RegionsManager& m = manager();
  paintUnlikeTheReference();
  ASSERT_TRUE(runUntil([&] { return m.timeNow() == 0; }, 60));
  ASSERT_EQ(m.stars(), 1);
  EXPECT_FALSE(m.SelfDone);
  audio.clearJournal();
  // The offer has only begun to rise: the Done control is still in reach.
  tap("DoneeButton");
  backend.seconds(1.05f);
  const Vec3 centre = m.CenterOfScreen->position();
  // Only the offer stands at the centre; the result panel waits for the player's answer.
  EXPECT_LT((object("GetBonusTime").transform().position() - centre).length(), 0.01f);
  EXPECT_GT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 100.0f);
  EXPECT_FALSE(m.SelfDone);
  EXPECT_EQ(effectCount("failure"), 0);

  // The bonus still works, and Done works again once the clock runs.
  waitForVideo();
  tap("GetTimeBonusButton");
  ASSERT_TRUE(runUntil([&] { return m.isInvoking("TimeCount"); }, 3));
  backend.seconds(1.1f);
  tap("DoneeButton");
  EXPECT_TRUE(m.SelfDone);
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  backend.seconds(1.05f);
  EXPECT_LT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 0.01f);
}

TEST_F(PainterFixture, BonusTimeBoughtWhileTheColourPanelIsOpenPaintsOnlyOnceItCloses) {
  openPainter(1);
  RegionsManager& m = manager();
  paintUnlikeTheReference();
  tap("ColorButton2");
  tap("ColorButton2");
  ASSERT_TRUE(runUntil([&] { return m.timeNow() == 0; }, 60));
  ASSERT_TRUE(m.colorSelectionOpen());
  waitForVideo();
  backend.seconds(1.05f);
  tap("GetTimeBonusButton");
  ASSERT_TRUE(runUntil([&] { return m.isInvoking("TimeCount"); }, 3));
  backend.seconds(1.1f);
  // The panel still stands over the picture: a stroke over its card must not reach the paint.
  EXPECT_FALSE(paint().enableMouse);
  const Color32 before = paint().paintColor;
  const int painted = pixelsOf(before);
  backend.drag({60, 380}, {60, 640}, 0.25f);
  EXPECT_EQ(pixelsOf(before), painted);
  // Closing it gives painting and gestures back as always.
  tap("CloseColorSelection");
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_TRUE(GameConfig::zoomPanEnable);
}

TEST_F(PainterFixture, TheTimerFramePulsesFullyAfterEveryBonus) {
  openPainter(1);
  RegionsManager& m = manager();
  GameObject& frame = object("TimerFrame");
  for (int bonus = 0; bonus < 3; ++bonus) {
    SCOPED_TRACE(bonus);
    waitForVideo();
    m.ShowGetBonusTimePanel();
    m.GetTimeBonus();
    ASSERT_TRUE(runUntil([&] { return m.isInvoking("TimeCount"); }, 3));
    // A moment into the pulse, so that a later bonus finds the frame half grown.
    backend.seconds(2.2f + 0.3f * static_cast<float>(bonus));
  }
  // One pulse of 0.5 s each way: within a second the frame goes from its rest to 1.2 and back.
  float low = 10, high = 0;
  for (int i = 0; i < 60; ++i) {
    backend.frames(1);
    low = std::min(low, frame.transform().localScale.x);
    high = std::max(high, frame.transform().localScale.x);
  }
  EXPECT_LT(low, 1.02f);
  EXPECT_GT(high, 1.18f);
}

}  // namespace
}  // namespace hb::test
