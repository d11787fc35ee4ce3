// The parents' corner: reached only through the grown-up check, its switches store what they
// show, and resetting all progress asks first and then leaves only the first picture open.
#include <gtest/gtest.h>

#include <filesystem>

#include "GrownUpHold.h"
#include "MenuFixture.h"
#include "parents/GrownUpCheck.h"
#include "parents/ParentsCorner.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class ParentsCornerTest : public MenuFixture {
 protected:
  ParentsCorner& corner() { return *engine.findObjectOfType<ParentsCorner>(); }
  GameObject& cornerPart(const std::string& path) { return object("Canvas/parentsPanel/" + path); }
  void openCorner() {
    tapObject(object("Canvas/ParentsButton"));
    backend.frames(1);
    ASSERT_FALSE(corner().isOpen()) << "the corner opened without the grown-up check";
    ASSERT_TRUE(holdGrownUpCheck(engine, backend));
    ASSERT_TRUE(corner().isOpen());
  }
  // Whether a switch shows "on": its knob on the right.
  bool switchOn(const std::string& name) {
    Transform* knob = cornerPart("ParentsCard/" + name + "Row/" + name).transform().find("Knob");
    return knob->gameObject().getComponent<RectTransform>()->anchoredPosition().x > 0;
  }
  void tapSwitch(const std::string& name) {
    tapObject(cornerPart("ParentsCard/" + name + "Row/" + name));
    backend.frames(1);
  }
};

TEST_F(ParentsCornerTest, SwitchesShowAndStoreEachSettingAndTheCheckCanBeSwitchedOff) {
  MainUiHandler& m = enterMenu();
  // A child's plain tap on the corner's button: the check comes, the corner stays shut.
  tapObject(object("Canvas/ParentsButton"));
  backend.seconds(1);
  EXPECT_FALSE(corner().isOpen());
  backend.backKey();
  backend.frames(2);
  EXPECT_EQ(GrownUpCheck::current(engine), nullptr);
  EXPECT_FALSE(engine.quitRequested());

  openCorner();
  EXPECT_FALSE(switchOn("RelaxedSwitch")) << "the clock is on by default";
  EXPECT_TRUE(switchOn("CheckSwitch"));
  EXPECT_TRUE(switchOn("MusicSwitch"));
  EXPECT_TRUE(switchOn("SoundSwitch"));

  tapSwitch("RelaxedSwitch");
  EXPECT_TRUE(GameConfig::isRelaxedMode());
  EXPECT_TRUE(switchOn("RelaxedSwitch"));
  tapSwitch("MusicSwitch");
  EXPECT_EQ(prefs.getInt("music"), 1);
  EXPECT_FALSE(switchOn("MusicSwitch"));
  EXPECT_EQ(m.bottomHeader->child(2)->getComponent<UiImage>()->spriteName(), "icon_music_off") << "the bar follows";
  tapSwitch("SoundSwitch");
  EXPECT_EQ(prefs.getInt("sound"), 1);
  tapSwitch("CheckSwitch");
  EXPECT_FALSE(GameConfig::isGrownUpCheckOn());

  // The back key closes the corner, not the game.
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(corner().isOpen());
  EXPECT_FALSE(engine.quitRequested());

  // With the check off, a way out opens at once, and so does the corner.
  tapObject(object("Canvas/bottomHeader/LikeButton"));
  backend.frames(1);
  EXPECT_EQ(urls.urls.size(), 1u);
  tapObject(object("Canvas/ParentsButton"));
  backend.frames(1);
  EXPECT_TRUE(corner().isOpen());
  EXPECT_FALSE(switchOn("CheckSwitch"));
}

TEST_F(ParentsCornerTest, ResettingAllProgressAsksFirstAndKeepsTheSettings) {
  prefs.setInt("CurrentPuzzle", 6);
  prefs.setInt("Mixer9isUnlocked", 1);
  prefs.setInt("Mixer2bestStars", 3);
  prefs.setInt("sound", 1);
  const auto painting = writeSavedPicture(2);
  enterMenu();
  ASSERT_FALSE(tile("Normal", "4")->child(0)->child(1)->activeSelf());
  openCorner();

  // Asked, and kept.
  tapObject(cornerPart("ParentsCard/ResetProgressButton"));
  backend.frames(1);
  ASSERT_TRUE(cornerPart("confirmResetPanel").activeSelf());
  tapObject(cornerPart("confirmResetPanel/ConfirmCard/KeepProgressButton"));
  backend.frames(1);
  EXPECT_FALSE(cornerPart("confirmResetPanel").activeSelf());
  EXPECT_EQ(prefs.getInt("CurrentPuzzle"), 6);
  EXPECT_TRUE(std::filesystem::exists(painting));

  // Asked again; the back key answers "keep" too.
  tapObject(cornerPart("ParentsCard/ResetProgressButton"));
  backend.frames(1);
  backend.backKey();
  backend.frames(1);
  EXPECT_FALSE(cornerPart("confirmResetPanel").activeSelf());
  EXPECT_TRUE(corner().isOpen());

  // And confirmed.
  tapObject(cornerPart("ParentsCard/ResetProgressButton"));
  backend.frames(1);
  tapObject(cornerPart("confirmResetPanel/ConfirmCard/ConfirmResetButton"));
  backend.frames(6);
  EXPECT_FALSE(prefs.hasKey("CurrentPuzzle"));
  EXPECT_FALSE(prefs.hasKey("Mixer9isUnlocked"));
  EXPECT_FALSE(prefs.hasKey("Mixer2bestStars"));
  EXPECT_FALSE(std::filesystem::exists(painting));
  EXPECT_EQ(prefs.getInt("sound"), 1) << "a setting, not progress";
  // The grid, built anew: picture 1 open, every other locked, no stars, no painting shown.
  ASSERT_TRUE(menu().gridBuilt());
  EXPECT_FALSE(tile("Normal", "0")->child(0)->child(1)->activeSelf());
  for (const char* n : {"1", "4", "8"}) EXPECT_TRUE(tile("Normal", n)->child(0)->child(1)->activeSelf()) << n;
  EXPECT_FALSE(tile("Normal", "1")->transform().find("Stars")->gameObject().activeSelf());
  EXPECT_EQ(tile("Normal", "1")->child(0)->getComponent<UiImage>()->spriteName(), "Mixer/Small/2");
}

}  // namespace
}  // namespace hb::test
