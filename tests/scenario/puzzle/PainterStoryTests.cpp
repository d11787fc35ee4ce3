// A player's stories on the painting screen, built by the real scene builder and driven by
// taps, strokes and drags on the headless engine: painting with a colour button, a picked and a
// mixed colour, finishing a picture and going on to the next, and running out of time.
#include <gtest/gtest.h>

#include <filesystem>

#include "PainterFixture.h"
#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "platform/storage/Png.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

Color imageColour(GameObject& go) { return go.getComponent<UiImage>()->color; }

TEST_F(PainterFixture, PaintingWithAButtonAPickedAndAMixedColourThenFinishingOpensTheNextPicture) {
  GameConfig::prefs().setInt(GameConfig::kCurrentPuzzleKey, 5);
  GameConfig::regionIcons.assign(GameConfig::TotalPuzzles, nullptr);
  openPainter(5);
  RegionsManager& m = manager();

  // The clock starts at once; the paint is white until a colour is chosen.
  EXPECT_EQ(textOf("TimeText"), "59");
  EXPECT_FLOAT_EQ(object("TimerSlider").getComponent<Slider>()->value(), 59);
  EXPECT_EQ(paint().paintColor, (Color32{255, 255, 255, 255}));

  // A colour button: the first tap selects it and makes its colour the paint.
  tap("ColorButton3");
  EXPECT_FLOAT_EQ(scaleOf("ColorButton3"), 1.0f);
  for (int i : {0, 1, 2, 4, 5, 6, 7}) EXPECT_FLOAT_EQ(scaleOf("ColorButton" + std::to_string(i)), 0.8f) << i;
  const Color32 buttonPaint = Color32::fromColor(imageColour(object("ColorButton3")));
  EXPECT_EQ(paint().paintColor, buttonPaint);
  EXPECT_FALSE(m.colorSelectionOpen());
  strokeOnPicture(150);
  EXPECT_GT(pixelsOf(buttonPaint), 1000);

  // A second tap opens the colour selection, which freezes painting and gestures. The picker
  // and its indicator show the colour it is about to change, and nothing is stored yet.
  tap("ColorButton3");
  EXPECT_EQ(paint().paintColor, buttonPaint);
  const Color buttonColour = imageColour(object("ColorButton3"));
  for (const Color shownColour : {m.picker->CurrentColor(), imageColour(object("ColorIndicator"))}) {
    // The picker keeps hue, saturation and value, which give the colour back within rounding.
    EXPECT_NEAR(shownColour.r, buttonColour.r, 1e-3f);
    EXPECT_NEAR(shownColour.g, buttonColour.g, 1e-3f);
    EXPECT_NEAR(shownColour.b, buttonColour.b, 1e-3f);
  }
  EXPECT_EQ(GameConfig::prefs().getString("NewColor_3", "nil"), "nil");
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_FALSE(GameConfig::zoomPanEnable);
  backend.seconds(1.6f);
  EXPECT_TRUE(m.colorSelectionOpen());
  EXPECT_TRUE(shown("overlay"));
  // The panel's three inner elements grow in once it has arrived.
  EXPECT_GT(scaleOf("customButton"), 0);
  backend.seconds(1.0f);
  for (const char* inner : {"customButton", "OriginalButton", "colorSelectionText"}) EXPECT_FLOAT_EQ(scaleOf(inner), 1) << inner;
  // Dragging in the picker: every reported colour becomes the paint and the button's colour,
  // and is stored under the button's slot.
  m.picker->setCurrentColor({0.25f, 0.5f, 0.75f, 1});
  EXPECT_EQ(paint().paintColor, (Color32{63, 127, 191, 255}));
  EXPECT_EQ(GameConfig::prefs().getString("NewColor_3", "nil"), "0.25,0.5,0.75");
  for (const char* shownIn : {"ColorButton3", "ColorIndicator"}) {
    const Color c = imageColour(object(shownIn));
    EXPECT_NEAR(c.r, 0.25f, 1e-5f) << shownIn;
    EXPECT_NEAR(c.g, 0.5f, 1e-5f) << shownIn;
    EXPECT_NEAR(c.b, 0.75f, 1e-5f) << shownIn;
    EXPECT_EQ(c.a, 1.0f) << shownIn;
  }
  // Closing gives painting back at once, while the panel still slides home: a stroke over the
  // sliding picker paints the picture and leaves the button's colour alone.
  tap("CloseColorSelection");
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_FALSE(shown("overlay"));
  backend.touchDown(0, centreOf("picker"));
  backend.frames(1);
  backend.touchMove(0, centreOf("picker") + Vec2{40, 60});
  backend.frames(1);
  backend.touchUp(0, centreOf("picker") + Vec2{40, 60});
  backend.frames(1);
  EXPECT_EQ(paint().paintColor, (Color32{63, 127, 191, 255}));
  EXPECT_EQ(GameConfig::prefs().getString("NewColor_3", "nil"), "0.25,0.5,0.75");
  EXPECT_GT(pixelsOf({63, 127, 191, 255}), 1000);
  strokeOnPicture(210);
  backend.seconds(1.6f);
  EXPECT_FALSE(m.colorSelectionOpen());
  for (const char* inner : {"customButton", "OriginalButton", "colorSelectionText"}) EXPECT_EQ(scaleOf(inner), 0) << inner;

  // Two droppers into the mixer: the mean of their colours becomes the paint.
  const Color first = imageColour(*object("Dropper0").child(0));
  const Color second = imageColour(*object("Dropper2").child(0));
  dropInMixer(0);
  backend.seconds(1.5f);
  EXPECT_EQ(paint().paintColor, Color32::fromColor({first.r, first.g, first.b, 1}));
  dropInMixer(2);
  backend.seconds(1.5f);
  const Color32 mixed = Color32::fromColor({(first.r + second.r) / 2, (first.g + second.g) / 2, (first.b + second.b) / 2, 1});
  EXPECT_EQ(paint().paintColor, mixed);
  strokeOnPicture(330);
  EXPECT_GT(pixelsOf(mixed), 1000);

  // Painting nearly everything shows the result button.
  EXPECT_FALSE(shown("ResultButton"));
  paintWholePicture();
  EXPECT_TRUE(shown("ResultButton"));

  // A painting like the reference, then the result button: three stars.
  paintLikeTheReference();
  audio.clearJournal();
  tap("ResultButton");
  EXPECT_EQ(m.stars(), 3);
  EXPECT_TRUE(m.SelfDone);
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 6);
  EXPECT_TRUE(shown("NextPuzzleButton"));
  EXPECT_EQ(object("PuzzleMessage").getComponent<UiImage>()->spriteName(), m.Messages[0]);
  EXPECT_EQ(effectCount("success"), 1);
  EXPECT_FALSE(m.isInvoking("TimeCount"));

  // The picture file, after the view reset has had its quarter second.
  const std::filesystem::path file = std::filesystem::path(data.path()) / "Mixer" / "TargetTexture" / "5.png";
  backend.seconds(0.3f);
  ASSERT_TRUE(std::filesystem::exists(file));
  auto saved = Png::readFile(file);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved.value().width, 256);
  EXPECT_EQ(saved.value().height, 256);
  EXPECT_GT(distinctColours(saved.value()), 4);
  // The menu's thumbnail is the same image.
  ASSERT_TRUE(GameConfig::regionIcons[4]);
  EXPECT_EQ(GameConfig::regionIcons[4]->toImage().rgba, saved.value().rgba);

  // The result panel arrives 1 s after the rating; its stars follow one per half second.
  const Vec3 centre = m.CenterOfScreen->position();
  backend.seconds(0.75f);  // 1.05 s after the rating
  EXPECT_LT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 0.01f);
  auto starScale = [&](int k) { return m.Stars[static_cast<std::size_t>(k)]->child(0)->transform().localScale.x; };
  backend.seconds(0.4f);  // 1.45 s
  EXPECT_EQ(starScale(0), 0);
  backend.seconds(0.15f);  // 1.6 s
  EXPECT_GT(starScale(0), 0);
  EXPECT_EQ(starScale(1), 0);
  backend.seconds(0.5f);  // 2.1 s
  EXPECT_GT(starScale(1), 0);
  EXPECT_EQ(starScale(2), 0);
  backend.seconds(1.0f);  // 3.1 s
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(starScale(k), 1) << k;
  EXPECT_EQ(effectCount("star"), 3);

  // The next picture: the loading bar fills over 1.5 s, then the screen opens picture 6.
  SoundManager* const sounds = SoundManager::instance;
  AdsMediation* const mediation = AdsMediation::instance;
  ASSERT_TRUE(sounds && mediation);
  tap("NextPuzzleButton");
  EXPECT_EQ(GameConfig::regionNumber, 6);
  EXPECT_TRUE(shown("loadingPanel"));
  EXPECT_EQ(textOf("LoadingText"), "Loading . . .");
  EXPECT_FALSE(shown("LoadingIndicator"));
  backend.seconds(0.75f);
  EXPECT_NEAR(object("loading").getComponent<UiImage>()->fillAmount, 0.5f, 0.05f);
  const int loadsBefore = painterLoads;
  backend.seconds(0.6f);  // 1.35 s: the bar is not full yet
  EXPECT_EQ(painterLoads, loadsBefore);
  ASSERT_TRUE(runUntil([&] { return painterLoads > loadsBefore; }, 1.0f));
  backend.frames(2);
  EXPECT_EQ(sceneName(), "Painter");
  EXPECT_EQ(manager().timeNow(), 59);
  EXPECT_FALSE(shown("ResultButton"));
  EXPECT_FALSE(shown("loadingPanel"));
  EXPECT_TRUE(paint().usable());
  // The kept objects came through the reload: one sound manager, one mediation.
  EXPECT_EQ(SoundManager::instance, sounds);
  EXPECT_EQ(AdsMediation::instance, mediation);
  // Picture 5 keeps its file; CurrentPuzzle stays 6.
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 6);
}

TEST_F(PainterFixture, ReplayingAnEarlierPictureNeverLowersHowFarThePlayerHasGot) {
  GameConfig::prefs().setInt(GameConfig::kCurrentPuzzleKey, 9);
  openPainter(2);
  paintLikeTheReference();
  tap("DoneeButton");
  EXPECT_GE(manager().stars(), 2);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 9);
  backend.seconds(0.3f);
  // The view reset before the save found the view at home and gave the gestures back.
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / "Mixer" / "TargetTexture" / "2.png"));
}

TEST_F(PainterFixture, TimeOutWithOneStarBuysFifteenSecondsForAVideoThenEndsWithOneStar) {
  openPainter(1);
  RegionsManager& m = manager();
  Slider& slider = *object("TimerSlider").getComponent<Slider>();
  paintUnlikeTheReference();
  backend.seconds(58.0f);
  EXPECT_EQ(textOf("TimeText"), "1");
  audio.clearJournal();
  backend.seconds(1.0f);

  // Out of time with nothing painted: one star, the failure jingle, the bonus offer at the
  // centre, the clock paused and painting off; nothing saved.
  EXPECT_EQ(textOf("TimeText"), "0");
  EXPECT_EQ(m.stars(), 1);
  EXPECT_FALSE(m.SelfDone);
  EXPECT_EQ(effectCount("failure"), 1);
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  EXPECT_FALSE(shown("NextPuzzleButton"));
  backend.seconds(1.05f);
  const Vec3 centre = m.CenterOfScreen->position();
  EXPECT_LT((object("GetBonusTime").transform().position() - centre).length(), 0.01f);
  EXPECT_GT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 100.0f);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.path()) / "Mixer" / "TargetTexture" / "1.png"));

  // A completed video: 15 s more on a full bar, painting on, and the clock ticks at once.
  waitForVideo();
  audio.clearJournal();
  tap("GetTimeBonusButton");
  ASSERT_TRUE(runUntil([&] { return m.timeNow() > 0; }, 3));
  EXPECT_EQ(m.timeNow(), 14);
  EXPECT_EQ(textOf("TimeText"), "14");
  EXPECT_FLOAT_EQ(slider.maxValue(), 15);
  EXPECT_FLOAT_EQ(slider.value(), 14);
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_EQ(effectCount("success"), 1);
  backend.frames(1);
  EXPECT_EQ(m.toastsShown().back(), "Congrats! +15 seconds added");
  EXPECT_TRUE(shown("toast"));
  backend.seconds(1.05f);
  EXPECT_GT((object("GetBonusTime").transform().position() - centre).length(), 100.0f);
  // The timer's frame pulses after its 2 s rest, to show the new time.
  EXPECT_FLOAT_EQ(scaleOf("TimerFrame"), 1);
  backend.seconds(1.3f);
  EXPECT_GT(scaleOf("TimerFrame"), 1.01f);
  // Painting works again.
  tap("ColorButton1");
  strokeOnPicture();
  EXPECT_GT(pixelsOf(paint().paintColor), 1000);

  // Out of time again; this time the player closes the offer: the one-star result is final.
  backend.seconds(12.7f);
  EXPECT_EQ(textOf("TimeText"), "0");
  backend.seconds(1.05f);
  tap("CloseBonusButton");
  backend.seconds(1.05f);
  EXPECT_LT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 0.01f);
  EXPECT_FALSE(shown("NextPuzzleButton"));
  backend.seconds(1.0f);
  EXPECT_FLOAT_EQ(m.Stars[0]->child(0)->transform().localScale.x, 1);
  EXPECT_EQ(m.Stars[1]->child(0)->transform().localScale.x, 0);
  backend.seconds(3.0f);
  EXPECT_EQ(textOf("TimeText"), "0");
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
}

TEST_F(PainterFixture, BonusOfferWithoutAVideoOrWithASkippedOneLeavesTheOneStar) {
  ads->runtime.configs()["netG"].end = VideoEnd::Skip;
  ads->runtime.configs()["netG"].skipAfterSeconds = 0.5f;
  openPainter(1);
  RegionsManager& m = manager();
  // Shown from the timer's attention element during play, before any video is ready: the
  // watch control only tells the player so, and the clock stays paused.
  ASSERT_FALSE(AdsMediation::instance->isRewardedVideoReady());
  m.ShowGetBonusTimePanel();
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  m.GetTimeBonus();
  backend.frames(1);
  EXPECT_EQ(m.toastsShown().back(), "Video  Not  Available");
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  backend.seconds(1.05f);
  EXPECT_LT((object("GetBonusTime").transform().position() - m.CenterOfScreen->position()).length(), 0.01f);
  // A skipped video: the reminder toast, the panel goes and the clock resumes with time left.
  waitForVideo();
  const int before = m.timeNow();
  tap("GetTimeBonusButton");
  ASSERT_TRUE(runUntil([&] { return m.isInvoking("TimeCount"); }, 3));
  backend.frames(1);
  EXPECT_EQ(m.toastsShown().back(), "Watch  Complete  Video To Get Reward");
  EXPECT_EQ(m.timeNow(), before - 1);
  EXPECT_EQ(object("TimerSlider").getComponent<Slider>()->maxValue(), 60);
  // Closing the panel a second time does not start a second clock.
  m.hideGetBonusTimePanel();
  backend.seconds(2.0f);
  EXPECT_EQ(m.timeNow(), before - 3);
}

TEST_F(PainterFixture, ABonusBoughtWithTimeLeftFillsTheBarOverTheNewTotal) {
  openPainter(1);
  RegionsManager& m = manager();
  Slider& slider = *object("TimerSlider").getComponent<Slider>();
  waitForVideo();
  const int left = m.timeNow();
  m.ShowGetBonusTimePanel();
  backend.seconds(1.05f);
  tap("GetTimeBonusButton");
  ASSERT_TRUE(runUntil([&] { return m.isInvoking("TimeCount"); }, 3));
  EXPECT_EQ(m.timeNow(), left + 15 - 1);
  EXPECT_FLOAT_EQ(slider.maxValue(), static_cast<float>(left + 15));
  EXPECT_FLOAT_EQ(slider.value(), static_cast<float>(left + 14));
  EXPECT_TRUE(paint().enableMouse);
}

TEST_F(PainterFixture, DoneWithOneStarShowsTheFinalResultWithoutTheNextPicture) {
  openPainter(3);
  RegionsManager& m = manager();
  paintUnlikeTheReference();
  audio.clearJournal();
  tap("DoneeButton");
  EXPECT_EQ(m.stars(), 1);
  EXPECT_TRUE(m.SelfDone);
  EXPECT_EQ(effectCount("failure"), 1);
  EXPECT_FALSE(shown("NextPuzzleButton"));
  EXPECT_EQ(object("PuzzleMessage").getComponent<UiImage>()->spriteName(), m.Messages[1]);
  backend.seconds(1.05f);
  const Vec3 centre = m.CenterOfScreen->position();
  EXPECT_LT((object("PuzzleCompletionPanel").transform().position() - centre).length(), 0.01f);
  EXPECT_GT((object("GetBonusTime").transform().position() - centre).length(), 100.0f);
  EXPECT_FALSE(m.isInvoking("TimeCount"));
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
}

}  // namespace
}  // namespace hb::test
