// The painting screen's panels and tools, in the player's order of meeting them: what the screen
// shows at start, the back key, the tutorial, hints bought with a video, two-finger zoom and pan
// with the reset view, the finished-picture view, sharing and saving, and leaving the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GrownUpHold.h"
#include "PainterFixture.h"
#include "ads/AdsMediation.h"
#include "camera/CameraPan.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/storage/Png.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

TEST_F(PainterFixture, TheScreenStartsFromWhatIsStored) {
  GameConfig::prefs().setString("NewColor_0", "0.2,0.4,0.6");
  GameConfig::setUserHints(1, 4);
  openPainter(4);
  RegionsManager& m = manager();

  // Stored custom colours come back; every button starts unselected, so the first tap selects.
  const Color first = object("ColorButton0").getComponent<UiImage>()->color;
  EXPECT_NEAR(first.r, 0.2f, 1e-6f);
  EXPECT_NEAR(first.g, 0.4f, 1e-6f);
  EXPECT_NEAR(first.b, 0.6f, 1e-6f);
  EXPECT_EQ(first.a, 1.0f);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(scaleOf("ColorButton" + std::to_string(i)), 0.8f) << i;
  EXPECT_EQ(m.selectedButton(), nullptr);
  // The hint counters show the stored counts (a missing one reads 9).
  EXPECT_EQ(textOf("userHints0"), "9");
  EXPECT_EQ(textOf("userHints1"), "4");
  EXPECT_EQ(textOf("userHints2"), "9");

  EXPECT_EQ(paint().paintColor, (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_FALSE(GameConfig::brushEnabled);
  EXPECT_TRUE(analytics.has("color Mixer"));
  EXPECT_EQ(m.bannerSpace->sizeDelta, (Vec2{0, 70}));
  EXPECT_FALSE(m.adBase->activeSelf());
  EXPECT_EQ(m.camDefaultSize, mainCamera().orthographicSize);
  // The share image is the surface at full size; the finished-picture view a 1024 target.
  ASSERT_TRUE(m.combinedTexture);
  EXPECT_EQ(m.combinedTexture->width(), paint().tex->width());
  EXPECT_EQ(m.combinedTexture->height(), paint().tex->height());
  ASSERT_TRUE(m.viewRender);
  EXPECT_EQ(m.viewRender->width(), 1024);
  EXPECT_EQ(m.render->targetTexture, m.viewRender);
  // Neither holds pixels before it is first used (a share, the finished-picture view).
  EXPECT_FALSE(m.combinedTexture->hasPixelMemory());
  EXPECT_FALSE(m.viewRender->hasPixelMemory());

  // The brush toggle flips the flag and its icon, and back.
  tap("BrushButton");
  EXPECT_TRUE(GameConfig::brushEnabled);
  EXPECT_EQ(m.brush->spriteName(), m.brushes[1]);
  tap("BrushButton");
  EXPECT_FALSE(GameConfig::brushEnabled);
  EXPECT_EQ(m.brush->spriteName(), m.brushes[0]);
}

TEST_F(PainterFixture, AColourButtonBecomesThePaintClampedAndTruncated) {
  struct Case {
    Color button;
    Color32 paint;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.25f, 1, 1}, {127, 63, 255, 255}},
      {{0.999f, 0.0039f, 0.9961f, 1}, {254, 0, 254, 255}},
      {{1.5f, -0.2f, 0.1f, 0.5f}, {255, 0, 25, 127}},
  };
  openPainter(1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // A different button each time: a second tap on the same one would open the panel instead.
    const std::string name = "ColorButton" + std::to_string(i);
    object(name).getComponent<UiImage>()->color = cases[i].button;
    tap(name);
    EXPECT_EQ(paint().paintColor, cases[i].paint);
  }
}

TEST_F(PainterFixture, TheBackKeyLeavesUnlessAPanelHoldsIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"no panel", [] {}, true},
      {"tutorial", [this] { tap("HelpButton"); }, false},
      {"colour selection", [this] {
         tap("ColorButton2");
         tap("ColorButton2");
         backend.seconds(1.6f);
         ASSERT_TRUE(manager().colorSelectionOpen());
       }, false},
      {"watch video", [this] {
         useUpHints();
         tap("HintButton0");
       }, false},
      {"result panel", [this] {
         tap("DoneeButton");
         backend.seconds(1.1f);
       }, true},
      {"finished-picture view", [this] {
         manager().Done();
         backend.seconds(0.6f);
         ASSERT_TRUE(shown("completePanel"));
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openPainter(1);
    c.arrange();
    const int loads = mainLoads;
    audio.clearJournal();
    backend.backKey();
    backend.frames(1);
    EXPECT_EQ(shown("loadingPanel"), c.leaves);
    EXPECT_EQ(effectCount("click"), c.leaves ? 1 : 0);
    if (c.leaves) {
      EXPECT_EQ(textOf("LoadingText"), "Loading . . .");
      EXPECT_LT(object("loading").getComponent<UiImage>()->fillAmount, 0.05f);
      // A second press while the bar fills neither restarts it nor starts a second load.
      backend.seconds(0.7f);
      backend.backKey();
      backend.frames(1);
      EXPECT_GT(object("loading").getComponent<UiImage>()->fillAmount, 0.4f);
      backend.seconds(0.6f);
      EXPECT_EQ(mainLoads, loads);
      EXPECT_TRUE(runUntil([&] { return mainLoads > loads; }, 0.5f));
      backend.seconds(1.0f);
      EXPECT_EQ(mainLoads, loads + 1);
      continue;
    }
    backend.seconds(2.0f);
    EXPECT_EQ(mainLoads, loads);
  }
}

TEST_F(PainterFixture, BackKeyDeclinesTheVideoOfferAndPaintingResumes) {
  useUpHints();
  openPainter(1);
  tap("HintButton2");
  EXPECT_TRUE(shown("watchVideo"));
  EXPECT_FALSE(paint().enableMouse);
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(shown("watchVideo"));
  EXPECT_FALSE(shown("overlay"));
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_TRUE(GameConfig::zoomPanEnable);
}

TEST_F(PainterFixture, TheTutorialPagesThroughThreePagesAndStartsOverNextTime) {
  openPainter(1);
  // A page's picture is loaded once the page is first drawn, and then stays.
  auto loaded = [&] {
    DrawList frame;  // what the renderer asks of the screen's canvases each frame
    for (Canvas* c : engine.findObjectsOfType<Canvas>()) c->drawOverlay(frame, 540, 960);
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i)
      if (object("Page" + std::to_string(i)).child(0)->getComponent<UiImage>()->sprite) pages.push_back(i);
    return pages;
  };
  EXPECT_EQ(loaded(), std::vector<int>{});
  tap("HelpButton");
  EXPECT_TRUE(shown("tutorialPanel"));
  EXPECT_TRUE(shown("overlay"));
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_FALSE(GameConfig::zoomPanEnable);
  auto onShow = [&] {
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i)
      if (shown("Page" + std::to_string(i))) pages.push_back(i);
    return pages;
  };
  auto label = [&] { return object("TutorialButton").child(0)->getComponent<Text>()->text; };
  EXPECT_EQ(onShow(), std::vector<int>{0});
  EXPECT_EQ(label(), "Next");
  EXPECT_EQ(loaded(), std::vector<int>{0});
  tap("TutorialButton");
  EXPECT_EQ(onShow(), std::vector<int>{1});
  EXPECT_EQ(label(), "Next");
  EXPECT_EQ(loaded(), (std::vector<int>{0, 1}));
  tap("TutorialButton");
  EXPECT_EQ(onShow(), std::vector<int>{2});
  EXPECT_EQ(label(), "Done");
  EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(object("Page2").child(0)->getComponent<UiImage>()->spriteName(), "tutorial_2");
  EXPECT_EQ(GameConfig::IsTutorialSkiped(), 0);
  tap("TutorialButton");
  EXPECT_FALSE(shown("tutorialPanel"));
  EXPECT_FALSE(shown("overlay"));
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_EQ(GameConfig::IsTutorialSkiped(), 1);

  tap("HelpButton");
  EXPECT_EQ(onShow(), std::vector<int>{0});
  EXPECT_EQ(label(), "Next");
}

TEST_F(PainterFixture, AWatchedVideoRefillsTheChosenHintAndASkippedOneChangesNothing) {
  useUpHints();
  openPainter(1);
  RegionsManager& m = manager();
  waitForVideo();

  tap("HintButton1");
  EXPECT_EQ(m.clickedUserHint, 1);
  EXPECT_TRUE(shown("watchVideo"));
  EXPECT_TRUE(shown("overlay"));
  EXPECT_FALSE(paint().enableMouse);
  EXPECT_TRUE(analytics.has("rewardedVideoPanelShown"));
  tap("WatchVideoButton");
  // The offer closes as the video starts.
  EXPECT_FALSE(shown("watchVideo"));
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_TRUE(analytics.has("videoStarted"));
  ASSERT_TRUE(runUntil([&] { return analytics.has("videoCompleted"); }, 3));
  backend.frames(1);
  EXPECT_EQ(textOf("userHints1"), "3");
  EXPECT_EQ(object("userHints1").getComponent<Text>()->color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(GameConfig::getUserHints(1), 3);
  EXPECT_EQ(GameConfig::getUserHints(0), 0);
  EXPECT_EQ(m.toastsShown().back(), "Hints have been Rewarded");
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);

  // The next video ends early: nothing changes but the toast.
  ads->runtime.configs()["netG"].end = VideoEnd::Skip;
  ads->runtime.configs()["netG"].skipAfterSeconds = 0.3f;
  waitForVideo();
  tap("HintButton2");
  tap("WatchVideoButton");
  ASSERT_TRUE(runUntil([&] { return analytics.has("videoSkipped"); }, 3));
  backend.frames(1);
  EXPECT_EQ(m.toastsShown().back(), "Video Skipped");
  EXPECT_EQ(textOf("userHints2"), "0");
  EXPECT_EQ(GameConfig::getUserHints(2), 0);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

TEST_F(PainterFixture, NoVideoReadyClosesTheOfferWithAToastAndToastsShareOnePanel) {
  ads->runtime.configs()["netG"].fill = false;
  useUpHints();
  openPainter(1);
  RegionsManager& m = manager();
  tap("HintButton0");
  tap("WatchVideoButton");
  EXPECT_FALSE(shown("watchVideo"));
  EXPECT_TRUE(paint().enableMouse);
  EXPECT_TRUE(analytics.has("videoNotAvailable"));
  backend.frames(1);
  EXPECT_TRUE(shown("toast"));
  EXPECT_EQ(textOf("ToastText"), "Video Ad Not Available");
  EXPECT_EQ(GameConfig::getUserHints(0), 0);

  // A second toast 1 s later replaces the text; the panel still goes 1.5 s after the first.
  backend.seconds(0.9f);
  m.GetTimeBonus();
  backend.frames(1);
  EXPECT_EQ(textOf("ToastText"), "Video  Not  Available");
  backend.seconds(0.6f);
  EXPECT_FALSE(shown("toast"));
}

TEST_F(PainterFixture, AVideoThatEndsAfterTheScreenWasLeftReachesNoOldScreen) {
  ads->runtime.configs()["netG"].videoSeconds = 4.0f;
  useUpHints();
  openPainter(1);
  waitForVideo();
  tap("HintButton0");
  tap("WatchVideoButton");
  ASSERT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u);
  // The screen is reloaded while the video plays; the old controller goes with its handler.
  manager().RestartPuzzle();
  const int loads = painterLoads;
  ASSERT_TRUE(runUntil([&] { return painterLoads > loads; }, 2.5f));
  backend.frames(2);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
  ASSERT_FALSE(analytics.has("videoCompleted"));
  ASSERT_TRUE(ads->runtime.currentVideo()) << "the video should still be playing";
  ASSERT_TRUE(runUntil([&] { return !ads->runtime.currentVideo(); }, 4));
  backend.seconds(0.5f);
  EXPECT_FALSE(analytics.has("videoCompleted"));
  EXPECT_EQ(GameConfig::getUserHints(0), 0);
  EXPECT_TRUE(manager().toastsShown().empty());
}

TEST_F(PainterFixture, TwoFingersZoomAndPanWithinBoundsAndTheResetViewGlidesBack) {
  openPainter(1);
  RegionsManager& m = manager();
  Camera& cam = mainCamera();
  Transform& picture = m.transform();
  const Vec3 home = picture.position();
  ASSERT_FLOAT_EQ(cam.orthographicSize, 1300);

  // Pinch out, the fingers straight up and down: the view closes in, down to 500 and no further.
  auto pinchOut = [&](int frames) {
    auto at = [](float d) { return std::pair<Vec2, Vec2>{{270, 480 - d / 2}, {270, 480 + d / 2}}; };
    float d = 100;
    backend.touchDown(0, at(d).first);
    backend.touchDown(1, at(d).second);
    backend.frames(1);
    for (int i = 0; i < frames; ++i) {
      d += 20;
      backend.touchMove(0, at(d).first);
      backend.touchMove(1, at(d).second);
      backend.frames(1);
    }
    backend.touchUp(0, at(d).first);
    backend.touchUp(1, at(d).second);
    backend.frames(1);
  };
  pinchOut(4);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 1300 - 4 * 20 * 0.8f);
  pinchOut(35);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 1300 - 39 * 20 * 0.8f);
  pinchOut(35);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 500);
  backend.touchDown(0, {100, 480});
  backend.touchDown(1, {300, 480});
  backend.frames(1);
  // Both fingers the same way: two frames switch to panning, then the picture follows.
  Vec2 a{100, 480}, b{300, 480};
  for (int i = 0; i < 60; ++i) {
    a.x += 10;
    b.x += 10;
    backend.touchMove(0, a);
    backend.touchMove(1, b);
    backend.frames(1);
  }
  backend.touchUp(0, a);
  backend.touchUp(1, b);
  backend.frames(1);
  EXPECT_FLOAT_EQ(picture.position().x, CameraPan::BoundsX[1]);
  // One stray pixel painted by the two fingers would be a fault: they never painted.
  EXPECT_EQ(MobilePaintAccess::colored(paint()), 0);

  // The reset view: gestures off until both the zoom (800 units at 750 a second) and the
  // position have arrived.
  tap("ResetViewButton");
  EXPECT_FALSE(GameConfig::zoomPanEnable);
  backend.seconds(0.95f);
  EXPECT_FALSE(GameConfig::zoomPanEnable);
  EXPECT_LT(cam.orthographicSize, 1300);
  EXPECT_GT(cam.orthographicSize, 1150);
  backend.seconds(0.2f);
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 1300);
  EXPECT_LT((picture.position() - home).length(), 1e-4f);
  EXPECT_FALSE(m.waitForOther);
}

// What a viewer shows of an image on white paper: every pixel composited over white, opaque.
Image overWhite(Image image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 255u * (255u - a) + 127u) / 255u);
    image.rgba[i + 3] = 255;
  }
  return image;
}

TEST_F(PainterFixture, TheFinishedPictureIsViewedSharedAndSavedAsARealImage) {
  openPainter(5);
  RegionsManager& m = manager();
  tap("ColorButton0");
  strokeOnPicture(200);
  paintLikeTheReference();
  tap("DoneeButton");
  ASSERT_GE(m.stars(), 2);
  backend.seconds(2.0f);

  // Viewing it full size: the view comes 0.5 s after the tap and the picture grows in.
  tap("ViewButton");
  EXPECT_FALSE(shown("completePanel"));
  backend.seconds(0.5f);
  EXPECT_TRUE(shown("completePanel"));
  backend.seconds(1.6f);
  EXPECT_FLOAT_EQ(scaleOf("ViewImage"), 1);
  EXPECT_EQ(object("ViewImage").getComponent<RawImage>()->texture, m.viewRender);

  // Sharing: the painting over white at the surface's full size, with the store link.
  tap("ViewShareButton");
  backend.frames(2);
  EXPECT_TRUE(shares.requests.empty()) << "shared without the grown-up check";
  ASSERT_TRUE(holdGrownUpCheck(engine, backend));
  ASSERT_TRUE(runUntil([&] { return !shares.requests.empty(); }, 2));
  const ShareRequest& shared = shares.requests.back();
  ASSERT_EQ(shared.files.size(), 1u);
  auto image = Png::readFile(shared.files[0]);
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image.value().width, paint().tex->width());
  EXPECT_EQ(image.value().height, paint().tex->height());
  const Image painting = overWhite(paint().tex->toImage());
  EXPECT_GT(distinctColours(painting), 4);
  EXPECT_TRUE(image.value().rgba == painting.rgba) << "the shared image is not the painting over white";
  EXPECT_NE(shared.text.find("/store/apps/details?id="), std::string::npos);

  // Saving to the gallery: named from the local time, in the product's album.
  tap("ViewDownloadButton");
  ASSERT_TRUE(runUntil([&] { return !gallery.saves.empty(); }, 1));
  EXPECT_EQ(gallery.saves[0].album, "Huebrush");
  EXPECT_EQ(gallery.saves[0].fileName, "2024-03-05_14-07-09.png");
  EXPECT_EQ(gallery.last.width, paint().tex->width());
  EXPECT_TRUE(gallery.last.rgba == painting.rgba) << "the saved image is not the painting over white";
  EXPECT_TRUE(logged("Permission result: Granted"));
  backend.frames(1);
  EXPECT_EQ(m.toastsShown().back(), "Image   saved   in   Phone   Gallery");
  // Refused permission: nothing saved, no toast, only the log line.
  gallery.permission = GalleryPermission::Denied;
  const std::size_t toasts = m.toastsShown().size();
  tap("ViewDownloadButton");
  backend.seconds(0.5f);
  EXPECT_EQ(gallery.saves.size(), 1u);
  EXPECT_EQ(m.toastsShown().size(), toasts);
  EXPECT_TRUE(logged("Permission result: Denied"));

  // Back to the result panel: the picture shrinks away and the view goes.
  tap("BackToColoringButton");
  backend.seconds(1.05f);
  EXPECT_FALSE(shown("completePanel"));
  EXPECT_EQ(scaleOf("ViewImage"), 0);

  // Sharing the game, rating it and the maker's page, with the grown-up check switched off by
  // a parent: each opens at once.
  GameConfig::setRegionProgress(GameConfig::kGrownUpCheckKey, 1);
  const std::size_t sharesBefore = shares.requests.size();
  tap("ShareGameButton");
  ASSERT_TRUE(runUntil([&] { return shares.requests.size() > sharesBefore; }, 2));
  tap("RateButton");
  ASSERT_EQ(urls.urls.size(), 1u);
  EXPECT_EQ(urls.urls[0], app.ownStoreUrl());
  EXPECT_EQ(GameConfig::prefs().getInt(GameConfig::kRateGameKey, 0), 1);
  tap("LikeButton");
  ASSERT_EQ(urls.urls.size(), 2u);
  EXPECT_EQ(urls.urls[1], app.socialPageUrl);
}

TEST_F(PainterFixture, RestartKeepsThePictureAndPastTheLastPictureGoesToTheMenu) {
  openPainter(7);
  paintLikeTheReference();
  tap("DoneeButton");
  backend.seconds(1.1f);
  const int loads = painterLoads;
  tap("RestartButton");
  EXPECT_TRUE(shown("loadingPanel"));
  ASSERT_TRUE(runUntil([&] { return painterLoads > loads; }, 2));
  backend.frames(2);
  EXPECT_EQ(GameConfig::regionNumber, 7);
  EXPECT_EQ(manager().timeNow(), 59);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / "Mixer" / "TargetTexture" / "7.png"));

  openPainter(GameConfig::TotalPuzzles);
  manager().NextPuzzle();
  EXPECT_EQ(GameConfig::regionNumber, GameConfig::TotalPuzzles + 1);
  const int painters = painterLoads;
  ASSERT_TRUE(runUntil([&] { return mainLoads > 0; }, 2));
  EXPECT_EQ(painterLoads, painters);
}

}  // namespace
}  // namespace hb::test
