// The menu as a player meets it: the first start, taps on tiles, long presses, the panels, the
// switches, the rate request and the back key, and the passage to the painting screen and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GrownUpHold.h"
#include "MenuFixture.h"
#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/services/ads/AdsConfig.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;
namespace fs = std::filesystem;

using MenuTest = MenuFixture;

int countTiles(MainUiHandler& m, const std::string& tag) {
  int n = 0;
  for (Transform* t : m.scrollerContent->children())
    if (!t->gameObject().isDestroying() && (tag.empty() || t->gameObject().tag == tag)) ++n;
  return n;
}

bool locked(GameObject& tile) { return tile.child(0)->child(1)->activeSelf(); }

// The first picture tile that lies wholly inside the grid's viewport.
GameObject* visiblePictureTile(MainUiHandler& m) {
  auto* view = m.scrollerContent->parent()->gameObject().getComponent<RectTransform>();
  const Rect v = view->screenRect();
  for (Transform* t : m.scrollerContent->children()) {
    GameObject& g = t->gameObject();
    if (g.isDestroying() || g.tag != "Normal") continue;
    const Rect r = g.getComponent<RectTransform>()->screenRect();
    if (r.x >= v.x && r.xMax() <= v.xMax() && r.y >= v.y && r.yMax() <= v.yMax()) return &g;
  }
  return nullptr;
}

TEST_F(MenuTest, FirstStartLoadsEveryThumbnailAndOpensOnlyPictureOne) {
  startAt();
  MainUiHandler& m = menu();
  EXPECT_TRUE(m.loadingPanel->activeSelf());
  // The kept objects exist from the first frame, so every button finds its sound.
  EXPECT_NE(engine.find("Mediation"), nullptr);
  EXPECT_NE(engine.find("GameSounds"), nullptr);
  EXPECT_NE(SoundManager::instance, nullptr);
  EXPECT_TRUE(GameConfig::isInitilized);
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.front().name, "initialize");

  backend.frames(4);
  // Every request decoded and stored: the grid stands with 106 pictures and 22 promotions.
  EXPECT_TRUE(m.gridBuilt());
  EXPECT_EQ(m.pendingThumbnails(), 0);
  ASSERT_EQ(GameConfig::regionIcons.size(), 106u);
  for (auto& icon : GameConfig::regionIcons) EXPECT_NE(icon, nullptr);
  EXPECT_EQ(countTiles(m, "Normal"), 106);
  EXPECT_EQ(countTiles(m, "Ad"), 22);
  EXPECT_FALSE(locked(*tile("Normal", "0")));
  for (int i = 1; i < 106; ++i) EXPECT_TRUE(locked(*tile("Normal", std::to_string(i)))) << i;

  // The loading panel stays about three seconds, then the tutorial plays.
  backend.seconds(2.5f);
  EXPECT_TRUE(m.loadingPanel->activeSelf());
  EXPECT_NEAR(m.loadProgress->fillAmount, 2.6f / 3.0f, 0.05f);
  backend.seconds(0.6f);
  EXPECT_FALSE(m.loadingPanel->activeSelf());
  EXPECT_TRUE(m.tutorialPanel->activeSelf());
  EXPECT_TRUE(m.tutorialVideo->isPlaying());
  tapObject(object("Canvas/tutorialPanel/TutorialCard/CloseTutorial"));
  backend.frames(1);
  EXPECT_FALSE(m.tutorialPanel->activeSelf());
  EXPECT_FALSE(GameConfig::tutorialShown);
}

// The tutorial clip runs for as long as the player lets it, but only the frame on screen is
// held: the ones shown before it are gone, and closing the panel keeps no more than one.
TEST_F(MenuTest, TheTutorialHoldsOnlyTheFrameOnScreen) {
  startAt();
  MainUiHandler& m = menu();
  backend.seconds(3.2f);
  ASSERT_TRUE(m.tutorialVideo->isPlaying());
  auto* screen = m.tutorialVideo->gameObject().getComponent<RawImage>();
  std::vector<std::weak_ptr<Texture>> shown;
  for (int f = 0; f < 240; ++f) {  // four seconds: more than the whole clip, looped
    if (screen->texture && (shown.empty() || shown.back().lock() != screen->texture)) shown.push_back(screen->texture);
    backend.frames(1);
  }
  const auto alive = [&] {
    return std::count_if(shown.begin(), shown.end(), [](const auto& w) { return !w.expired(); });
  };
  EXPECT_GT(shown.size(), 40u) << "the clip played through its frames";
  EXPECT_EQ(alive(), 1);
  tapObject(object("Canvas/tutorialPanel/TutorialCard/CloseTutorial"));
  backend.frames(1);
  EXPECT_LE(alive(), 1);
}

TEST_F(MenuTest, GridWalkPlacesPromotionsEverySixthPositionAndRotatesThem) {
  struct Case {
    int pictures, tiles, promos;
  };
  const Case cases[] = {{12, 15, 3}, {11, 14, 3}, {5, 6, 1}, {0, 1, 1}, {200, 230, 30}};
  startAt();
  backend.frames(4);  // the first grid, of the real 106 pictures
  MainUiHandler& m = menu();
  int next = MainUiHandler::adsId;
  for (const Case& c : cases) {
    GameConfig::regionIcons.assign(static_cast<std::size_t>(c.pictures), nullptr);
    m.loadInScroller(nullptr);
    EXPECT_EQ(countTiles(m, ""), c.tiles) << c.pictures;
    EXPECT_EQ(m.promoTilesPlaced(), c.promos) << c.pictures;
    // Promotions stand at multiples of 6, alternate 0, 1, 0 ... and carry on from the last grid.
    int seen = 0, p = 0;
    for (Transform* t : m.scrollerContent->children()) {
      GameObject& g = t->gameObject();
      if (g.isDestroying()) continue;
      if (g.tag == "Ad") {
        EXPECT_TRUE(p % 6 == 0 && p <= 174) << c.pictures << " at " << p;
        EXPECT_EQ(g.name, std::to_string((next + seen) % 2));
        ++seen;
      }
      ++p;
    }
    next = (next + seen) % 2;
    EXPECT_EQ(MainUiHandler::adsId, next);
    backend.frames(1);
  }
}

TEST_F(MenuTest, TileTapsOpenLockOrPromote) {
  prefs.setInt("CurrentPuzzle", 5);
  MainUiHandler& m = enterMenu();

  // Picture 6 is beyond the progress: refused with a toast, no scene change.
  tapObject(*tile("Normal", "5"));
  backend.frames(2);
  EXPECT_EQ(m.toastsShown().back(), "Solve Previous Puzzle");
  EXPECT_TRUE(m.toast->activeSelf());
  EXPECT_EQ(m.toast->child(0)->getComponent<Text>()->text, "Solve Previous Puzzle");
  // Above the bottom bar it would lie over tiles: it stands where it hides no control.
  const Rect toastRect = m.toast->getComponent<RectTransform>()->screenRect();
  EXPECT_FALSE(EventSystem::current(engine)->coversControl(toastRect.x, toastRect.y, toastRect.w, toastRect.h, 10))
      << "at " << toastRect.y;
  // A picture tap holds the panels' close back until a panel has finished sliding.
  EXPECT_FALSE(m.isClickEnabled());
  backend.seconds(1.6f);
  EXPECT_FALSE(m.toast->activeSelf());

  // A promotion opens its app's store page and changes nothing else, but the grid's place (its
  // top) is kept like for any tile.
  GameConfig::regionNumber = 3;
  GameConfig::imagesScrollVal = 0;
  tapObject(*tile("Ad", "0"));
  backend.frames(2);
  EXPECT_NEAR(GameConfig::imagesScrollVal, 1.0f, 0.01f);
  // A child's tap opens nothing: the store page waits for a grown-up.
  EXPECT_TRUE(urls.urls.empty());
  EXPECT_FALSE(analytics.has("inHouseAd"));
  ASSERT_TRUE(holdGrownUpCheck(engine, backend));
  ASSERT_EQ(urls.urls.size(), 1u);
  EXPECT_EQ(urls.urls[0], "https://play.google.com/store/apps/details?id=com.huebrush.dotpuzzles");
  EXPECT_TRUE(analytics.has("inHouseAd"));
  EXPECT_EQ(GameConfig::regionNumber, 3);
  EXPECT_EQ(activeScene(), "Main");

  // Picture 5 is open: the painting screen loads behind a filling bar.
  tapObject(*tile("Normal", "4"));
  backend.frames(1);
  EXPECT_EQ(GameConfig::regionNumber, 5);
  EXPECT_EQ(GameConfig::folderName, "Mixer");
  EXPECT_TRUE(m.loadingPanel->activeSelf());
  EXPECT_EQ(m.loadingPanel->child(0)->child(1)->getComponent<Text>()->text, "Loading . . .");
  // The engine reports 0.3, 0.6, 0.9 and rests there a frame: the bar shows a third, two
  // thirds, then full.
  std::vector<float> bar{m.loadProgress->fillAmount};
  for (int f = 0; f < 3; ++f) {
    backend.frames(1);
    if (activeScene() == "Main") bar.push_back(m.loadProgress->fillAmount);
  }
  ASSERT_GE(bar.size(), 3u);
  const float steps[] = {1.0f / 3, 2.0f / 3, 1.0f};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(bar[bar.size() - 3 + i], steps[i], 1e-4f) << i;
  EXPECT_EQ(bar.back(), 1.0f);  // full at 0.9, not a hair short of it
  backend.frames(3);
  EXPECT_EQ(activeScene(), "Painter");
}

TEST_F(MenuTest, ReturningRebuildsFromKeptThumbnailsAtTheSavedScroll) {
  // Every picture open, so the player can tap whatever tile the scrolled grid shows.
  prefs.setInt("CurrentPuzzle", 106);
  MainUiHandler* m = &enterMenu();
  ScrollRect* grid = m->scrollerContent->gameObject().getComponentInParent<ScrollRect>();
  grid->setVerticalNormalizedPosition(0.25f);
  backend.frames(1);
  GameObject* picked = visiblePictureTile(*m);
  ASSERT_NE(picked, nullptr) << "no picture tile in view at 0.25";
  const int index = std::stoi(picked->name);
  ASSERT_GT(index, 6) << "0.25 is far down the grid";
  tapObject(*picked);
  backend.frames(8);
  ASSERT_EQ(activeScene(), "Painter");
  EXPECT_EQ(GameConfig::regionNumber, index + 1);
  EXPECT_NEAR(GameConfig::imagesScrollVal, 0.25f, 0.02f);

  // The painting screen finished that picture with two stars: progress and thumbnail change.
  prefs.setInt("CurrentPuzzle", index + 2);
  auto painted = std::make_shared<Texture>(256, 256);
  GameConfig::regionIcons[static_cast<std::size_t>(index)] = painted;
  engine.scenes().loadScene("Main");
  backend.frames(2);
  m = &menu();
  EXPECT_EQ(files.pendingCount(), 0u);  // nothing read from storage
  EXPECT_TRUE(m->gridBuilt());
  EXPECT_EQ(tile("Normal", std::to_string(index))->child(0)->getComponent<UiImage>()->sprite, painted);
  EXPECT_FALSE(locked(*tile("Normal", std::to_string(index + 1))));
  EXPECT_TRUE(locked(*tile("Normal", std::to_string(index + 2))));
  EXPECT_NEAR(m->scrollerContent->gameObject().getComponentInParent<ScrollRect>()->verticalNormalizedPosition(), 0.25f,
              0.02f);
  EXPECT_EQ(engine.findObjectsOfType<SoundManager>().size(), 1u);  // the kept one, not a second
  backend.seconds(0.4f);
  EXPECT_FALSE(m->loadingPanel->activeSelf());
  // The same tile is under the finger again where the player left it.
  EXPECT_EQ(visiblePictureTile(*m), tile("Normal", std::to_string(index)));
}

TEST_F(MenuTest, LateThumbnailShowsOnItsTile) {
  // The last picture has a saved painting and loads at once; the others wait for their small
  // images, which arrive after the grid is built.
  MainSceneDesc desc;
  desc.imagesCount = {3};
  writeSavedPicture(3);
  // Picture 2's file is garbage: it falls back to its small image like a missing one.
  const fs::path broken = writeSavedPicture(2);
  fs::resize_file(broken, 40);
  startAt("Main", desc);
  backend.frames(6);
  MainUiHandler& m = menu();
  ASSERT_TRUE(m.gridBuilt());
  for (int i = 0; i < 3; ++i) {
    auto* img = tile("Normal", std::to_string(i))->child(0)->getComponent<UiImage>();
    EXPECT_NE(img->sprite, nullptr) << i;
    EXPECT_EQ(img->sprite, GameConfig::regionIcons[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(tile("Normal", "2")->child(0)->getComponent<UiImage>()->spriteName(), "Mixer/TargetTexture/3.png");
  EXPECT_EQ(tile("Normal", "0")->child(0)->getComponent<UiImage>()->spriteName(), "Mixer/Small/1");
  EXPECT_EQ(tile("Normal", "1")->child(0)->getComponent<UiImage>()->spriteName(), "Mixer/Small/2");
}

TEST_F(MenuTest, ThumbnailsStillOnTheirWayWhenTheMenuWasLeftComeOnTheNextEntry) {
  startAt();
  ASSERT_GT(menu().pendingThumbnails(), 0);
  // Away before the thumbnails are in: their routines go with this menu.
  engine.scenes().loadScene("Painter");
  backend.frames(1);
  ASSERT_EQ(activeScene(), "Painter");
  const auto missing = std::count(GameConfig::regionIcons.begin(), GameConfig::regionIcons.end(), nullptr);
  ASSERT_GT(missing, 0);

  engine.scenes().loadScene("Main");
  backend.frames(6);
  MainUiHandler& m = menu();
  EXPECT_EQ(m.pendingThumbnails(), 0);
  for (int i = 0; i < 106; ++i) {
    auto* img = tile("Normal", std::to_string(i))->child(0)->getComponent<UiImage>();
    ASSERT_NE(GameConfig::regionIcons[static_cast<std::size_t>(i)], nullptr) << i;
    EXPECT_EQ(img->sprite, GameConfig::regionIcons[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(countTiles(m, ""), 128);  // filled in place, not built twice

  // Once every thumbnail is in, a further entry reads nothing from storage.
  engine.scenes().loadScene("Main");
  backend.frames(1);
  EXPECT_EQ(files.pendingCount(), 0u);
  EXPECT_EQ(menu().pendingThumbnails(), 0);
}

TEST_F(MenuTest, CategorySwitchDropsTheLeftCategorysRequests) {
  MainSceneDesc desc;
  desc.categoryNames = {"Mixer", "Animals"};
  desc.imagesCount = {106, 4};
  prefs.setInt("CurrentPuzzle", 2);  // one progress for every category
  startAt("Main", desc);
  MainUiHandler& m = menu();
  // Switch before a single request of "Mixer" has come back.
  ASSERT_GT(files.pendingCount(), 0u);
  GameObject& animals = m.categoriesContent->child(1)->gameObject();
  EventSystem::current(engine)->setSelectedGameObject(&animals);
  m.onCategoreyClick();
  EXPECT_EQ(GameConfig::folderName, "Animals");
  EXPECT_EQ(GameConfig::categoryIndex, 1);
  ASSERT_EQ(GameConfig::regionIcons.size(), 4u);
  EXPECT_TRUE(animals.child(1)->activeSelf());
  EXPECT_FALSE(m.categoriesContent->child(0)->gameObject().child(1)->activeSelf());
  EXPECT_TRUE(analytics.has("categoreySelection"));

  backend.frames(6);
  // The new grid: one promotion and four pictures whose small images do not exist.
  EXPECT_TRUE(m.gridBuilt());
  EXPECT_EQ(countTiles(m, ""), 5);
  for (auto& icon : GameConfig::regionIcons) EXPECT_EQ(icon, nullptr);
  EXPECT_EQ(GameConfig::regionIcons.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(locked(*tile("Normal", std::to_string(i))), i >= 2) << i;

  // Tapping the selected category again only clicks.
  EventSystem::current(engine)->setSelectedGameObject(&animals);
  m.onCategoreyClick();
  backend.frames(1);
  EXPECT_EQ(countTiles(m, ""), 5);
}

TEST_F(MenuTest, LongPressOnSavedPictureOffersContinueAndRestartDeletesOnlyThatFile) {
  prefs.setInt("CurrentPuzzle", 3);
  const fs::path one = writeSavedPicture(1), two = writeSavedPicture(2);
  startAt();
  backend.frames(6);
  passLoadingAndTutorial();
  MainUiHandler& m = menu();

  // An open picture without a painting: a long press is just a slow tap.
  longPress(*tile("Normal", "2"));
  EXPECT_FALSE(m.overlay->activeSelf());
  backend.frames(6);
  ASSERT_EQ(activeScene(), "Painter");
  engine.scenes().loadScene("Main");
  backend.frames(2);
  MainUiHandler& back = menu();
  backend.seconds(0.4f);

  longPress(*tile("Normal", "0"));
  EXPECT_TRUE(back.overlay->activeSelf());
  EXPECT_FALSE(back.isClickEnabled());
  back.onChoiceCloseClick();  // refused while the panel is still sliding in
  EXPECT_TRUE(back.overlay->activeSelf());
  backend.seconds(1.1f);
  EXPECT_TRUE(back.isClickEnabled());
  EXPECT_EQ(activeScene(), "Main");  // the release of a long press is no tap
  Vec3 open = back.continuePanel->transform().position(), at = back.positionTaker->position();
  EXPECT_NEAR(open.x, at.x, 0.01f);
  EXPECT_NEAR(open.y, at.y, 0.01f);

  tapObject(object("Canvas/continuePanel/RestartButton"));
  backend.seconds(1.1f);
  tapObject(object("Canvas/restartPanel/ConfirmRestartButton"));
  backend.frames(1);
  EXPECT_TRUE(GameConfig::resetRegionProgress);
  EXPECT_EQ(GameConfig::regionNumber, 1);
  EXPECT_FALSE(fs::exists(one));
  EXPECT_TRUE(fs::exists(two));
  backend.frames(6);
  EXPECT_EQ(activeScene(), "Painter");
}

TEST_F(MenuTest, ContinueKeepsThePaintingAndTheStripComesBackWhereItWas) {
  MainSceneDesc desc;
  desc.categoryNames = {"Mixer", "Animals", "Birds", "Cars", "Dinos", "Fish"};
  desc.imagesCount = {106, 4, 4, 4, 4, 4};
  const fs::path one = writeSavedPicture(1);
  startAt("Main", desc);
  backend.frames(4);
  passLoadingAndTutorial();
  MainUiHandler& m = menu();
  ScrollRect* strip = m.categoriesContent->gameObject().getComponentInParent<ScrollRect>();
  strip->setHorizontalNormalizedPosition(0.7f);
  backend.frames(1);
  ASSERT_NEAR(strip->horizontalNormalizedPosition(), 0.7f, 0.01f) << "six categories overflow the strip";

  longPress(*tile("Normal", "0"));
  backend.seconds(1.1f);
  tapObject(object("Canvas/continuePanel/ContinueButton"));
  backend.frames(6);
  ASSERT_EQ(activeScene(), "Painter");
  EXPECT_TRUE(fs::exists(one));
  EXPECT_FALSE(GameConfig::resetRegionProgress);
  EXPECT_EQ(GameConfig::regionNumber, 1);
  EXPECT_NEAR(GameConfig::categoriesScrollVal, 0.7f, 0.01f);

  engine.scenes().loadScene("Main");
  backend.frames(2);
  ScrollRect* again = menu().categoriesContent->gameObject().getComponentInParent<ScrollRect>();
  EXPECT_NEAR(again->horizontalNormalizedPosition(), 0.7f, 0.01f);
  EXPECT_TRUE(menu().categoriesContent->child(0)->gameObject().child(1)->activeSelf());
}

TEST_F(MenuTest, UnlockPanelAndItsVideo) {
  provideAds(true);
  MainUiHandler& m = enterMenu();

  longPress(*tile("Normal", "6"));  // picture 7, locked
  backend.seconds(1.1f);
  Vec3 open = m.unlockPanel->transform().position(), over = m.overlay->transform().position();
  EXPECT_NEAR(open.x, over.x, 0.01f);
  EXPECT_NEAR(open.y, over.y, 0.01f);
  EXPECT_EQ(GameConfig::regionNumber, 7);

  // Closing by the back key slides it home and lifts the overlay.
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(m.overlay->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  backend.seconds(1.1f);

  longPress(*tile("Normal", "6"));
  backend.seconds(1.1f);
  ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady());
  tapObject(object("Canvas/unlockPanel/WatchVideoButton"));
  backend.seconds(2.0f);
  EXPECT_EQ(prefs.getInt("Mixer7isUnlocked"), 1);
  backend.frames(6);
  EXPECT_EQ(activeScene(), "Painter");
  EXPECT_EQ(GameConfig::regionNumber, 7);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

TEST_F(MenuTest, AVideoStillPlayingWhenTheMenuGoesRewardsNobody) {
  provideAds(true);
  enterMenu();
  longPress(*tile("Normal", "6"));
  backend.seconds(1.1f);
  ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady());
  menu().onWatchVideo();
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u);
  // The menu is left while the video plays: its handler goes with it.
  engine.scenes().loadScene("Painter");
  backend.frames(1);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
  backend.seconds(2.5f);
  EXPECT_FALSE(prefs.hasKey("Mixer7isUnlocked"));
  EXPECT_EQ(activeScene(), "Painter");
}

TEST_F(MenuTest, AskingAgainBeforeTheResultKeepsOneHandler) {
  // A network that tells nothing about the end of its video: the reward follows a second after
  // the show, and a short video is over, and the next one loaded, before that.
  provideOnly("netD", {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 0.2f, .end = VideoEnd::Complete});
  MainUiHandler& m = enterMenu();
  longPress(*tile("Normal", "6"));
  backend.seconds(1.1f);
  ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady());
  m.onWatchVideo();
  backend.seconds(0.5f);
  ASSERT_EQ(activeScene(), "Main");
  ASSERT_TRUE(AdsMediation::instance->isRewardedVideoReady()) << "the next video is in";
  m.onWatchVideo();
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u);
  backend.seconds(0.6f);
  EXPECT_EQ(prefs.getInt("Mixer7isUnlocked"), 1);
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

TEST_F(MenuTest, UnlockWithoutVideoToastsAndChangesNothing) {
  MainUiHandler& m = enterMenu();
  longPress(*tile("Normal", "6"));
  backend.seconds(1.1f);
  m.onWatchVideo();
  backend.frames(2);
  EXPECT_EQ(m.toastsShown().back(), "Video  Not  Available");
  EXPECT_FALSE(prefs.hasKey("Mixer7isUnlocked"));
  EXPECT_EQ(activeScene(), "Main");
}

TEST_F(MenuTest, SwitchesFlipStoredValuesAndIconsAndSurviveTheNextEntry) {
  MainUiHandler& m = enterMenu();
  auto sprite = [&](int child) { return m.bottomHeader->child(child)->getComponent<UiImage>()->spriteName(); };
  takeAudio();
  // The click comes before the switch changes: switching sounds off still clicks.
  tapObject(object("Canvas/bottomHeader/SoundButton"));
  backend.frames(1);
  EXPECT_EQ(takeAudio(), (std::vector<std::string>{"effect:click"}));
  tapObject(object("Canvas/bottomHeader/MusicButton"));
  backend.frames(1);
  EXPECT_EQ(takeAudio(), (std::vector<std::string>{"musicPause:"}));  // and no click, sounds are off
  EXPECT_EQ(prefs.getInt("sound"), 1);
  EXPECT_EQ(prefs.getInt("music"), 1);
  EXPECT_EQ(sprite(3), "icon_sound_off");
  EXPECT_EQ(sprite(2), "icon_music_off");

  engine.scenes().loadScene("Main");
  backend.frames(2);
  MainUiHandler& again = menu();
  EXPECT_EQ(again.bottomHeader->child(3)->getComponent<UiImage>()->spriteName(), "icon_sound_off");
  EXPECT_EQ(again.bottomHeader->child(2)->getComponent<UiImage>()->spriteName(), "icon_music_off");
  takeAudio();
  again.toogleMusicSound(1);  // back on: silent, the click obeyed the old setting
  EXPECT_TRUE(takeAudio().empty());
  EXPECT_EQ(prefs.getInt("sound"), 0);
  EXPECT_EQ(again.bottomHeader->child(3)->getComponent<UiImage>()->spriteName(), "icon_sound_on");
  again.toogleMusicSound(0);
  const auto played = takeAudio();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], "effect:click");
  EXPECT_EQ(played[1].rfind("music:", 0), 0u) << played[1];
  EXPECT_EQ(prefs.getInt("music"), 0);
}

TEST_F(MenuTest, RatePanelOnEveryThirdEntryUntilRated) {
  startAt();
  backend.frames(2);
  auto enter = [&] {
    engine.scenes().loadScene("Main");
    backend.frames(2);
    return &menu();
  };
  EXPECT_FALSE(menu().ratePanel->activeSelf());
  EXPECT_FALSE(enter()->ratePanel->activeSelf());
  MainUiHandler* third = enter();
  EXPECT_TRUE(third->ratePanel->activeSelf());
  EXPECT_TRUE(third->overlay->activeSelf());
  // The back key does nothing while the rate panel is up, under the loading panel or not.
  backend.backKey();
  backend.frames(1);
  EXPECT_TRUE(third->ratePanel->activeSelf());
  EXPECT_FALSE(engine.quitRequested());

  // The panel waits under the short loading panel and the tutorial; the player closes the
  // tutorial and then answers it.
  backend.seconds(0.4f);
  EXPECT_FALSE(third->loadingPanel->activeSelf());
  ASSERT_TRUE(third->tutorialPanel->activeSelf());
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(engine.quitRequested());
  tapObject(object("Canvas/tutorialPanel/TutorialCard/CloseTutorial"));
  backend.frames(1);
  EXPECT_TRUE(third->ratePanel->activeSelf());
  tapObject(object("Canvas/ratePanel/RateNowButton"));
  backend.frames(1);
  EXPECT_FALSE(third->ratePanel->activeSelf());
  EXPECT_FALSE(third->overlay->activeSelf());
  EXPECT_EQ(prefs.getInt("rate_game"), 0) << "rated before the store page could open";
  ASSERT_TRUE(holdGrownUpCheck(engine, backend));
  EXPECT_EQ(prefs.getInt("rate_game"), 1);
  ASSERT_EQ(urls.urls.size(), 1u);
  EXPECT_EQ(urls.urls[0], "https://play.google.com/store/apps/details?id=com.huebrush.game");

  enter();
  enter();
  EXPECT_FALSE(enter()->ratePanel->activeSelf());  // the 6th: already rated
}

TEST_F(MenuTest, NotNowAsksAgainOnTheSixthEntry) {
  startAt();
  std::vector<bool> shown;
  for (int entry = 1; entry <= 7; ++entry) {
    if (entry > 1) engine.scenes().loadScene("Main");
    backend.frames(2);
    MainUiHandler& m = menu();
    shown.push_back(m.ratePanel->activeSelf());
    if (m.ratePanel->activeSelf()) {
      m.onRatePanelClick(1);
      EXPECT_FALSE(m.ratePanel->activeSelf());
      EXPECT_FALSE(m.overlay->activeSelf());
    }
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
  EXPECT_EQ(prefs.getInt("rate_game"), 0);
  EXPECT_TRUE(urls.urls.empty());
}

TEST_F(MenuTest, BackKeyWithoutOverlayQuitsAndLikeOpensTheSocialPage) {
  enterMenu();
  tapObject(object("Canvas/bottomHeader/LikeButton"));
  backend.frames(1);
  // The back key closes the grown-up check and nothing else; the page stays shut.
  ASSERT_NE(GrownUpCheck::current(engine), nullptr);
  backend.backKey();
  backend.frames(2);
  EXPECT_EQ(GrownUpCheck::current(engine), nullptr);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_TRUE(urls.urls.empty());
  // Held too briefly, then for long enough.
  tapObject(object("Canvas/bottomHeader/LikeButton"));
  backend.frames(1);
  holdGrownUpCheck(engine, backend, 2.0f);
  EXPECT_TRUE(urls.urls.empty());
  EXPECT_EQ(GrownUpCheck::current(engine)->heldSeconds(), 0) << "short presses do not add up";
  ASSERT_TRUE(holdGrownUpCheck(engine, backend));
  ASSERT_EQ(urls.urls.size(), 1u);
  EXPECT_EQ(urls.urls[0], app.socialPageUrl);
  backend.backKey();
  backend.frames(1);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuTest, DragThresholdFollowsTheScreenDensity) {
  engine.screen().dpi = 420;
  startAt();
  EXPECT_EQ(EventSystem::current(engine)->pixelDragThreshold, 34);
}

// Thumbnails are decoded at the size their tiles show them on this screen (never above the
// saved pictures' own 256): a built-in image can be decoded again, so a renderer with a copy of
// its own may drop its pixels, while a player's painting, read once from the data folder, keeps
// them.
struct ThumbnailScreen {
  int width, height;
};
class MenuThumbnailSize : public MenuFixture, public ::testing::WithParamInterface<ThumbnailScreen> {};

TEST_P(MenuThumbnailSize, ThumbnailsAreDecodedAtTheSizeTheirTilesShowThem) {
  engine.screen() = {GetParam().width, GetParam().height, 160};
  writeSavedPicture(1);
  MainUiHandler& m = enterMenu();
  ASSERT_TRUE(m.gridBuilt());
  GameObject* tileOne = tile("Normal", "0");
  ASSERT_TRUE(tileOne);
  const Rect shown = tileOne->child(0)->getComponent<RectTransform>()->screenRect();
  const int expected = std::min(256, static_cast<int>(std::lround(std::max(shown.w, shown.h))));
  const auto& icons = GameConfig::regionIcons;
  ASSERT_EQ(icons.size(), 106u);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    ASSERT_TRUE(icons[i]) << i;
    EXPECT_EQ(std::max(icons[i]->width(), icons[i]->height()), expected) << "picture " << i + 1;
    EXPECT_EQ(icons[i]->canReleasePixels(), i != 0) << "picture " << i + 1;
  }
}

// The menu's full-screen art is made for the largest screen; a smaller one keeps it at the size
// that covers it, and a larger one gets the picture as it is.
TEST_P(MenuThumbnailSize, TheBackgroundIsKeptAtTheSizeThatCoversTheScreen) {
  const auto [w, h] = GetParam();
  engine.screen() = {w, h, 160};
  startAt();
  GameObject* art = engine.find("BackgroundArt");
  ASSERT_TRUE(art);
  auto tex = art->getComponent<MeshRenderer>()->material->mainTexture();
  ASSERT_TRUE(tex);
  if (w >= 1080) {
    EXPECT_EQ(tex->width(), 1080);
    EXPECT_EQ(tex->height(), 1920);
  } else {
    EXPECT_GE(tex->width(), w);
    EXPECT_GE(tex->height(), h);
    EXPECT_LE(tex->height(), h + 1) << "no larger than the screen shows it";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuThumbnailSize,
                         ::testing::Values(ThumbnailScreen{540, 960}, ThumbnailScreen{360, 640}, ThumbnailScreen{1080, 1920}),
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace hb::test
