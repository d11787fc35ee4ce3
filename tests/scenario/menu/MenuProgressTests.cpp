// The menu shows the player's progress without words: best stars on rated pictures, corner
// badges for what a long press offers, a grid that fills wide windows and scrolls by the wheel.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class MenuProgressTest : public MenuFixture {
 protected:
  GameObject& part(const std::string& tileName, const std::string& child) {
    GameObject* t = tile("Normal", tileName);
    EXPECT_NE(t, nullptr) << tileName;
    Transform* found = t ? t->transform().find(child) : nullptr;
    if (!found) throw std::runtime_error("tile " + tileName + " has no " + child);
    return found->gameObject();
  }
  std::string starSprites(const std::string& tileName) {
    std::string out;
    for (int k = 0; k < 3; ++k)
      out += part(tileName, "Stars/Star" + std::to_string(k)).getComponent<UiImage>()->spriteName() == "star_filled" ? '*' : '.';
    return out;
  }
  bool badgeShown(const std::string& tileName) { return part(tileName, "TileBadge").activeSelf(); }
};

TEST_F(MenuProgressTest, RatedPicturesShowTheirBestStarsAndBadgesOfferWhatALongPressWould) {
  prefs.setInt("CurrentPuzzle", 4);
  prefs.setInt("Mixer1bestStars", 3);
  prefs.setInt("Mixer2bestStars", 2);
  prefs.setInt("Mixer3bestStars", 1);  // tried, not finished: stars, but no painting to go on with
  writeSavedPicture(1);
  writeSavedPicture(2);
  MainUiHandler& m = enterMenu();

  EXPECT_EQ(starSprites("0"), "***");
  EXPECT_EQ(starSprites("1"), "**.");
  EXPECT_EQ(starSprites("2"), "*..");
  EXPECT_FALSE(part("3", "Stars").activeSelf()) << "never rated";
  EXPECT_TRUE(badgeShown("0"));
  EXPECT_TRUE(badgeShown("1"));
  EXPECT_FALSE(badgeShown("2"));
  EXPECT_FALSE(badgeShown("3")) << "open, nothing saved: a tap is all it needs";
  EXPECT_TRUE(badgeShown("4")) << "locked: the video badge";
  EXPECT_EQ(part("4", "TileBadge/Icon").getComponent<UiImage>()->spriteName(), "icon_video");
  EXPECT_FALSE(tile("Ad", "0")->transform().find("TileBadge")->gameObject().activeSelf());

  // The painting's badge opens the continue panel, as a long press does.
  tapObject(part("1", "TileBadge"));
  backend.seconds(1.1f);
  EXPECT_NEAR(m.continuePanel->transform().position().y, m.positionTaker->position().y, 0.01f);
  EXPECT_EQ(GameConfig::regionNumber, 2);
  EXPECT_EQ(activeScene(), "Main") << "the badge is no tap on the tile";
  backend.backKey();
  backend.seconds(1.1f);

  // The lock's badge opens the unlock panel.
  tapObject(part("4", "TileBadge"));
  backend.seconds(1.1f);
  EXPECT_NEAR(m.unlockPanel->transform().position().y, m.overlay->transform().position().y, 0.01f);
  EXPECT_EQ(GameConfig::regionNumber, 5);
}

TEST_F(MenuProgressTest, TheGridUsesAsManyColumnsAsFit) {
  struct Case {
    int w, h;
    int columns;
  };
  for (const Case c : {Case{540, 960, 3}, Case{1280, 800, 8}, Case{800, 1280, 3}, Case{2048, 1536, 7}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine.screen() = {c.w, c.h, 160};
    GameConfig::restoreInitialState();
    GameConfig::bind(prefs, data.path());
    MainUiHandler::restoreInitialState();
    startAt();
    backend.frames(6);
    // Tiles of the first row share its top.
    const float top = tile("Ad", "0")->getComponent<RectTransform>()->screenRectTopLeft().y;
    int inFirstRow = 0;
    for (Transform* t : menu().scrollerContent->children())
      inFirstRow += std::abs(t->gameObject().getComponent<RectTransform>()->screenRectTopLeft().y - top) < 1;
    EXPECT_EQ(inFirstRow, c.columns);
    for (auto* root : engine.rootObjects()) engine.destroy(*root);
    backend.frames(1);
  }
}

TEST_F(MenuProgressTest, TheWheelScrollsTheGridUnderTheCursorOnly) {
  enterMenu();
  ScrollRect* grid = menu().scrollerContent->gameObject().getComponentInParent<ScrollRect>();
  ASSERT_NEAR(grid->verticalNormalizedPosition(), 1, 1e-4);
  const Rect view = grid->gameObject().getComponent<RectTransform>()->screenRectTopLeft();

  backend.wheel({view.center().x, view.y - 30}, -3);  // over the title, not the grid
  backend.frames(2);
  EXPECT_NEAR(grid->verticalNormalizedPosition(), 1, 1e-4);

  backend.wheel(view.center(), -3);  // towards the player: further down the list
  backend.frames(2);
  const float down = grid->verticalNormalizedPosition();
  EXPECT_LT(down, 0.99f);
  backend.wheel(view.center(), 2);
  backend.frames(2);
  EXPECT_GT(grid->verticalNormalizedPosition(), down);
  backend.wheel(view.center(), 50);  // far past the top: it rests there
  backend.frames(2);
  EXPECT_NEAR(grid->verticalNormalizedPosition(), 1, 1e-4);
}

}  // namespace
}  // namespace hb::test
