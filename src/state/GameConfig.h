// The game's process-wide state: what outlives a scene (chosen category and picture, scroll
// positions, first-start flag, shared switches), every access to stored progress, the register
// of every preference key and file the game uses, and the paths of the picture files.
#pragma once
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace hb::platform {
class Prefs;
class Texture;
}  // namespace hb::platform

namespace hb {

// The text form of a custom colour: red, green and blue in 0..1, each in general decimal form
// with at most 7 significant digits and '.' as the decimal point whatever the process locale,
// joined by ","; no alpha. (1, 128/255, 0) gives "1,0.5019608,0".
std::string formatCustomColor(float r, float g, float b);
// Reads that form back as an opaque colour. Only the first three comma-separated pieces count;
// nullopt when there are fewer, or one is not a finite number (a damaged value reads as "no
// custom colour" instead of taking the colour buttons down).
std::optional<platform::Color> parseCustomColor(std::string_view text);

// Everything is static and lives for the whole process: the fields take their initial values
// once, on first use, and scene changes never reset them; any screen reads and writes them
// directly, and a field write has no side effect. The preference store and the data folder are
// reached through bind(), which the program calls once at start (tests bind their own store).
// Main thread only.
class GameConfig {
 public:
  GameConfig() = default;  // no instance carries state

  // ---- State fields, initial values as at process start ----
  // Thumbnails of the current category's pictures; element k is picture k + 1 (null until loaded).
  static inline std::vector<std::shared_ptr<platform::Texture>> regionIcons;
  // The first-start work (persistent ad-mediation and sound objects) has run.
  static inline bool isInitilized = false;
  // The player asked to restart the chosen picture.
  static inline bool resetRegionProgress = false;
  // Two-finger zoom and pan of the painting view are allowed.
  static inline bool zoomPanEnable = true;
  // State of the brush-mode toggle.
  static inline bool brushEnabled = false;
  // The current category: first part of the picture-file folder and of the unlock key.
  static inline std::string folderName = "Mixer";
  // Menu starts in this run.
  static inline int rateCounter = 0;
  // The current picture, 1-based.
  static inline int regionNumber = 1;
  // The current category's position in the menu's category list.
  static inline int categoryIndex = 0;
  // Normalised scroll positions of the category strip and the picture grid.
  static inline float categoriesScrollVal = 0.0f;
  static inline float imagesScrollVal = 0.0f;
  // Number of the last picture.
  static inline int TotalPuzzles = 106;
  // The menu still has to show its tutorial in this run.
  static inline bool tutorialShown = true;

  // ---- Register of preference keys (ints are 32-bit; flags are 0 or 1) ----
  // The picture after the highest one finished with two or three stars; one value for all categories.
  static constexpr std::string_view kCurrentPuzzleKey = "CurrentPuzzle";
  static constexpr int kCurrentPuzzleDefault = 1;
  // + colour-button index (0-based, decimal): the custom colour text of that button.
  static constexpr std::string_view kNewColorKeyPrefix = "NewColor_";
  static constexpr std::string_view kNoCustomColor = "nil";  // what an unset "NewColor_" key reads as
  // Stored hint counts of types 0, 1, 2.
  static constexpr std::string_view kFloodFillHintsKey = "floodFillHints";
  static constexpr std::string_view kHiddenRegionHintsKey = "hiddenRegionHints";
  static constexpr std::string_view kNumberHintsKey = "numberHints";
  static constexpr int kDefaultHints = 9;
  // 1 once the player opened the store page to rate the game.
  static constexpr std::string_view kRateGameKey = "rate_game";
  // 1 once the painting screen's tutorial was closed from its last page.
  static constexpr std::string_view kTutorialSkipKey = "tutorial_skip";
  // 0 = on, 1 = off.
  static constexpr std::string_view kMusicKey = "music";
  static constexpr std::string_view kSoundKey = "sound";
  // Category + picture number + this: 1 once a rewarded video opened that picture.
  static constexpr std::string_view kUnlockKeySuffix = "isUnlocked";
  // Category + picture number + this: the most stars any rating of that picture gave (1..3).
  static constexpr std::string_view kBestStarsKeySuffix = "bestStars";
  // 1 = relaxed mode: no clock on the painting screen; the picture is rated when Done is pressed.
  static constexpr std::string_view kRelaxedModeKey = "relaxedMode";
  // 0 = the grown-up check guards the parents' corner and every way out of the game; 1 = off.
  static constexpr std::string_view kGrownUpCheckKey = "grownUpCheck";
  // The language chosen in the parents' corner: a language code, or missing to follow the system.
  static constexpr std::string_view kLanguageKey = "language";

  // ---- Register of files in the data folder ----
  // <data>/<category>/TargetTexture/<n>.png: the finished picture, 256 x 256, the menu thumbnail.
  static constexpr std::string_view kTargetTextureFolder = "TargetTexture";
  // <data>/<name>: the image being shared; <data>/<dd-MM-yyyy_HH:mm:ss>_<name>: a captured screenshot.
  static constexpr std::string_view kDefaultScreenshotName = "screenshot.png";

  // ---- Binding to the platform (the game's own static state) ----
  // `persistentDataPath` is the data folder as text; trailing separators are dropped. The store
  // must outlive the binding.
  static void bind(platform::Prefs& prefs, std::string persistentDataPath);
  static void unbind();
  static bool isBound() { return prefs_ != nullptr; }
  // The bound store. Unbound, a private in-memory store stands in so that nothing crashes
  // (a set-up error: debug builds assert).
  static platform::Prefs& prefs();
  static const std::string& persistentDataPath() { return persistentDataPath_; }
  // Puts every field back to its process-start value; for tests and tools, never the game.
  static void restoreInitialState();

  // ---- Operations on the store ----
  static void setRegionProgress(std::string_view regionKey, int value);
  static int getRegionProgress(std::string_view regionKey);  // 0 when missing
  static void setRegionCustomColor(std::string_view regionKey, std::string_view color);
  static std::string getRegionCustomColor(std::string_view regionKey);  // "" when missing
  static void deleteFromPref(std::string_view key);
  static void SetRateGame();
  static int IsGameRated();
  static void SetTutorialSkip();
  static int IsTutorialSkiped();
  // 0 "floodFillHints", 1 "hiddenRegionHints", 2 "numberHints", anything else "" (so reads and
  // writes of an unknown type go to the empty key).
  static std::string getHintName(int hintType);
  static int getUserHints(int hintType);  // 9 when missing
  static void setUserHints(int hintType, int noOfHints);

  // ---- Keys built from parts ----
  static std::string newColorKey(int buttonIndex);  // "NewColor_3"
  static std::string unlockKey(std::string_view category, int pictureNumber);  // "Mixer12isUnlocked"
  static std::string bestStarsKey(std::string_view category, int pictureNumber);  // "Mixer12bestStars"

  // ---- Custom colours of the colour buttons ----
  // Null when the button has none: key absent, "nil", or a value that is not three numbers.
  static std::optional<platform::Color> getCustomColor(int buttonIndex);
  static void setCustomColor(int buttonIndex, const platform::Color& color);  // alpha is not stored

  // ---- Lock rule ----
  // Picture n of a category is open when n <= "CurrentPuzzle" (1 when missing; a stored value
  // below 1 also reads as 1, so the first picture is always open) or when a rewarded video
  // opened it (its unlock key holds 1). Without a category, the current one (folderName).
  static int getCurrentPuzzle();
  static bool isPictureLocked(int pictureNumber);
  static bool isPictureLocked(std::string_view category, int pictureNumber);
  // A picture finished with two or three stars opens the next one: "CurrentPuzzle" becomes the
  // larger of its stored value and pictureNumber + 1. Replaying an early picture never locks
  // again what the player has already opened.
  static void recordFinishedPicture(int pictureNumber);

  // ---- Best stars, parents' settings, resetting ----
  // 0 when the picture was never rated (or the stored value is out of 1..3).
  static int getBestStars(std::string_view category, int pictureNumber);
  // Keeps the larger of the stored best and `stars` (1..3; anything else is ignored).
  static void recordStars(std::string_view category, int pictureNumber, int stars);
  static bool isRelaxedMode() { return getRegionProgress(kRelaxedModeKey) == 1; }
  static bool isGrownUpCheckOn() { return getRegionProgress(kGrownUpCheckKey) != 1; }
  // The stored language choice; "" (the key removed) follows the system.
  static std::string getLanguage();
  static void setLanguage(std::string_view code);
  // Every picture locked again but the first: drops "CurrentPuzzle", every unlock and best-star
  // key and every saved picture file of every category; the settings (music, sound, relaxed
  // mode, the grown-up check), hint counts and custom colours stay. The kept thumbnails go too.
  static void resetAllProgress();

  // ---- Paths ----
  static std::string regionIconPath();        // <data>/<folderName>
  static std::string getTargetTexturePath();  // <data>/<folderName>/TargetTexture
  static std::string targetTextureFilePath(int pictureNumber);  // .../TargetTexture/<n>.png
  static std::string getTargetTextureFilePath() { return targetTextureFilePath(regionNumber); }
  // The URL the menu loads for the picture at list position k of a category: picture k + 1.
  static std::string targetTextureUrl(std::string_view category, int listIndex);
  static std::string screenshotPath(std::string_view name = kDefaultScreenshotName);
  static std::string capturedScreenshotPath(const std::tm& localTime,
                                            std::string_view name = kDefaultScreenshotName);

  // ---- State dump ----
  using FieldValue = std::variant<bool, int, float, std::string>;
  // Every state field by name in declaration order; regionIcons is given as its length.
  static std::vector<std::pair<std::string_view, FieldValue>> fields();

 private:
  static inline platform::Prefs* prefs_ = nullptr;
  static inline std::string persistentDataPath_;
};

}  // namespace hb
