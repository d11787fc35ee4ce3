// What a picture tile tells without words: the best stars of a rated picture, and a corner
// badge for what a long press offers (continue or restart a saved painting, a video that opens
// a locked picture), so that nobody has to know about long presses.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "menu/MainUiHandler.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

GameObject* childNamed(GameObject& parent, std::string_view name) {
  Transform* t = parent.transform().find(std::string(name));
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

// The index counts from 0 but the files count from 1, so index 0 looks for "1.png". With the error
// code overload, a missing folder or an unreadable path counts as no saved painting instead of
// throwing.
bool MainUiHandler::hasSavedPainting(int image_index) const {
  const std::string& category = category_names[static_cast<std::size_t>(GameConfig::categoryIndex)];
  std::error_code ec;
  return std::filesystem::is_regular_file(GameConfig::persistentDataPath() + "/" + category + "/" +
                                              std::string(GameConfig::kTargetTextureFolder) + "/" +
                                              std::to_string(image_index + 1) + ".png",
                                          ec);
}

// Converts the thumbnail's size in canvas units to screen pixels, so that no image is decoded
// larger than it is shown: 100 units at scale 1.5 give 150, capped at kThumbnailSide.
int MainUiHandler::thumbnailDecodeSide() const {
  auto* rt = scrollerContent ? scrollerContent->gameObject().getComponent<RectTransform>() : nullptr;
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 0;
  // Written as negations so that NaN also ends here, before lround.
  if (!(thumbnailSize > 0) || !(scale > 0)) return kThumbnailSide;
  return std::clamp(static_cast<int>(std::lround(thumbnailSize * scale)), 1, kThumbnailSide);
}

// Here picture counts from 1; 0 or less means no picture, which gets neither stars nor a saved
// badge.
void MainUiHandler::decorateTile(GameObject& tile, int picture, bool locked) {
  const std::string& category = category_names[static_cast<std::size_t>(GameConfig::categoryIndex)];
  const int best = picture > 0 ? GameConfig::getBestStars(category, picture) : 0;
  if (GameObject* stars = childNamed(tile, kTileStars)) {
    stars->setActive(best > 0 && !locked);
    // With a best of 2 the row reads filled, filled, empty.
    for (int k = 0; k < 3; ++k)
      if (GameObject* star = stars->child(k))
        if (auto* img = star->getComponent<UiImage>()) img->setSprite(k < best ? "star_filled" : "star_empty");
  }

  GameObject* badge = childNamed(tile, kTileBadge);
  if (!badge) return;
  const bool saved = picture > 0 && !locked && hasSavedPainting(picture - 1);
  badge->setActive(locked || saved);
  if (!locked && !saved) return;
  if (auto* img = badge->getComponent<UiImage>()) img->color = locked ? ui::colors::kGrape : ui::colors::kMint;
  if (GameObject* icon = childNamed(*badge, "Icon"))
    if (auto* img = icon->getComponent<UiImage>()) img->setSprite(locked ? "icon_video" : "icon_brush_1");
  if (auto* button = badge->getComponent<Button>()) {
    // Without the clear, decorating the same tile again would stack handlers and one tap would run
    // them all.
    button->onClick.clear();
    // The reference yields null once the tile is destroyed. The long press handler checks the lock
    // and the saved file afresh, so this closure keeps neither.
    button->onClick.push_back([this, tileRef = ObjectRef(&tile)] {
      if (GameObject* t = tileRef.get()) onRegionButtonLongPress(*t);
    });
  }
}

}  // namespace hb
