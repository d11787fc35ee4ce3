// The menu's start-up and its picture catalogue: the first start of the process, the loading
// panel, the category strip, thumbnail loading and the grid of picture and promotion tiles.
#include "menu/MainUiHandler.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "menu/TileLongPress.h"
#include "platform/render/Resample.h"
#include "platform/render/Texture.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Builders.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

// One thumbnail on its way: filled by the file request's completion on the main thread.
struct MainUiHandler::Pending {
  int generation = 0;
  bool done = false;
  std::shared_ptr<Texture> texture;
};

MainUiHandler::MainUiHandler() {
  registerCall("completeCallback", [this] { completeCallback(); });
}

MainUiHandler::~MainUiHandler() = default;

void MainUiHandler::restoreInitialState() {
  adsId = 0;
  menuStarted_ = false;
  smallIcons_.clear();
  thumbnailSettled_.clear();
}

void MainUiHandler::start() {
  showHideUi(loadingPanel);
  loadCategories();
  addInHousePromoUrls();

  if (GameConfig::isInitilized && menuStarted_) {
    // A later entry: the thumbnails are still in the game state, nothing is read from storage.
    if (loadProgress) loadProgress->fillAmount = 1;
    startRoutine(progressLoading(false));
    const std::string status = "default";
    loadInScroller(&status);
    refillMissingThumbnails();
  } else {
    // The first menu entry of the process. The entry scene may have run first and made the ad
    // object already; what is still missing is made here, so every road into the menu ends with
    // both kept objects and the thumbnails.
    startRoutine(progressLoading(true));
    createPersistentObjects();
    GameConfig::isInitilized = true;
    menuStarted_ = true;
    loadImages();
    if (auto* analytics = engine().services().get<Analytics>()) analytics->initialize();
  }

  // Home positions of the sliding panels, as the layout puts them.
  if (auto* rt = continuePanel ? continuePanel->getComponent<RectTransform>() : nullptr)
    if (Canvas* c = rt->canvas()) c->layoutNow();
  if (continuePanel) continuePanelPos = continuePanel->transform().position();
  if (restartPanel) restartPanelPos = restartPanel->transform().position();
  if (unlockPanel) unlockPanelPos = unlockPanel->transform().position();

  ++GameConfig::rateCounter;
  GameConfig::resetRegionProgress = false;
  if (GameConfig::rateCounter % 3 == 0 && GameConfig::IsGameRated() == 0) {
    showHideUi(overlay);
    showHideUi(ratePanel);
    clickEnabled = true;
  }

  auto setImage = [](GameObject* button, const std::string& sprite) {
    if (!button) return;
    if (auto* img = button->getComponent<UiImage>()) img->setSprite(sprite);
  };
  if (bottomHeader) {
    if (GameConfig::getRegionProgress(GameConfig::kMusicKey) == 1) setImage(bottomHeader->child(2), musicRef[1]);
    if (GameConfig::getRegionProgress(GameConfig::kSoundKey) == 1) setImage(bottomHeader->child(3), soundRef[1]);
  }
}

void MainUiHandler::createPersistentObjects() {
  // Each one is looked for by its live instance, not its name: the entry scene may have made
  // the ad object already, and whatever made it, a second one would run a second mediation.
  auto keep = [this](const Template& tpl, const char* name, bool exists) {
    if (!tpl || exists) return;
    GameObject& g = engine().instantiate(tpl);
    g.name = name;
    engine().dontDestroyOnLoad(g);
  };
  keep(mediationTemplate, "Mediation", AdsMediation::instance != nullptr);
  keep(gameSounds, "GameSounds", SoundManager::instance != nullptr);
}

Routine MainUiHandler::progressLoading(bool loadImages) {
  updateLoadingUI();
  if (!loadImages) {
    co_await seconds(0.3f);
  } else {
    // About three seconds whatever the thumbnails do: the player sees the title card while the
    // files come in.
    float elapsed = 0;
    for (;;) {
      elapsed += engine().time().deltaTime;
      if (loadProgress) loadProgress->fillAmount = std::clamp(elapsed / 3.0f, 0.0f, 1.0f);
      co_await nextFrame();
      if (elapsed >= 3.0f) break;
    }
  }
  showHideUi(loadingPanel);
  if (GameConfig::tutorialShown) {
    showHideUi(tutorialPanel);
    if (tutorialVideo) tutorialVideo->play();
  }
  // Said once a run, when the menu first shows: the store could be read but not written (or
  // not opened at all), so what the player does now is gone when the game ends.
  if (loadImages)
    if (auto* prefs = engine().services().get<Prefs>(); prefs && prefs->losesChanges())
      showToast(std::string(kProgressNotKept));
}

void MainUiHandler::updateLoadingUI() {
  if (!loadingPanel) return;
  GameObject* box = loadingPanel->child(0);
  if (!box) return;
  if (GameObject* indicator = box->child(0)) indicator->setActive(false);
  if (GameObject* label = box->child(1))
    if (auto* text = label->getComponent<Text>()) text->text = std::string(kLoadingText);
}

void MainUiHandler::showHideUi(GameObject* target) {
  if (target) target->setActive(!target->activeSelf());
}

void MainUiHandler::loadCategories() {
  if (!categoriesContent || !categoreyTemplate) return;
  for (std::size_t i = 0; i < category_names.size(); ++i) {
    GameObject& item = engine().instantiate(categoreyTemplate, categoriesContent);
    item.name = category_names[i];
    if (GameObject* label = item.child(0))
      if (auto* text = label->getComponent<Text>()) text->text = category_names[i];
    if (auto* button = item.getComponent<Button>()) button->onClick.push_back([this] { onCategoreyClick(); });
    if (GameObject* highlight = item.child(1))
      highlight->setActive(static_cast<int>(i) == GameConfig::categoryIndex);
  }
}

void MainUiHandler::addInHousePromoUrls() {
  const AppInfo fallback;
  const AppInfo* app = engine().services().get<AppInfo>();
  for (const std::string& id : (app ? *app : fallback).promotedApps) inHousePromoUrls.push_back(id);
}

std::string MainUiHandler::smallImagePath(int image_index) const {
  const std::string& category = category_names[static_cast<std::size_t>(GameConfig::categoryIndex)];
  return category + "/Small/" + std::to_string(image_index + 1);
}

void MainUiHandler::loadImages() {
  if (GameConfig::categoryIndex < 0 || GameConfig::categoryIndex >= static_cast<int>(category_names.size())) {
    engine().log().error("menu: category index " + std::to_string(GameConfig::categoryIndex) + " is not in the list");
    return;
  }
  auto* resources = engine().services().get<Resources>();
  if (resources) resources->unloadUnusedAssets();

  const auto idx = static_cast<std::size_t>(GameConfig::categoryIndex);
  GameConfig::regionIcons.clear();
  GameConfig::folderName = category_names[idx];
  const int count = idx < images_count.size() ? std::max(0, images_count[idx]) : 0;
  GameConfig::regionIcons.assign(static_cast<std::size_t>(count), nullptr);
  smallIcons_.assign(static_cast<std::size_t>(count), {});
  thumbnailSettled_.assign(static_cast<std::size_t>(count), false);

  // Whatever the previous category still had on its way is dropped here.
  thumbnailRequests_.renew();
  ++loadGeneration_;
  gridBuilt_ = false;
  tileThumbs_.clear();
  pendingThumbnails_ = count;

  for (int i = 0; i < count; ++i) startThumbnail(i);
}

void MainUiHandler::startThumbnail(int image_index) {
  auto p = std::make_shared<Pending>();
  p->generation = loadGeneration_;
  const auto idx = static_cast<std::size_t>(GameConfig::categoryIndex);
  requestThumbnail(p, GameConfig::targetTextureUrl(category_names[idx], image_index), false);
  startRoutine(loadSingleImage(p, image_index));
}

void MainUiHandler::refillMissingThumbnails() {
  // The player may have left the menu while some thumbnails were still on their way (a tile
  // tapped right after a category switch built its grid): their routines went with the old
  // menu. Those, and only those, are asked for again, and land on their tiles when they come.
  const int idx = GameConfig::categoryIndex;
  if (idx < 0 || idx >= static_cast<int>(category_names.size())) return;
  const auto& icons = GameConfig::regionIcons;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    if (icons[i] || (i < thumbnailSettled_.size() && thumbnailSettled_[i])) continue;
    ++pendingThumbnails_;
    startThumbnail(static_cast<int>(i));
  }
}

void MainUiHandler::requestThumbnail(const std::shared_ptr<Pending>& p, const std::string& url, bool fallback) {
  auto* files = engine().services().get<FileRequests>();
  if (!files) {
    // No loader (bare tools): the built-in image, read at once.
    if (fallback) {
      p->texture = loadTextureAsset(engine(), url);
    }
    p->done = true;
    return;
  }
  // Whatever lies in the data folder, a thumbnail is refused before decoding when it declares
  // more than any picture the game writes, and kept no larger than a tile shows it.
  const int side = thumbnailDecodeSide();
  auto shrink = [side](Image& image) { image = shrinkToFit(std::move(image), side); };
  // A built-in image can be decoded again, so a renderer with its own copy may drop the pixels.
  constexpr std::string_view kFileScheme = "file://";
  std::filesystem::path builtInFile;
  if (fallback && url.starts_with(kFileScheme)) builtInFile = url.substr(kFileScheme.size());
  files->request(
      url,
      [p, builtInFile, shrink](FileResult r) {
        if (r.image && r.image->width > 0 && r.image->height > 0) p->texture = Texture::fromImage(*r.image);
        if (p->texture && !builtInFile.empty()) p->texture->setPixelSource(Texture::fileSource(builtInFile, shrink));
        p->done = true;
      },
      thumbnailRequests_,
      FileRequestOptions{.maxFileBytes = kMaxThumbnailFileBytes,
                         .limits = {.maxWidth = kMaxThumbnailSide,
                                    .maxHeight = kMaxThumbnailSide,
                                    .maxDecodedBytes = std::size_t{kMaxThumbnailSide} * kMaxThumbnailSide * 4},
                         .keepBytes = false,
                         .prepareImage = shrink});
}

Routine MainUiHandler::loadSingleImage(std::shared_ptr<Pending> request, int image_index) {
  const int generation = request->generation;
  auto stale = [this, generation] { return generation != loadGeneration_; };
  // The waits capture plain pointers: the coroutine frame keeps the requests alive, and g++ 12
  // destroys lambda temporaries of a co_await twice, which would drop a captured shared_ptr
  // too often.
  const Pending* first = request.get();
  co_await until([first, stale] { return first->done || stale(); });
  if (stale()) co_return;

  std::shared_ptr<Texture> tex = request->texture;
  const bool small = !tex;
  if (!tex) {
    // No saved painting (or an unreadable one): the picture's small built-in image, decoded off
    // the main thread like the saved files.
    auto* resources = engine().services().get<Resources>();
    auto* files = engine().services().get<FileRequests>();
    const std::string asset = smallImagePath(image_index);
    if (resources && files) {
      std::filesystem::path file = resources->resolvePath(asset + ".png");
      std::error_code ec;
      if (!file.empty()) file = std::filesystem::absolute(file, ec);
      auto builtIn = std::make_shared<Pending>();
      builtIn->generation = generation;
      if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        builtIn->done = true;  // no such asset: the tile shows no thumbnail
      } else {
        requestThumbnail(builtIn, "file://" + file.string(), true);
      }
      const Pending* fallback = builtIn.get();
      co_await until([fallback, stale] { return fallback->done || stale(); });
      if (stale()) co_return;
      tex = builtIn->texture;
    } else {
      tex = loadTextureAsset(engine(), asset);
    }
  }
  storeThumbnail(image_index, std::move(tex), small);
}

void MainUiHandler::storeThumbnail(int image_index, std::shared_ptr<Texture> tex, bool small) {
  auto& icons = GameConfig::regionIcons;
  if (image_index < 0 || image_index >= static_cast<int>(icons.size())) return;
  const auto i = static_cast<std::size_t>(image_index);
  icons[i] = tex;
  if (i < thumbnailSettled_.size()) thumbnailSettled_[i] = true;
  if (small && i < smallIcons_.size()) smallIcons_[i] = tex;
  if (pendingThumbnails_ > 0) --pendingThumbnails_;

  // Arrived after the grid was built: show it on its tile now.
  if (gridBuilt_ && image_index < static_cast<int>(tileThumbs_.size())) {
    if (UiImage* img = tileThumbs_[static_cast<std::size_t>(image_index)].get()) {
      img->setTexture(tex, thumbnailName(image_index, tex));
      img->color = tex ? ui::colors::kWhite : Color::clear();
    }
  }
  // The last picture's thumbnail builds the grid; once it stands, later ones only fill tiles.
  if (!gridBuilt_ && image_index + 1 == static_cast<int>(icons.size())) loadInScroller(nullptr);
}

std::string MainUiHandler::thumbnailName(int image_index, const std::shared_ptr<Texture>& tex) const {
  if (!tex) return {};
  const auto i = static_cast<std::size_t>(image_index);
  if (i < smallIcons_.size() && smallIcons_[i].lock() == tex) return smallImagePath(image_index);
  // The player's own painting: loaded from its file, or just saved by the painting screen.
  return GameConfig::folderName + "/" + std::string(GameConfig::kTargetTextureFolder) + "/" +
         std::to_string(image_index + 1) + ".png";
}

ScrollRect* MainUiHandler::gridScroll() const {
  return scrollerContent ? scrollerContent->gameObject().getComponentInParent<ScrollRect>() : nullptr;
}

ScrollRect* MainUiHandler::stripScroll() const {
  return categoriesContent ? categoriesContent->gameObject().getComponentInParent<ScrollRect>() : nullptr;
}

void MainUiHandler::destroyTiles() {
  if (!scrollerContent) return;
  const auto& kids = scrollerContent->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) engine().destroy((*it)->gameObject());
  tileThumbs_.clear();
  gridBuilt_ = false;
}

void MainUiHandler::loadInScroller(const std::string* status) {
  if (!scrollerContent || !buttonTemplate) return;
  destroyTiles();
  ScrollRect* scroll = gridScroll();
  // Tiles are made while the grid is hidden, so the layout is worked out once, at the end.
  if (scroll) scroll->gameObject().setActive(false);

  const auto& icons = GameConfig::regionIcons;
  const int count = static_cast<int>(icons.size());
  tileThumbs_.assign(static_cast<std::size_t>(count), {});
  adCounter = 0;
  int picture = 1;
  for (int p = 0;; ++p) {
    // The walk ends with the last picture; position 0 always holds a promotion.
    if (picture > count && p > 0) break;
    const bool promo = p % adOffset == 0 && adCounter < PromoAds;
    GameObject& tile = engine().instantiate(buttonTemplate, scrollerContent);
    GameObject* thumb = tile.child(0);
    UiImage* image = thumb ? thumb->getComponent<UiImage>() : nullptr;
    GameObject* lock = thumb ? thumb->child(1) : nullptr;
    GameObject* badge = nullptr;
    if (thumb)
      for (Transform* ch : thumb->transform().children())
        if (ch->gameObject().name == "PromoBadge") badge = &ch->gameObject();
    std::shared_ptr<Texture> tex;
    if (promo) {
      tile.tag = "Ad";
      tile.name = std::to_string(adsId);
      tex = loadTextureAsset(engine(), "Promos/" + std::to_string(adsId) + "Icon");
      if (image) image->setTexture(tex, "Promos/" + std::to_string(adsId) + "Icon");
      if (lock) lock->setActive(false);
      decorateTile(tile, 0, false);
      ++adCounter;
      ++adsId;
      if (adsId >= static_cast<int>(inHousePromoUrls.size())) adsId = 0;
    } else {
      tile.tag = "Normal";
      tile.name = std::to_string(picture - 1);
      tex = icons[static_cast<std::size_t>(picture - 1)];
      if (image) {
        image->setTexture(tex, thumbnailName(picture - 1, tex));
        tileThumbs_[static_cast<std::size_t>(picture - 1)] = image;
      }
      const bool locked = GameConfig::isPictureLocked(category_names[static_cast<std::size_t>(GameConfig::categoryIndex)], picture);
      if (lock) lock->setActive(locked);
      decorateTile(tile, picture, locked);
      ++picture;
    }
    if (image) image->color = tex ? ui::colors::kWhite : Color::clear();
    if (badge) badge->setActive(promo);

    auto* press = tile.getComponent<TileLongPress>();
    if (!press) press = &tile.addComponent<TileLongPress>();
    press->seconds = longPressSeconds;
    press->onLongPress = [this](GameObject& t) { return onRegionButtonLongPress(t); };
    if (auto* button = tile.getComponent<Button>()) {
      Ref<TileLongPress> pressRef(press);
      button->onClick.push_back([this, pressRef] {
        if (TileLongPress* lp = pressRef.get(); lp && lp->takeHandled()) return;
        onRegionButtonClick();
      });
    }
  }

  if (scroll) {
    scroll->gameObject().setActive(true);
    if (auto* rt = scroll->gameObject().getComponent<RectTransform>())
      if (Canvas* c = rt->canvas()) c->layoutNow();
    scroll->stopMovement();
    scroll->setVerticalNormalizedPosition(status ? GameConfig::imagesScrollVal : 1.0f);
  }
  if (status)
    if (ScrollRect* strip = stripScroll()) strip->setHorizontalNormalizedPosition(GameConfig::categoriesScrollVal);
  gridBuilt_ = true;
}

void MainUiHandler::onCategoreyClick() {
  playClick();
  EventSystem* es = EventSystem::current(engine());
  GameObject* item = es ? es->currentSelectedGameObject() : nullptr;
  if (!item || !categoriesContent || item->transform().parent() != categoriesContent) return;
  const int index = item->transform().siblingIndex();
  if (index == GameConfig::categoryIndex) return;

  destroyTiles();
  const auto& items = categoriesContent->children();
  if (GameConfig::categoryIndex >= 0 && GameConfig::categoryIndex < static_cast<int>(items.size()))
    if (GameObject* h = items[static_cast<std::size_t>(GameConfig::categoryIndex)]->gameObject().child(1))
      h->setActive(false);
  if (GameObject* h = item->child(1)) h->setActive(true);
  GameConfig::categoryIndex = index;
  if (auto* analytics = engine().services().get<Analytics>())
    analytics->designEvent("categoreySelection", static_cast<float>(index));
  loadImages();
}

void MainUiHandler::playClick() {
  if (SoundManager::instance) SoundManager::instance->playSound(0);
}

void MainUiHandler::dumpState(nlohmann::json& out) const {
  out["clickEnabled"] = clickEnabled;
  out["adsId"] = adsId;
  out["adCounter"] = adCounter;
  out["categoryIndex"] = GameConfig::categoryIndex;
  out["inHousePromoUrls"] = inHousePromoUrls;
  out["gridBuilt"] = gridBuilt_;
  out["pendingThumbnails"] = pendingThumbnails_;
  out["toastsShown"] = toastsShown_;
  // Pixel memory of the kept thumbnails: what the data folder's files cost the menu.
  std::size_t thumbnailBytes = 0;
  for (const auto& icon : GameConfig::regionIcons)
    if (icon) thumbnailBytes += static_cast<std::size_t>(icon->width()) * static_cast<std::size_t>(icon->height()) * 4;
  out["thumbnailBytes"] = thumbnailBytes;
  nlohmann::json tiles = nlohmann::json::array();
  if (scrollerContent) {
    for (Transform* t : scrollerContent->children()) {
      GameObject& g = t->gameObject();
      if (g.isDestroying()) continue;
      GameObject* thumb = g.child(0);
      GameObject* lock = thumb ? thumb->child(1) : nullptr;
      UiImage* image = thumb ? thumb->getComponent<UiImage>() : nullptr;
      tiles.push_back({{"name", g.name},
                       {"tag", g.tag},
                       {"locked", lock && lock->activeSelf()},
                       {"thumbnail", image && image->sprite ? image->spriteName() : std::string()}});
    }
  }
  out["tiles"] = std::move(tiles);
}

}  // namespace hb
