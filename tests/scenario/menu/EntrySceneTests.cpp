// The entry scene: the kept ad object, its video reward and the way on to the menu, which then
// still makes what the entry scene did not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MenuFixture.h"
#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "menu/EntryScenes.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;
using EntryTest = MenuFixture;

// Looks at root objects only, so a child with the same name is not counted. A duplicate made by a
// second scene start would show up here as 2.
int countNamed(Engine& e, const std::string& name) {
  int n = 0;
  for (GameObject* r : e.rootObjects())
    if (r->name == name) ++n;
  return n;
}

// One process goes through the entry scene, the entry scene again and then the menu, and the
// shared objects are counted after each step.
TEST_F(EntryTest, EntryFirstThenMenuEndsWithEverythingTheMenuNeeds) {
  startAt("Start");
  EXPECT_TRUE(GameConfig::isInitilized);
  EXPECT_EQ(countNamed(engine, "Mediation"), 1);
  EXPECT_EQ(SoundManager::instance, nullptr);  // the entry scene makes no sound object

  // Starting the entry scene again makes no second mediation object.
  engine.scenes().loadScene("Start");
  backend.frames(2);
  EXPECT_EQ(countNamed(engine, "Mediation"), 1);

  tapObject(object("Canvas/PlayButton"));
  backend.frames(2);
  // These two checks stop the test on failure, because the menu() call below needs a running menu
  // to return.
  ASSERT_EQ(engine.scenes().activeScene().buildIndex, 1);
  ASSERT_EQ(activeScene(), "Main");
  // The grid is not expected right after the scene switch; enterMenu gives the menu the same four
  // extra frames.
  backend.frames(4);
  EXPECT_EQ(countNamed(engine, "Mediation"), 1);
  EXPECT_EQ(countNamed(engine, "GameSounds"), 1);
  EXPECT_EQ(GameConfig::regionIcons.size(), 106u);
  EXPECT_TRUE(menu().gridBuilt());
  EXPECT_TRUE(analytics.has("initialize"));
}

constexpr const char* kRewarded = "You have been Rewarded";

// The strings before and after are the amount label's text around one video. The flag completes
// decides whether that video plays out or is skipped, and toast is the last message the player
// should see.
struct RewardCase {
  std::string name, before, after;
  bool completes;
  std::string toast;
};

class EntryRewardTest : public MenuFixture, public ::testing::WithParamInterface<RewardCase> {};

// Follows one video from tap to reward through the label's text: "3" becomes "6", while "abc" and
// "3x" count as 0 and give "3". A number at or past the largest signed 64-bit value ends at that
// value instead of wrapping round.
TEST_P(EntryRewardTest, VideoRewardRaisesTheAmount) {
  const RewardCase& c = GetParam();
  provideAds(c.completes);
  startAt("Start");
  auto* loader = engine.findObjectOfType<sceneloader>();
  ASSERT_NE(loader, nullptr);
  // Set after the scene has started, so the reward has to work from what the label holds at that
  // moment.
  loader->amount->text = c.before;
  backend.seconds(0.5f);  // the network loads its video
  tapObject(object("Canvas/RewardCard/videoBtn"));
  backend.frames(1);
  // The button is locked while the video runs, so a second tap cannot ask for another one.
  EXPECT_FALSE(loader->videoBtn->interactable);
  // Two seconds outlast the 1 s video set up by provideAds, so the result is in whichever way it
  // ends.
  backend.seconds(2.0f);
  EXPECT_TRUE(loader->videoBtn->interactable);
  EXPECT_EQ(loader->amount->text, c.after);
  ASSERT_FALSE(loader->toastsShown().empty());
  EXPECT_EQ(loader->toastsShown().back(), c.toast);
  // The event is static and outlives the scene, so a subscriber left behind would still be there
  // at the next reward.
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RewardCase.
void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << '"' << c.before << "\" " << (c.completes ? "completed" : "skipped");
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, which is why a case carries its own name.
std::string rewardCaseName(const ::testing::TestParamInfo<RewardCase>& p) { return p.param.name; }

// The mediation object of the scenes rewards 3 number hints a video.
INSTANTIATE_TEST_SUITE_P(Cases, EntryRewardTest,
                         ::testing::Values(RewardCase{"Completed", "3", "6", true, kRewarded},
                                           RewardCase{"CompletedOverNonNumber", "abc", "3", true, kRewarded},
                                           RewardCase{"CompletedOverHalfNumber", "3x", "3", true, kRewarded},
                                           RewardCase{"CompletedAtTheLargestNumber", "9223372036854775807",
                                                      "9223372036854775807", true, kRewarded},
                                           RewardCase{"CompletedOverANumberPastTheLargest", "99999999999999999999",
                                                      "9223372036854775807", true, kRewarded},
                                           RewardCase{"Skipped", "3", "3", false, "Video Skipped"}),
                         rewardCaseName);

// provideAds is not called here, so there is no network that could have a video. The toast is
// still up after one frame and gone 1.6 s later.
TEST_F(EntryTest, NoVideoReadyKeepsTheButtonClickable) {
  startAt("Start");
  auto* loader = engine.findObjectOfType<sceneloader>();
  loader->videoAd();
  backend.frames(1);
  EXPECT_EQ(loader->toastsShown().back(), "Video Not Available");
  EXPECT_TRUE(loader->videoBtn->interactable);
  EXPECT_TRUE(loader->Toast->activeSelf());
  backend.seconds(1.6f);
  EXPECT_FALSE(loader->Toast->activeSelf());
}

TEST_F(EntryTest, LevelLoaderGoesByNameAndStartAlwaysToBuildIndexOne) {
  startAt("Start");
  tapObject(object("Canvas/PicturesButton"));
  backend.frames(2);
  EXPECT_EQ(activeScene(), "Main");

  // From any scene, the start button goes to build index 1; a name nobody registered goes
  // nowhere and says so.
  engine.scenes().loadScene("Painter");
  backend.frames(1);
  GameObject& holder = engine.createObject("Buttons");
  holder.addComponent<uihandler>().onStartClick();
  backend.frames(1);
  EXPECT_EQ(activeScene(), "Main");
  // Emptied first so that the name found in the log below can only come from the LoadLevel call.
  engine.log().clear();
  auto& levels = engine.createObject("Levels").addComponent<LevelLoader>();
  levels.LoadLevel("Nowhere");
  backend.frames(1);
  EXPECT_EQ(activeScene(), "Main");
  EXPECT_TRUE(engine.log().contains("Nowhere"));
}

}  // namespace
}  // namespace hb::test
