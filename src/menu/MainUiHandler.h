// The menu screen's controller: category strip, picture grid with thumbnails, locks and
// promotion tiles, the loading panel, the first start of the process (persistent ad and sound
// objects, thumbnail loading, analytics), and everything the player taps on the menu: tiles,
// panels, switches, rate and like, the unlock video, the toast and the back key.
//
// Start-up and catalogue live in MainUiHandler.cpp, selection and panels in
// MainUiHandlerPanels.cpp.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/FileRequests.h"
#include "platform/text/Translations.h"

namespace hb::platform {
class Texture;
class Transform;
class UiImage;
class VideoPlayer;
class ScrollRect;
struct AsyncOperation;
}  // namespace hb::platform

namespace hb {

class ParentsCorner;
class TileLongPress;

class MainUiHandler : public platform::Component {
 public:
  // ---- Set by the scene ----
  platform::Template mediationTemplate;  // the kept "Mediation" object (ad mediation + ids)
  platform::Template gameSounds;         // the kept "GameSounds" object (sound manager)
  platform::GameObject* loadingPanel = nullptr;  // child 0 = box: [0] indicator, [1] text
  // A grid tile: root button (tag + name), child 0 the thumbnail, whose child 1 is the lock.
  platform::Template buttonTemplate;
  // A category item: root button named after the category, child 0 label, child 1 highlight.
  platform::Template categoreyTemplate;
  platform::GameObject* ratePanel = nullptr;
  platform::GameObject* continuePanel = nullptr;
  platform::GameObject* restartPanel = nullptr;
  platform::GameObject* overlay = nullptr;  // also the open position of the unlock panel
  platform::GameObject* unlockPanel = nullptr;
  platform::GameObject* toast = nullptr;         // child 0 holds the text
  // Where the toast goes when its own place (above the bottom bar) would hide a control:
  // this far below the top of the screen, in reference units.
  float toastTopMargin = 40;
  platform::GameObject* bottomHeader = nullptr;  // child 2 music image, child 3 sound image
  platform::GameObject* tutorialPanel = nullptr;
  platform::Transform* positionTaker = nullptr;  // where an open continue panel stands
  platform::UiImage* loadProgress = nullptr;     // filled bar of the loading panel
  platform::Transform* scrollerContent = nullptr;    // parent carries the vertical ScrollRect
  platform::Transform* categoriesContent = nullptr;  // parent carries the horizontal ScrollRect
  std::array<std::string, 2> musicRef;  // sprite names: [0] music on, [1] off
  std::array<std::string, 2> soundRef;  // [0] sounds on, [1] off
  std::vector<std::string> category_names;
  std::vector<int> images_count;
  platform::VideoPlayer* tutorialVideo = nullptr;
  ParentsCorner* parentsCorner = nullptr;  // answers the back key while it is open
  // Seconds a finger rests on a tile before the long press opens its panel.
  float longPressSeconds = 0.6f;
  // The side of a tile's picture, in reference units: thumbnails are decoded no larger than it
  // is on the screen (0: at kThumbnailSide).
  float thumbnailSize = 0;

  static constexpr int PromoAds = 30;
  static constexpr int adOffset = 6;
  // Index of the next promotion; runs on from grid to grid for the whole process.
  static inline int adsId = 0;

  static constexpr std::string_view kSolvePrevious = N_("Solve Previous Puzzle");
  static constexpr std::string_view kVideoNotAvailable = N_("Video  Not  Available");
  static constexpr std::string_view kWatchComplete = N_("Watch  Complete  Video");
  static constexpr std::string_view kLoadingText = N_("Loading . . .");
  // Children of a tile, by name: the best-star row and the corner badge.
  static constexpr std::string_view kTileStars = "Stars";
  static constexpr std::string_view kTileBadge = "TileBadge";
  // Thumbnails: a saved picture is 256 x 256; files up to 1024 x 1024 are still shown (scaled to
  // kThumbnailSide, or to what a tile shows when that is less: see thumbnailDecodeSide), larger
  // ones are refused unread and the tile shows the built-in image.
  static constexpr int kThumbnailSide = 256;
  static constexpr int kMaxThumbnailSide = 1024;
  // A 1024 x 1024 PNG stored without compression is a little over 4 MiB.
  static constexpr std::size_t kMaxThumbnailFileBytes = 8u * 1024u * 1024u;
  static constexpr std::string_view kProgressNotKept = N_("Progress will not be saved");

  MainUiHandler();
  ~MainUiHandler() override;

  void start() override;
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "MainUiHandler"; }
  void dumpState(nlohmann::json& out) const override;

  // ---- Catalogue (MainUiHandler.cpp) ----
  void loadCategories();
  void addInHousePromoUrls();
  void loadImages();
  // Builds the grid from GameConfig::regionIcons; with a status the saved scroll positions
  // come back (a later entry), without it the grid starts at the top.
  void loadInScroller(const std::string* status = nullptr);
  void onCategoreyClick();
  void updateLoadingUI();
  void showHideUi(platform::GameObject* target);

  // ---- Selection and panels (MainUiHandlerPanels.cpp) ----
  void onRegionButtonClick();
  void onContinueRestartClick(int selection);
  void onChoiceCloseClick();
  void onRatePanelClick(int selection);
  void onRateClick();
  void onLikeClick();
  void toogleMusicSound(int type);
  void onWatchVideo();
  void hideTutorial();
  // The continue panel's "Restart" button: trades the continue panel for the restart one,
  // which asks before the painting is deleted.
  void onRestartAsk();
  // A finger rested on a tile: an open picture with a saved painting offers continue/restart,
  // a locked one offers the unlock video. Anything else: nothing (the release taps as usual).
  bool onRegionButtonLongPress(platform::GameObject& tile);
  void showToast(std::string message);
  // The parents' corner reset all progress: the grid is built anew from the built-in images.
  void onProgressReset();

  // ---- Inspection (tests, dump) ----
  bool isClickEnabled() const { return clickEnabled; }
  int promoTilesPlaced() const { return adCounter; }
  const std::vector<std::string>& promoUrls() const { return inHousePromoUrls; }
  const std::vector<std::string>& toastsShown() const { return toastsShown_; }
  bool gridBuilt() const { return gridBuilt_; }
  int pendingThumbnails() const { return pendingThumbnails_; }
  // Process-wide menu state back to its start values; for tests and tools, never the game.
  static void restoreInitialState();

 private:
  struct Pending;  // one thumbnail request on its way

  // Start-up
  platform::Routine progressLoading(bool loadImages);
  platform::Routine loadSingleImage(std::shared_ptr<Pending> request, int image_index);
  void createPersistentObjects();
  void startThumbnail(int image_index);
  void refillMissingThumbnails();
  void storeThumbnail(int image_index, std::shared_ptr<platform::Texture> tex, bool small);
  // What a tile shows, for the dump: the small image's asset path or the painting's file.
  std::string thumbnailName(int image_index, const std::shared_ptr<platform::Texture>& tex) const;
  void destroyTiles();
  void requestThumbnail(const std::shared_ptr<Pending>& p, const std::string& url, bool fallback);
  std::string smallImagePath(int image_index) const;

  // Tiles (MainUiHandlerTiles.cpp)
  bool hasSavedPainting(int image_index) const;
  // The largest side a thumbnail is decoded at: a tile's picture in screen pixels, at most
  // kThumbnailSide. Held at that size, the 106 of a category take 8.5 MiB on a 540 x 960 screen
  // instead of 27, and as much less in the renderer.
  int thumbnailDecodeSide() const;
  // Stars and badge of the tile of `picture` (1-based; 0 for a promotion, which has neither).
  void decorateTile(platform::GameObject& tile, int picture, bool locked);

  // Panels
  platform::Routine loadSceneRoutine();
  platform::Routine toastRoutine(std::string message);
  void placeToast();
  void loadScene();
  void animatePanel(platform::GameObject* target, platform::Vec3 targetPos);
  void completeCallback();
  void videoCallback(bool isCompleted);
  void openPanel(platform::GameObject* panel, platform::Vec3 openPos);
  void playClick();
  platform::ScrollRect* gridScroll() const;
  platform::ScrollRect* stripScroll() const;
  std::string storeUrl(std::string_view appId) const;
  static bool near(platform::Vec3 a, platform::Vec3 b);

  platform::Vec3 continuePanelPos{}, restartPanelPos{}, unlockPanelPos{};
  bool clickEnabled = true;
  int adCounter = 0;
  std::vector<std::string> inHousePromoUrls;

  // Thumbnails of the category being loaded: a category switch renews the group, so requests
  // of a category the player has left never land in the new one's array.
  platform::RequestGroup thumbnailRequests_;
  int loadGeneration_ = 0;
  int pendingThumbnails_ = 0;
  bool gridBuilt_ = false;
  // The thumbnail image of each picture tile of the grid, by picture index, so that a late
  // thumbnail shows up on its tile.
  std::vector<platform::Ref<platform::UiImage>> tileThumbs_;
  std::vector<std::string> toastsShown_;
  std::optional<platform::Vec2> toastHome_;  // the toast's place as the scene built it
  std::shared_ptr<platform::AsyncOperation> loading_;
  bool subscribed_ = false;

  // The menu's own first start has run in this process (the entry scene may have set
  // GameConfig::isInitilized before: then the first menu entry still does the rest).
  static inline bool menuStarted_ = false;
  // The small built-in images among the thumbnails, by picture index.
  static inline std::vector<std::weak_ptr<platform::Texture>> smallIcons_;
  // Whose thumbnail routine has finished, by picture index (a picture without any image is
  // finished too): what a later entry finds unfinished it asks for again.
  static inline std::vector<bool> thumbnailSettled_;
};

}  // namespace hb
