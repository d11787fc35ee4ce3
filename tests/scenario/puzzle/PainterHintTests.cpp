// Each hint counter is refilled by its own reward: once a counter is empty its button offers a
// video, and a completed one sets the stored count of that kind to the kind's reward, touching
// no other kind. And the hint
// offer, the tutorial and the colour selection, opened while a rating slides in, give no
// painting back when they close.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "PainterFixture.h"
#include "ads/AdIds.h"
#include "ads/AdsMediation.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

// What a region should be, worked out here on its own terms: its most common reference colour
// among the pixels the rating tests, and how many those are.
struct Expected {
  Color32 colour;
  int tested = 0;
};
Expected expectedOf(MobilePaint& p, std::uint32_t label) {
  const auto ref = MobilePaintAccess::reference(p);
  std::map<std::array<std::uint8_t, 3>, int> counts;
  Expected e;
  for (const std::size_t i : p.regions().pixelsOf(label)) {
    const std::uint8_t* c = ref.data() + 4 * i;
    if (c[3] == 0 || (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 255)) continue;
    ++counts[{c[0], c[1], c[2]}];
    ++e.tested;
  }
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) {
      most = n;
      e.colour = {c[0], c[1], c[2], 255};
    }
  return e;
}

Color32 pixelAt(const std::vector<std::uint8_t>& px, std::size_t i) { return {px[4 * i], px[4 * i + 1], px[4 * i + 2], px[4 * i + 3]}; }

TEST_F(PainterFixture, HintsLeftAreUsedAtOnceAndAnEmptyCounterOffersTheRefillVideo) {
  for (int kind = 0; kind < 3; ++kind) GameConfig::setUserHints(kind, 3);
  openPainter(1);
  RegionsManager& m = manager();
  MobilePaint& p = paint();
  const RegionLabels& regions = p.regions();
  ASSERT_GT(regions.count(), 3);
  EXPECT_EQ(textOf("userHints0"), "3");

  // Flood fill: nothing is painted, so the largest region is the one to fill.
  std::uint32_t largest = 0;
  for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(regions.count()); ++r)
    if (expectedOf(p, r).tested > 0 && (largest == 0 || regions.info(r).pixelCount > regions.info(largest).pixelCount)) largest = r;
  const Expected want = expectedOf(p, largest);
  audio.clearJournal();
  tap("HintButton0");
  EXPECT_FALSE(shown("watchVideo")) << "a hint left is used, not offered";
  EXPECT_EQ(textOf("userHints0"), "2");
  EXPECT_EQ(GameConfig::getUserHints(0), 2);
  EXPECT_EQ(GameConfig::getUserHints(1), 3);
  EXPECT_EQ(effectCount("hint"), 1);
  const auto& px = MobilePaintAccess::pixels(p);
  const auto& marked = MobilePaintAccess::marked(p);
  for (const std::size_t i : regions.pixelsOf(largest)) {
    ASSERT_EQ(pixelAt(px, i), want.colour) << "pixel " << i;
    ASSERT_EQ(marked[i], 1);
  }
  EXPECT_EQ(MobilePaintAccess::colored(p), regions.info(largest).pixelCount) << "counted as if brushed";
  EXPECT_TRUE(std::equal(px.begin(), px.end(), p.tex->data().begin())) << "the texture shows it";
  const std::vector<std::uint8_t> filled = px;
  // It is one step that undo takes back, and the same fill again gives the same picture.
  tap("UndoButton");
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_EQ(px, MobilePaintAccess::maskPixels(p));
  tap("HintButton0");
  EXPECT_EQ(px, filled);
  EXPECT_EQ(textOf("userHints0"), "1");

  // Blink: the regions still wrong (all but the filled one) blink for two seconds over the
  // picture, which stays as it is.
  const float blinkStart = engine.time().time;
  tap("HintButton1");
  EXPECT_EQ(textOf("userHints1"), "2");
  ASSERT_TRUE(shown("blinkOverlay"));
  const auto marks = object("blinkOverlay").getComponent<MeshRenderer>()->material->mainTexture()->data();
  std::vector<int> markedIn(static_cast<std::size_t>(regions.count()) + 1, 0);
  for (std::size_t i = 0; i < marks.size() / 4; ++i)
    if (marks[4 * i + 3] > 0) ++markedIn[regions.atIndex(i)];
  EXPECT_EQ(markedIn[RegionLabels::kOutline], 0) << "no outline blinks";
  EXPECT_EQ(markedIn[largest], 0) << "the filled region is right";
  for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(regions.count()); ++r)
    if (r != largest && expectedOf(p, r).tested > 0) {
      EXPECT_GT(markedIn[r], regions.info(r).pixelCount / 4) << "region " << r;
    }
  // It blinks: on and off in turn until two seconds are up, then off for good.
  int on = 0, off = 0;
  while (engine.time().time < blinkStart + RegionsManager::kBlinkSeconds - 0.05f) {
    backend.frames(1);
    (shown("blinkOverlay") ? on : off) += 1;
  }
  EXPECT_GT(on, 30);
  EXPECT_GT(off, 20);
  backend.seconds(0.1f);
  for (int i = 0; i < 30; ++i, backend.frames(1)) ASSERT_FALSE(shown("blinkOverlay"));
  EXPECT_EQ(px, filled);

  // Numbers: every region shows the number of the button that paints it, or a swatch of the
  // colour to mix, at a point inside it, following the view; gone after five seconds.
  std::vector<Color32> buttons;
  for (int b = 0; b < 8; ++b) buttons.push_back(Color32::fromColor(object("ColorButton" + std::to_string(b)).getComponent<UiImage>()->color));
  tap("HintButton2");
  EXPECT_EQ(textOf("userHints2"), "2");
  Camera& cam = mainCamera();
  auto labelsOnShow = [&] {
    std::vector<GameObject*> out;
    for (Transform* t : object("hintLabels").transform().children())
      if (!t->gameObject().isDestroying()) out.push_back(&t->gameObject());
    return out;
  };
  auto checkPlaces = [&] {
    for (GameObject* label : labelsOnShow()) {
      const std::uint32_t r = static_cast<std::uint32_t>(std::stoul(label->name.substr(std::string("RegionLabel").size())));
      const RegionReference::Region& where = p.regionReference().region(r);
      EXPECT_EQ(regions.at(where.centreX, where.centreY), r) << "inside its region, off the outlines";
      const Vec3 s = cam.worldToScreenPoint(p.texelToWorld(where.centreX, where.centreY));
      EXPECT_NEAR(label->transform().position().x, s.x, 0.5f);
      EXPECT_NEAR(label->transform().position().y, s.y, 0.5f);
    }
  };
  int numbered = 0, swatches = 0, shownCount = 0;
  for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(regions.count()); ++r) {
    const Expected e = expectedOf(p, r);
    if (e.tested == 0) continue;
    ++shownCount;
    SCOPED_TRACE(r);
    GameObject& label = object("RegionLabel" + std::to_string(r));
    int closest = 0;
    auto distance = [&](Color32 c) { return std::hypot(c.r - e.colour.r, c.g - e.colour.g, c.b - e.colour.b); };
    for (int b = 1; b < 8; ++b)
      if (distance(buttons[static_cast<std::size_t>(b)]) < distance(buttons[static_cast<std::size_t>(closest)])) closest = b;
    std::vector<Text*> texts;
    label.getComponentsInChildren(texts);
    std::vector<UiImage*> images;
    label.getComponentsInChildren(images);
    if (distance(buttons[static_cast<std::size_t>(closest)]) <= RegionsManager::kCloseColour) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0]->text, std::to_string(closest + 1));
      ++numbered;
    } else {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(Color32::fromColor(images.back()->color), e.colour) << "the swatch is the colour to mix";
      ++swatches;
    }
  }
  EXPECT_EQ(static_cast<int>(labelsOnShow().size()), shownCount);
  EXPECT_GT(numbered, 0);
  EXPECT_GT(swatches, 0) << "picture 1's sky and white are mixed, not on a button";
  checkPlaces();
  // Zoomed in and panned, as two fingers would: the labels go with their regions.
  const Vec3 before = object("RegionLabel" + std::to_string(largest)).transform().position();
  cam.orthographicSize = 700;
  m.transform().localPosition = {120, -80, 0};
  backend.frames(1);
  checkPlaces();
  EXPECT_GT(std::abs(object("RegionLabel" + std::to_string(largest)).transform().position().x - before.x), 10);
  backend.seconds(5.0f);
  EXPECT_TRUE(labelsOnShow().empty());
  m.transform().localPosition = {0, 0, 0};
  cam.orthographicSize = 1300;

  // An empty counter offers the refill video, which refills it to the reward.
  GameConfig::setUserHints(0, 0);
  waitForVideo();
  tap("HintButton0");
  EXPECT_TRUE(shown("watchVideo"));
  EXPECT_EQ(px, filled) << "an offer paints nothing";
  tap("WatchVideoButton");
  ASSERT_TRUE(runUntil([] { return AdsMediation::rewardUserNow.subscriberCount() == 0; }, 3));
  EXPECT_EQ(GameConfig::getUserHints(0), AdIds::instance->floodfillHintsReward);
  EXPECT_EQ(textOf("userHints0"), std::to_string(AdIds::instance->floodfillHintsReward));
  // And the refilled counter gives hints again.
  tap("HintButton0");
  EXPECT_EQ(GameConfig::getUserHints(0), AdIds::instance->floodfillHintsReward - 1);
  EXPECT_FALSE(shown("watchVideo"));
}

TEST_F(PainterFixture, AHintWithNothingToDoIsKept) {
  struct Case {
    const char* what;
    int kind;
    std::function<void()> arrange;
    const char* toast;  // shown, or null
  };
  const std::vector<Case> cases = {
      {"fill on a rated picture", 0, [this] { tap("DoneeButton"); }, nullptr},
      {"blink on a rated picture", 1, [this] { tap("DoneeButton"); }, nullptr},
      {"numbers on a rated picture", 2, [this] { tap("DoneeButton"); }, nullptr},
      {"fill with every region right", 0, [this] { paintLikeTheReference(); }, "Everything is painted right!"},
      {"blink with every region right", 1, [this] { paintLikeTheReference(); }, "Everything is painted right!"},
      {"blink while one blinks", 1, [this] { tap("HintButton1"); }, nullptr},
      {"numbers while they are shown", 2, [this] { tap("HintButton2"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind = 0; kind < 3; ++kind) GameConfig::setUserHints(kind, 3);
    openPainter(2);
    c.arrange();
    const int left = GameConfig::getUserHints(c.kind);
    const std::vector<std::uint8_t> before = MobilePaintAccess::pixels(paint());
    const std::size_t toasts = manager().toastsShown().size();
    tap("HintButton" + std::to_string(c.kind));
    backend.frames(1);
    EXPECT_EQ(GameConfig::getUserHints(c.kind), left);
    EXPECT_EQ(textOf("userHints" + std::to_string(c.kind)), std::to_string(left));
    EXPECT_FALSE(shown("watchVideo"));
    EXPECT_TRUE(MobilePaintAccess::pixels(paint()) == before);
    if (c.toast) {
      ASSERT_EQ(manager().toastsShown().size(), toasts + 1);
      EXPECT_EQ(manager().toastsShown().back(), c.toast);
    }
  }
}

TEST_F(PainterFixture, ACompletedVideoReplacesTheChosenKindsCountWithThatKindsReward) {
  openPainter(1);
  RegionsManager& m = manager();
  ASSERT_TRUE(AdIds::instance);
  // Rewards that tell the kinds apart.
  AdIds::instance->floodfillHintsReward = 4;
  AdIds::instance->blinkHintsReward = 5;
  AdIds::instance->numberHintsReward = 6;
  // The video is offered only once a counter is empty.
  useUpHints();

  struct Case {
    int kind;
    int reward;
    std::vector<int> countsAfter;  // kinds 0, 1, 2
  };
  const Case cases[] = {
      {0, 4, {4, 0, 0}},
      {2, 6, {4, 0, 6}},
      {1, 5, {4, 5, 6}},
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
        useUpHints();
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
  useUpHints();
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
  useUpHints();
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
