// GameConfig's operations, the custom colour text, and the lock rule.
#include "state/GameConfig.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/NumberText.h"
#include "platform/storage/Prefs.h"

namespace hb {
namespace {

// Strips only spaces and tabs. The result is a narrowed view into the caller's text, so it is
// valid only as long as that text is.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The parse ignores the locale, which is the point: a German phone must read "0.5" too.
std::optional<float> parseComponent(std::string_view piece) {
  piece = trimmed(piece);
  // Runs after the trimming, so " +0.5" loses its blank first, then its plus sign, and reads as
  // 0.5.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  float value = 0.0f;
  // The finite check turns away infinities and NaN, which are float values but useless as a colour
  // component.
  if (!platform::parseFloatText(piece, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

void appendComponent(std::string& out, float value) {
  // Negative zero compares equal to zero, so the assignment replaces it with plain zero and leaves
  // every other value alone.
  if (value == 0.0f) value = 0.0f;  // "-0" would look like a fault in the stored text
  out += platform::formatFloatText(value, 7);
}

}  // namespace

std::string formatCustomColor(float r, float g, float b) {
  std::string text;
  appendComponent(text, r);
  text += ',';
  appendComponent(text, g);
  text += ',';
  appendComponent(text, b);
  return text;
}

// Each pass reads the piece before the next comma and cuts it off. "1, 0.5 ,0" gives (1, 0.5, 0);
// in "1,0.5,0,0.3" the loop ends with "0.3" unread. Finite values outside 0..1 are passed on
// unclamped.
std::optional<platform::Color> parseCustomColor(std::string_view text) {
  float rgb[3] = {};
  for (float& component : rgb) {
    const std::size_t comma = text.find(',');
    // Without a comma left, find returns npos and substr takes the whole rest, which is how the
    // last piece is read.
    auto value = parseComponent(text.substr(0, comma));
    if (!value) return std::nullopt;
    component = *value;
    if (comma == std::string_view::npos) {
      text = {};
      // "1,0.5" stops here: its second piece has no comma after it while rgb[2] is still unfilled.
      if (&component != &rgb[2]) return std::nullopt;  // fewer than three pieces
    } else {
      text.remove_prefix(comma + 1);
    }
  }
  return platform::Color{rgb[0], rgb[1], rgb[2], 1.0f};
}

// ---- Binding ----

void GameConfig::bind(platform::Prefs& prefs, std::string persistentDataPath) {
  while (!persistentDataPath.empty() && persistentDataPath.back() == '/') persistentDataPath.pop_back();
  prefs_ = &prefs;
  persistentDataPath_ = std::move(persistentDataPath);
}

void GameConfig::unbind() {
  prefs_ = nullptr;
  persistentDataPath_.clear();
}

platform::Prefs& GameConfig::prefs() {
  assert(prefs_ && "GameConfig: call GameConfig::bind(prefs, dataFolder) at start-up before using the store");
  if (prefs_) return *prefs_;
  static platform::Prefs standIn = platform::Prefs::inMemory();
  return standIn;
}

// These values repeat the initialisers in the header, so a changed default or a new field has to
// be entered in both places. The binding and the stored preferences are not touched.
void GameConfig::restoreInitialState() {
  regionIcons.clear();
  isInitilized = false;
  resetRegionProgress = false;
  zoomPanEnable = true;
  brushEnabled = false;
  folderName = "Mixer";
  rateCounter = 0;
  regionNumber = 1;
  categoryIndex = 0;
  categoriesScrollVal = 0.0f;
  imagesScrollVal = 0.0f;
  TotalPuzzles = 106;
  tutorialShown = true;
}

// ---- Operations on the store ----

void GameConfig::setRegionProgress(std::string_view regionKey, int value) { prefs().setInt(regionKey, value); }
// The key is used exactly as given, without a prefix. isRelaxedMode and isGrownUpCheckOn read
// their settings through this method too, so its default of 0 is also what makes relaxed mode
// start off and the grown-up check start on.
int GameConfig::getRegionProgress(std::string_view regionKey) { return prefs().getInt(regionKey, 0); }

void GameConfig::setRegionCustomColor(std::string_view regionKey, std::string_view color) {
  prefs().setString(regionKey, color);
}
std::string GameConfig::getRegionCustomColor(std::string_view regionKey) { return prefs().getString(regionKey, ""); }

void GameConfig::deleteFromPref(std::string_view key) { prefs().deleteKey(key); }

std::string GameConfig::getLanguage() { return prefs().getString(kLanguageKey); }

void GameConfig::setLanguage(std::string_view code) {
  if (code.empty()) prefs().deleteKey(kLanguageKey);
  else prefs().setString(kLanguageKey, code);
}

void GameConfig::SetRateGame() { prefs().setInt(kRateGameKey, 1); }
int GameConfig::IsGameRated() { return prefs().getInt(kRateGameKey, 0); }
void GameConfig::SetTutorialSkip() { prefs().setInt(kTutorialSkipKey, 1); }
int GameConfig::IsTutorialSkiped() { return prefs().getInt(kTutorialSkipKey, 0); }

std::string GameConfig::getHintName(int hintType) {
  switch (hintType) {
    case 0:
      return std::string(kFloodFillHintsKey);
    case 1:
      return std::string(kHiddenRegionHintsKey);
    case 2:
      return std::string(kNumberHintsKey);
    default:
      return {};
  }
}

int GameConfig::getUserHints(int hintType) { return prefs().getInt(getHintName(hintType), kDefaultHints); }
// No limit is applied to the count here; a negative number is passed to the store as it is.
void GameConfig::setUserHints(int hintType, int noOfHints) { prefs().setInt(getHintName(hintType), noOfHints); }

// ---- Keys ----

std::string GameConfig::newColorKey(int buttonIndex) { return std::string(kNewColorKeyPrefix) + std::to_string(buttonIndex); }

// resetAllProgress finds these keys by their suffix alone, so the suffix has to stay at the very
// end; the same holds for bestStarsKey.
std::string GameConfig::unlockKey(std::string_view category, int pictureNumber) {
  return std::string(category) + std::to_string(pictureNumber) + std::string(kUnlockKeySuffix);
}

std::string GameConfig::bestStarsKey(std::string_view category, int pictureNumber) {
  return std::string(category) + std::to_string(pictureNumber) + std::string(kBestStarsKeySuffix);
}

// ---- Custom colours ----

std::optional<platform::Color> GameConfig::getCustomColor(int buttonIndex) {
  const std::string text = prefs().getString(newColorKey(buttonIndex), kNoCustomColor);
  if (text == kNoCustomColor) return std::nullopt;
  return parseCustomColor(text);
}

// Goes through formatCustomColor so that parseCustomColor can read the text back under any locale.
// The components are not clamped on the way.
void GameConfig::setCustomColor(int buttonIndex, const platform::Color& color) {
  prefs().setString(newColorKey(buttonIndex), formatCustomColor(color.r, color.g, color.b));
}

// ---- Lock rule ----

int GameConfig::getCurrentPuzzle() {
  const int stored = prefs().getInt(kCurrentPuzzleKey, kCurrentPuzzleDefault);
  return stored < 1 ? 1 : stored;
}

bool GameConfig::isPictureLocked(int pictureNumber) { return isPictureLocked(folderName, pictureNumber); }

// With "CurrentPuzzle" at 5, pictures 1 to 5 are open in every category. Picture 6 of "Mixer" then
// needs "Mixer6isUnlocked" to hold 1, and that key opens it in no other category.
bool GameConfig::isPictureLocked(std::string_view category, int pictureNumber) {
  if (pictureNumber <= getCurrentPuzzle()) return false;
  return prefs().getInt(unlockKey(category, pictureNumber), 0) != 1;
}

// The number of stars is not checked here, so the caller must call this only for a picture that
// earned the next one. With 5 stored, finishing picture 5 stores 6, while finishing picture 2
// gives 3 and writes nothing.
void GameConfig::recordFinishedPicture(int pictureNumber) {
  // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour, so the number
  // stays at the limit.
  const int next = pictureNumber >= INT_MAX ? INT_MAX : pictureNumber + 1;
  const int current = getCurrentPuzzle();
  if (next > current) prefs().setInt(kCurrentPuzzleKey, next);
}

// ---- Best stars, parents' settings, resetting ----

int GameConfig::getBestStars(std::string_view category, int pictureNumber) {
  const int stored = prefs().getInt(bestStarsKey(category, pictureNumber), 0);
  // Reading an out-of-range value as 0 also lets recordStars repair it: a stored 7 counts as
  // unrated, and the next rating of 1 to 3 replaces it.
  return stored >= 1 && stored <= 3 ? stored : 0;
}

void GameConfig::recordStars(std::string_view category, int pictureNumber, int stars) {
  if (stars < 1 || stars > 3) return;
  if (stars > getBestStars(category, pictureNumber)) prefs().setInt(bestStarsKey(category, pictureNumber), stars);
}

void GameConfig::resetAllProgress() {
  auto endsWith = [](std::string_view s, std::string_view tail) {
    // The length test must come first: for a key shorter than the tail the unsigned subtraction
    // would wrap round and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
  };
  for (const platform::PrefEntry& e : prefs().entries())
    if (e.key == kCurrentPuzzleKey || endsWith(e.key, kUnlockKeySuffix) || endsWith(e.key, kBestStarsKeySuffix))
      prefs().deleteKey(e.key);
  // Every category keeps its paintings in <data>/<category>/TargetTexture.
  std::error_code ec;
  // An empty data folder path, as after unbind(), skips the file part altogether. In each category
  // folder only the TargetTexture subfolder is removed; the folder itself and its other contents
  // stay, as do files at the top of the data folder.
  if (!persistentDataPath_.empty() && std::filesystem::is_directory(persistentDataPath_, ec))
    for (const auto& entry : std::filesystem::directory_iterator(persistentDataPath_, ec))
      if (entry.is_directory(ec)) std::filesystem::remove_all(entry.path() / kTargetTextureFolder, ec);
  // The thumbnails show pictures whose files have just been removed. Clearing drops this list's
  // shared ownership; a texture still held elsewhere lives on.
  regionIcons.clear();
}

// ---- Paths ----

std::string GameConfig::regionIconPath() { return persistentDataPath_ + "/" + folderName; }

// Follows folderName at the time of the call, so a path kept from before a category change still
// points into the old category. targetTextureUrl takes its category as an argument instead.
std::string GameConfig::getTargetTexturePath() { return regionIconPath() + "/" + std::string(kTargetTextureFolder); }

std::string GameConfig::targetTextureFilePath(int pictureNumber) {
  return getTargetTexturePath() + "/" + std::to_string(pictureNumber) + ".png";
}

// List positions count from 0 and file names from 1: position 11 of "Mixer" gives a URL ending in
// "Mixer/TargetTexture/12.png".
std::string GameConfig::targetTextureUrl(std::string_view category, int listIndex) {
  return "file://" + persistentDataPath_ + "/" + std::string(category) + "/" + std::string(kTargetTextureFolder) +
         "/" + std::to_string(listIndex + 1) + ".png";
}

std::string GameConfig::screenshotPath(std::string_view name) { return persistentDataPath_ + "/" + std::string(name); }

std::string GameConfig::capturedScreenshotPath(const std::tm& localTime, std::string_view name) {
  // Room for any six ints: at most 11 characters each, 5 separators and the terminator make 72
  // bytes.
  char stamp[96];
  // std::tm counts months from 0 and years from 1900, hence the additions: tm_mon 0 prints as 01
  // and tm_year 100 as 2000.
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d_%02d:%02d:%02d", localTime.tm_mday, localTime.tm_mon + 1,
                localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  return persistentDataPath_ + "/" + stamp + "_" + std::string(name);
}

// ---- State dump ----

std::vector<std::pair<std::string_view, GameConfig::FieldValue>> GameConfig::fields() {
  // The values are copies taken at the time of the call. The list is kept by hand, so a new state
  // field has to be added here, at its place in the declaration order. The cast is needed because
  // FieldValue holds int but not the vector's unsigned size type.
  return {
      {"regionIcons", static_cast<int>(regionIcons.size())},
      {"isInitilized", isInitilized},
      {"resetRegionProgress", resetRegionProgress},
      {"zoomPanEnable", zoomPanEnable},
      {"brushEnabled", brushEnabled},
      {"folderName", folderName},
      {"rateCounter", rateCounter},
      {"regionNumber", regionNumber},
      {"categoryIndex", categoryIndex},
      {"categoriesScrollVal", categoriesScrollVal},
      {"imagesScrollVal", imagesScrollVal},
      {"TotalPuzzles", TotalPuzzles},
      {"tutorialShown", tutorialShown},
  };
}

}  // namespace hb
