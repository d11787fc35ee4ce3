// GameConfig: first-run state, the stored progress and its keys, custom colours, paths and the
// lock rule.
#include "state/GameConfig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>

#include "EngineFixture.h"
#include "platform/storage/Prefs.h"

namespace hb {
namespace {

using platform::Color;
using platform::Prefs;

// Checks GameConfig's static state and stored values, mostly by writing through GameConfig and
// reading the raw key, or the other way round, so key names and text formats are pinned along with
// behaviour. The fixture resets the static fields and binds an empty in-memory store before its
// tests, then unbinds and resets afterwards, so one test's changes don't reach the next. Tests
// about restarts and deleted files stand outside the fixture, use a temporary folder and must bind
// and unbind for themselves. The colour text tests call free functions and need no store.
class GameConfigTest : public ::testing::Test {
 protected:
  // The prefs member is already constructed when this body runs, although it is declared further
  // down, so binding to it here is valid. The trailing slash in the path is deliberate: the path
  // test expects it to be dropped.
  GameConfigTest() {
    GameConfig::restoreInitialState();
    GameConfig::bind(prefs, "/data/huebrush/");
  }
  // A destructor body runs before the members are destroyed, so GameConfig lets go of prefs while
  // it still exists.
  ~GameConfigTest() override {
    GameConfig::unbind();
    GameConfig::restoreInitialState();
  }
  Prefs prefs = Prefs::inMemory();
};

TEST_F(GameConfigTest, FirstRunOpensOnlyPictureOneWithFullHintsAndSoundOn) {
  EXPECT_EQ(GameConfig::regionNumber, 1);
  EXPECT_EQ(GameConfig::folderName, "Mixer");
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_TRUE(GameConfig::tutorialShown);
  EXPECT_EQ(GameConfig::TotalPuzzles, 106);
  EXPECT_FALSE(GameConfig::isInitilized);
  EXPECT_TRUE(GameConfig::regionIcons.empty());

  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
  // The current picture is 1 in an empty store, so 1 is open and 2 is the first locked one.
  EXPECT_FALSE(GameConfig::isPictureLocked(1));
  EXPECT_TRUE(GameConfig::isPictureLocked(2));
  for (int type : {0, 1, 2}) EXPECT_EQ(GameConfig::getUserHints(type), 9) << type;
  // An absent key reads as 0 here, and for the sound settings 0 has to mean on, since nothing is
  // stored on a first run.
  EXPECT_EQ(GameConfig::getRegionProgress("music"), 0);
  EXPECT_EQ(GameConfig::getRegionProgress("sound"), 0);
  EXPECT_EQ(GameConfig::IsGameRated(), 0);
  EXPECT_EQ(GameConfig::IsTutorialSkiped(), 0);
  EXPECT_EQ(GameConfig::getRegionCustomColor("NewColor_0"), "");
  EXPECT_EQ(GameConfig::getCustomColor(0), std::nullopt);
  EXPECT_TRUE(prefs.entries().empty());  // reading writes nothing
}

TEST_F(GameConfigTest, StateDumpListsEveryFieldInOrder) {
  GameConfig::regionIcons.resize(3);
  GameConfig::folderName = "Animals";
  const auto fields = GameConfig::fields();
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields.front().first, "regionIcons");
  // The icon list is dumped as its length, here 3 after the resize, not as its contents.
  EXPECT_EQ(std::get<int>(fields.front().second), 3);
  // Position matters as well as the name: code that reads the dump by index would break if a field
  // were inserted before this one.
  EXPECT_EQ(fields[5].first, "folderName");
  EXPECT_EQ(std::get<std::string>(fields[5].second), "Animals");
  EXPECT_EQ(fields.back().first, "tutorialShown");
  EXPECT_EQ(std::get<bool>(fields.back().second), true);
}

TEST_F(GameConfigTest, KeysOfTheStore) {
  struct Hint {
    int type;
    const char* name;
  };
  // Types outside 0 to 2 have no name of their own and give an empty one, so their hints all share
  // a single empty key.
  for (auto [type, name] : {Hint{0, "floodFillHints"}, Hint{1, "hiddenRegionHints"}, Hint{2, "numberHints"},
                            Hint{3, ""}, Hint{-1, ""}})
    EXPECT_EQ(GameConfig::getHintName(type), name) << type;

  GameConfig::setUserHints(1, 4);
  // The fallback of -1 can't be mistaken for the stored 4, so a wrong key name fails here.
  EXPECT_EQ(prefs.getInt("hiddenRegionHints", -1), 4);
  EXPECT_EQ(GameConfig::getUserHints(1), 4);
  // Storing type 1 leaves type 0 without a value, so it still reads as the full 9.
  EXPECT_EQ(GameConfig::getUserHints(0), 9);

  GameConfig::SetRateGame();
  GameConfig::SetTutorialSkip();
  EXPECT_EQ(prefs.getInt("rate_game", 0), 1);
  EXPECT_EQ(prefs.getInt("tutorial_skip", 0), 1);
  EXPECT_EQ(GameConfig::IsGameRated(), 1);
  EXPECT_EQ(GameConfig::IsTutorialSkiped(), 1);

  // Folder, number and suffix are joined without separators. Changing this form would orphan the
  // unlocks already stored on a player's device.
  EXPECT_EQ(GameConfig::unlockKey("Mixer", 12), "Mixer12isUnlocked");
  EXPECT_EQ(GameConfig::newColorKey(0), "NewColor_0");
  EXPECT_EQ(GameConfig::newColorKey(13), "NewColor_13");

  GameConfig::setRegionProgress(GameConfig::unlockKey(GameConfig::folderName, 12), 1);
  EXPECT_EQ(prefs.getInt("Mixer12isUnlocked", 0), 1);
  GameConfig::setRegionCustomColor("NewColor_1", "0.2,0.4,0.6");
  EXPECT_EQ(GameConfig::getRegionCustomColor("NewColor_1"), "0.2,0.4,0.6");
  GameConfig::deleteFromPref("NewColor_1");
  EXPECT_FALSE(prefs.hasKey("NewColor_1"));
}

TEST(CustomColorText, FormatsSevenSignificantDigitsWithADot) {
  struct Case {
    float r, g, b;
    const char* text;
  };
  // Leading zeros don't count as significant digits: 1/255 is 0.00392156863 and is written as
  // 0.003921569. Negative zero loses its sign, and 0.00001 switches to exponent form, which the
  // parser must therefore accept.
  const Case cases[] = {
      {1, 128 / 255.0f, 0, "1,0.5019608,0"},
      {1, 0, 0, "1,0,0"},
      {0.2f, 0.4f, 0.6f, "0.2,0.4,0.6"},
      {1 / 3.0f, 1 / 255.0f, -0.0f, "0.3333333,0.003921569,0"},
      {0.00001f, 0.5f, 1, "1e-05,0.5,1"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCustomColor(c.r, c.g, c.b), c.text);
}

TEST(CustomColorText, ParsesThreeNumbersAndRejectsEverythingElse) {
  struct Case {
    const char* text;
    std::optional<Color> colour;
  };
  // Spaces around a number and a leading plus are allowed, but each of the first three pieces must
  // be a whole finite number: an empty piece, trailing letters, nan and inf each reject the entire
  // text. Alpha comes back as 1 whatever a fourth piece says.
  const Case cases[] = {
      {"1,0,0", Color{1, 0, 0, 1}},
      {"0.2,0.4,0.6", Color{0.2f, 0.4f, 0.6f, 1}},
      {"0.2,0.4,0.6,0.9", Color{0.2f, 0.4f, 0.6f, 1}},  // only the first three pieces count
      {" 0.5, +0.25 ,1e-05", Color{0.5f, 0.25f, 0.00001f, 1}},
      {"nil", std::nullopt},
      {"", std::nullopt},
      {"1,0", std::nullopt},
      {"1,,0", std::nullopt},
      {"red,green,blue", std::nullopt},
      {"1;0;0", std::nullopt},
      {"1,0,0x", std::nullopt},
      {"nan,0,0", std::nullopt},
      {"1,inf,0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseCustomColor(c.text), c.colour);
  }
  // Round trip: the text form keeps a picker colour to within float precision of 7 digits.
  for (float g : {128 / 255.0f, 1 / 3.0f, 0.999999f}) {
    auto back = parseCustomColor(formatCustomColor(1, g, 0));
    // Stops the test before the next line would dereference an empty result.
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->g, g, 1e-7f);
  }
}

// A phone set to German writes "0,5" for one half with printf and streams; the stored text
// must not change with the phone's language.
TEST(CustomColorText, DoesNotDependOnTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string oldC = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  // The C locale steers printf and the C++ global locale steers newly made streams, so both are
  // switched to cover either way of formatting.
  std::locale oldCpp = std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const std::string printed = probe;
  const std::string text = formatCustomColor(1, 128 / 255.0f, 0);
  const auto parsed = parseCustomColor("0.2,0.4,0.6");
  // Both locales are put back before any check, so a failed check can't leave German formatting to
  // later tests. Setting a named C++ locale also sets the C one, which is why the C locale is
  // restored last.
  std::locale::global(oldCpp);
  std::setlocale(LC_ALL, oldC.c_str());

  EXPECT_EQ(printed, "0,5");  // the locale really is in effect
  EXPECT_EQ(text, "1,0.5019608,0");
  EXPECT_EQ(parsed, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(GameConfigTest, CustomColoursOfTheButtons) {
  GameConfig::setCustomColor(2, Color{1, 0, 0, 0.3f});
  // Only red, green and blue are stored; the alpha of 0.3 is dropped.
  EXPECT_EQ(prefs.getString("NewColor_2", "nil"), "1,0,0");
  EXPECT_EQ(GameConfig::getCustomColor(2), (Color{1, 0, 0, 1}));  // read back opaque

  // Damaged or foreign values read as "no custom colour": the button keeps its own.
  for (const char* stored : {"nil", "garbage", "1,0", ""}) {
    SCOPED_TRACE(stored);
    prefs.setString("NewColor_3", stored);
    EXPECT_EQ(GameConfig::getCustomColor(3), std::nullopt);
  }
  // A number stored under a colour key is of the wrong type and must read as no colour, not as the
  // text 7.
  prefs.setInt("NewColor_4", 7);
  EXPECT_EQ(GameConfig::getCustomColor(4), std::nullopt);
}

TEST_F(GameConfigTest, PathsOfThePictureFiles) {
  // The slash at the end of the bound path is gone, so the joined paths below contain no double
  // slash.
  EXPECT_EQ(GameConfig::persistentDataPath(), "/data/huebrush");
  EXPECT_EQ(GameConfig::regionIconPath(), "/data/huebrush/Mixer");
  EXPECT_EQ(GameConfig::getTargetTexturePath(), "/data/huebrush/Mixer/TargetTexture");
  EXPECT_EQ(GameConfig::targetTextureFilePath(7), "/data/huebrush/Mixer/TargetTexture/7.png");
  // The version without a number follows the static folderName and regionNumber, so changing
  // either one redirects it at once.
  GameConfig::regionNumber = 7;
  EXPECT_EQ(GameConfig::getTargetTextureFilePath(), "/data/huebrush/Mixer/TargetTexture/7.png");

  // The menu's URL for list position k names the same file as the painting screen's path.
  GameConfig::folderName = "Animals";
  GameConfig::regionNumber = 3;
  // List positions count from 0 and pictures from 1: position 2 is picture 3, so both sides end in
  // Animals/TargetTexture/3.png.
  EXPECT_EQ(GameConfig::targetTextureUrl("Animals", 2), "file://" + GameConfig::getTargetTextureFilePath());

  EXPECT_EQ(GameConfig::screenshotPath(), "/data/huebrush/screenshot.png");
  std::tm when{};
  // In std::tm days count from 1 but months from 0 and years from 1900, so 5, 2 and 124 must come
  // out as 05-03-2024.
  when.tm_mday = 5;
  when.tm_mon = 2;
  when.tm_year = 124;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 2;
  EXPECT_EQ(GameConfig::capturedScreenshotPath(when), "/data/huebrush/05-03-2024_09:07:02_screenshot.png");
}

// Finishing a picture opens the next one and never locks again what was already open.
TEST_F(GameConfigTest, LockRule) {
  struct Case {
    std::optional<int> stored;
    int finished;
    int expected;
  };
  // The result is the larger of the stored number and finished + 1. Stored 5 with 2 finished stays
  // 5, while stored 3 with 7 finished becomes 8. A missing value or 0 counts as 1, and INT_MAX
  // stays as it is because adding 1 would overflow.
  const Case cases[] = {
      {std::nullopt, 1, 2}, {1, 1, 2}, {5, 2, 5}, {9, 2, 9}, {2, 2, 3}, {3, 7, 8}, {0, 1, 2}, {1, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    // The -999 appears only in the failure message, to mark a case that starts without a stored
    // value.
    SCOPED_TRACE(::testing::Message() << "stored " << c.stored.value_or(-999) << ", finished " << c.finished);
    if (c.stored)
      prefs.setInt("CurrentPuzzle", *c.stored);
    else
      prefs.deleteKey("CurrentPuzzle");
    GameConfig::recordFinishedPicture(c.finished);
    EXPECT_EQ(prefs.getInt("CurrentPuzzle", -1), c.expected);
  }

  prefs.setInt("CurrentPuzzle", 4);
  // A picture is open when its number is not above the current one: with 4 stored, 1 to 4 are open
  // and 5 is locked.
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(GameConfig::isPictureLocked(n)) << n;
  EXPECT_TRUE(GameConfig::isPictureLocked(5));
  // A nonsense stored value never locks the first picture.
  prefs.setInt("CurrentPuzzle", -3);
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
  EXPECT_FALSE(GameConfig::isPictureLocked(1));
  // Text under a number key falls back to the first picture as well.
  prefs.setString("CurrentPuzzle", "lots");
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
}

// The progress of a run is there in the next one.
TEST(GameConfigStore, ProgressSurvivesARestart) {
  test::TempDir dir;
  // A real file is needed here, because an in-memory store would vanish with its Prefs object.
  const auto file = std::filesystem::path(dir.path()) / Prefs::kFileName;
  {
    Prefs prefs = Prefs::open(file);
    GameConfig::bind(prefs, dir.path());
    GameConfig::recordFinishedPicture(1);
    // Finishing 1 moves the current picture to 2, and finishing 2 moves it to 3, the value
    // expected after reopening.
    GameConfig::recordFinishedPicture(2);
    GameConfig::setUserHints(2, 5);
    GameConfig::setCustomColor(0, Color{0.2f, 0.4f, 0.6f, 1});
    // Hints of an unknown type live under the empty key, however the empty key is spelt.
    GameConfig::setUserHints(7, 2);
    // Types 7 and -1 both map to the empty key, so the 2 stored for one is read back for the
    // other.
    EXPECT_EQ(GameConfig::getUserHints(-1), 2);
    // A default string_view has a null data pointer but still names the same empty key, so this 4
    // replaces the 2 and is what the empty literal reads after the restart.
    GameConfig::setRegionProgress(std::string_view{}, 4);
    GameConfig::unbind();
  }
  Prefs prefs = Prefs::open(file);
  GameConfig::bind(prefs, dir.path());
  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 3);
  EXPECT_EQ(GameConfig::getUserHints(2), 5);
  EXPECT_EQ(GameConfig::getCustomColor(0), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(GameConfig::getRegionProgress(""), 4);
  GameConfig::deleteFromPref(std::string_view{});
  GameConfig::unbind();
  // Opened while the second store is still alive, so the deletion must already have reached the
  // file without waiting for that store to close.
  Prefs again = Prefs::open(file);
  EXPECT_FALSE(again.hasKey(""));
}

// A picture opened by a video stays open in its own category, whatever "CurrentPuzzle" says.
TEST_F(GameConfigTest, UnlockKeyOpensItsPictureInItsCategoryOnly) {
  // With 2 current, pictures 3, 7 and 8 would all be locked by number. The stored 1 opens 7, the
  // stored 0 doesn't open 8, and Animals has no key of its own, so its 7 stays locked.
  prefs.setInt("CurrentPuzzle", 2);
  prefs.setInt("Mixer7isUnlocked", 1);
  prefs.setInt("Mixer8isUnlocked", 0);
  EXPECT_FALSE(GameConfig::isPictureLocked("Mixer", 7));
  EXPECT_TRUE(GameConfig::isPictureLocked("Mixer", 8));
  EXPECT_TRUE(GameConfig::isPictureLocked("Animals", 7));
  EXPECT_TRUE(GameConfig::isPictureLocked("Mixer", 3));
  GameConfig::folderName = "Mixer";
  // Without a category argument the lock check uses folderName, so it finds the Mixer key.
  EXPECT_FALSE(GameConfig::isPictureLocked(7));
}

TEST_F(GameConfigTest, BestStarsKeepTheHighestRating) {
  struct Case {
    int rating;
    int best;
  };
  EXPECT_EQ(GameConfig::getBestStars("Mixer", 4), 0);
  // The steps build on each other: 1 then 3 raise the best, 2 and 0 are lower and change nothing,
  // and 7 is beyond the top rating of 3 and leaves 3 in place.
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{2, 3}, Case{0, 3}, Case{7, 3}}) {
    GameConfig::recordStars("Mixer", 4, c.rating);
    EXPECT_EQ(GameConfig::getBestStars("Mixer", 4), c.best) << "after a rating of " << c.rating;
  }
  EXPECT_EQ(prefs.getInt("Mixer4bestStars"), 3);
  EXPECT_EQ(GameConfig::getBestStars("Mixer", 5), 0);
  prefs.setInt("Mixer5bestStars", 12);  // damaged: reads as never rated
  EXPECT_EQ(GameConfig::getBestStars("Mixer", 5), 0);
}

TEST_F(GameConfigTest, ParentsSettingsDefaultToTheClockAndTheCheck) {
  EXPECT_FALSE(GameConfig::isRelaxedMode());
  EXPECT_TRUE(GameConfig::isGrownUpCheckOn());
  prefs.setInt("relaxedMode", 1);
  // The stored number runs opposite to the question: 1 switches the check off, so an absent key,
  // read as 0, leaves it on.
  prefs.setInt("grownUpCheck", 1);
  EXPECT_TRUE(GameConfig::isRelaxedMode());
  EXPECT_FALSE(GameConfig::isGrownUpCheckOn());
}

TEST(GameConfigStore, ResettingProgressKeepsTheSettingsAndDropsEveryPainting) {
  test::TempDir dir;
  Prefs prefs = Prefs::inMemory();
  GameConfig::bind(prefs, dir.path());
  // Two categories are filled because the reset must reach every category's paintings, not just
  // those of the current folderName.
  for (const char* category : {"Mixer", "Animals"}) {
    std::filesystem::create_directories(std::filesystem::path(dir.path()) / category / "TargetTexture");
    std::ofstream(std::filesystem::path(dir.path()) / category / "TargetTexture" / "1.png") << "png";
  }
  std::ofstream(std::filesystem::path(dir.path()) / "prefs-note.txt") << "kept";
  // The first three keys are progress and must go; the last three are settings or hints and must
  // stay. The reset therefore can't simply empty the store.
  prefs.setInt("CurrentPuzzle", 9);
  prefs.setInt("Mixer12isUnlocked", 1);
  prefs.setInt("Animals2bestStars", 3);
  prefs.setInt("music", 1);
  prefs.setInt("relaxedMode", 1);
  prefs.setInt("floodFillHints", 4);
  GameConfig::regionIcons.resize(5);

  GameConfig::resetAllProgress();

  EXPECT_EQ(GameConfig::getCurrentPuzzle(), 1);
  // Picture 12 locks again only if both the current number and its own unlock key were reset.
  EXPECT_TRUE(GameConfig::isPictureLocked("Mixer", 12));
  EXPECT_EQ(GameConfig::getBestStars("Animals", 2), 0);
  EXPECT_EQ(prefs.getInt("music"), 1);
  EXPECT_EQ(prefs.getInt("relaxedMode"), 1);
  EXPECT_EQ(prefs.getInt("floodFillHints"), 4);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "Mixer" / "TargetTexture"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "Animals" / "TargetTexture"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / "prefs-note.txt"));
  // Icons loaded earlier would still show the deleted paintings, so the list is emptied along with
  // the files.
  EXPECT_TRUE(GameConfig::regionIcons.empty());
  GameConfig::unbind();
  // The fixture isn't used here, so the static fields are reset by hand for the tests that follow.
  GameConfig::restoreInitialState();
}

}  // namespace
}  // namespace hb
