// What follows a rating: the picture file the menu shows as the thumbnail, the full-size view
// of the finished picture, sharing and saving it to the gallery, sharing the game, rating and
// the social page, and leaving the screen for the same picture again or for the next one.
#include <algorithm>
#include <filesystem>

#include "paint/MobilePaint.h"
#include "parents/GrownUpCheck.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/services/AppInfo.h"
#include "platform/render/Resample.h"
#include "platform/services/Clock.h"
#include "platform/services/Gallery.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/Png.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"
#include "share/Share.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

constexpr float kViewResetHead = 0.25f;  // the view reset runs this long before the image is taken
constexpr float kCompletionStep = 0.5f;
constexpr float kCompletionGrow = 1.0f;

}  // namespace

Routine RegionsManager::combineTextures(int Mode) {
  moveCamera(camDefaultPos, camDefaultSize);
  co_await seconds(kViewResetHead);
  if (Mode == 0) {
    writePictureFile();
  } else if (Mode == 1) {
    refreshCombinedTexture();
    if (auto* share = gameObject().getComponent<Share>()) share->ShareScreenshotWithText(combinedTexture);
    else engine().log().warning("RegionsManager: the picture object has no Share component; nothing shared");
  } else {
    refreshCombinedTexture();
    Gallery* gallery = engine().services().get<Gallery>();
    if (!gallery) {
      engine().log().warning("RegionsManager: no gallery service; the picture was not saved");
      co_return;
    }
    const AppInfo* app = engine().services().get<AppInfo>();
    const AppInfo fallback;
    const Clock* clock = engine().services().get<Clock>();
    const SystemClock systemClock;
    const std::string fileName = formatLocalTime((clock ? clock : &systemClock)->now(), "yyyy-MM-dd_HH-mm-ss") + ".png";
    const GalleryPermission result =
        gallery->saveImageToGallery(combinedTexture->toImage(), (app ? app : &fallback)->productName, fileName,
                                    [self = Ref<Component>(this), this](const std::string& status) {
                                      if (self) OnScreenshotSaved(status);
                                    });
    engine().log().info("Permission result: " + std::string(permissionName(result)));
  }
}

// The file counts as saved, and the menu's thumbnail follows it, only when the writer reports
// back.
void RegionsManager::writePictureFile() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  std::shared_ptr<Texture> source = renderer && renderer->material ? renderer->material->mainTexture() : nullptr;
  if (!source || source->width() <= 0 || source->height() <= 0) {
    engine().log().warning("RegionsManager: the picture has no surface texture; no picture file written");
    return;
  }
  auto* writer = engine().services().get<BackgroundWriter>();
  if (!writer) {
    engine().log().warning("RegionsManager: no background writer; no picture file written");
    return;
  }
  const std::filesystem::path folder = GameConfig::getTargetTexturePath();
  const std::filesystem::path file = folder / (std::to_string(GameConfig::regionNumber) + ".png");
  // Rows bottom first, as the surface keeps them: what the thumbnail texture takes. The
  // folder (made on the first save, which a busy disk can hold up as long as a flush), the
  // encoding, the write and its flush wait for the writer.
  auto scaled = std::make_shared<std::vector<std::uint8_t>>(
      scaleBilinear(source->data(), source->width(), source->height(), kPictureFileSide, kPictureFileSide));
  writer->write(
      file,
      [scaled, folder]() -> Outcome<BackgroundWriter::Bytes> {
        if (WriteStatus made = createDirectories(folder); !made.ok()) return Failure{made.error(), made.code()};
        auto png = Png::encode(Texture::imageOf(*scaled, kPictureFileSide, kPictureFileSide));
        if (!png.ok()) return Failure{"cannot encode the picture file: " + png.error()};
        return std::move(png).value();
      },
      [self = Ref<RegionsManager>(this), &engine = engine(), file, scaled, category = GameConfig::folderName,
       index = GameConfig::regionNumber - 1](const WriteStatus& written) {
        if (!written.ok()) engine.log().warning("RegionsManager: cannot write " + file.string() + ": " + written.error());
        else if (RegionsManager* m = self.get()) m->lastPictureFile_ = file.string();
        // The menu shows the painting for the rest of the run even when the file could not be
        // kept, as it keeps the progress; while another category is up, its list is left alone.
        auto& icons = GameConfig::regionIcons;
        if (category != GameConfig::folderName || index < 0 || index >= static_cast<int>(icons.size())) return;
        auto picture = std::make_shared<Texture>(kPictureFileSide, kPictureFileSide, std::move(*scaled));
        picture->name = category + "/" + std::to_string(index + 1);
        icons[static_cast<std::size_t>(index)] = std::move(picture);
      });
}

void RegionsManager::refreshCombinedTexture() {
  std::shared_ptr<Texture> source = mPaintInstance ? mPaintInstance->tex : nullptr;
  if (!source || source->width() <= 0 || source->height() <= 0) {
    // No surface (a picture that could not be opened): plain white, never an empty image.
    std::vector<std::uint8_t> white(static_cast<std::size_t>(combinedTexture->width()) *
                                        static_cast<std::size_t>(combinedTexture->height()) * 4,
                                    255);
    combinedTexture->loadRawTextureData(white);
    combinedTexture->apply();
    return;
  }
  if (combinedTexture->width() != source->width() || combinedTexture->height() != source->height()) {
    combinedTexture = std::make_shared<Texture>(source->width(), source->height());
    combinedTexture->name = "combinedTexture";
    texWidth = source->width();
  }
  // Over white, so that the unpainted paper (transparent in the mask) shows as paper in any
  // viewer instead of as a checkerboard or black.
  std::span<const std::uint8_t> in = source->data();
  std::vector<std::uint8_t> out(in.size());
  for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
    const unsigned a = in[i + 3];
    for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((in[i + c] * a + 255u * (255u - a) + 127u) / 255u);
    out[i + 3] = 255;
  }
  combinedTexture->loadRawTextureData(out);
  combinedTexture->apply();
}

void RegionsManager::OnScreenshotSaved(const std::string&) { showToast(N_("Image   saved   in   Phone   Gallery")); }

void RegionsManager::onShareDownloadClick(int mode) {
  playSound(0);
  // Saving to the gallery stays in the device; a share leaves the game, so a grown-up says so.
  if (mode != 0) {
    startRoutine(combineTextures(2));
    return;
  }
  GrownUpCheck::ask(engine(), [self = Ref<RegionsManager>(this)] {
    if (RegionsManager* m = self.get()) m->startRoutine(m->combineTextures(1));
  });
}

void RegionsManager::ShareGame() {
  playSound(0);
  GrownUpCheck::ask(engine(), [self = Ref<RegionsManager>(this)] {
    if (RegionsManager* m = self.get())
      if (auto* share = m->gameObject().getComponent<Share>()) share->ShareScreenshotWithText(m->GameIcon);
  });
}

// Opening and closing stop each other: a view closed before its picture had begun to grow
// would otherwise grow it behind the hidden panel, and the next opening would pop it up at full
// size instead of growing it from nothing.
void RegionsManager::Done() {
  stopRoutine(completionImageRoutine_);
  completionImageRoutine_ = startRoutine(ShowCompletionImage());
}

void RegionsManager::BackToColoring() {
  stopRoutine(completionImageRoutine_);
  completionImageRoutine_ = startRoutine(HideCompletionImage());
}

Routine RegionsManager::ShowCompletionImage() {
  co_await seconds(kCompletionStep);
  if (!completePanel) co_return;
  if (render) render->enabled = true;
  completePanel->setActive(true);
  co_await seconds(kCompletionStep);
  if (GameObject* view = completePanel->child(0)) {
    if (auto* raw = view->getComponent<RawImage>()) raw->texture = viewRender;
    engine().tweens().stopAll(*view);
    engine().tweens().scaleTo(*view, Vec3::one(), {.time = kCompletionGrow});
  }
}

Routine RegionsManager::HideCompletionImage() {
  if (!completePanel) co_return;
  if (GameObject* view = completePanel->child(0)) {
    engine().tweens().stopAll(*view);
    engine().tweens().scaleTo(*view, {0, 0, 0}, {.time = kCompletionGrow});
  }
  co_await seconds(kCompletionGrow);
  completePanel->setActive(false);
  if (render) render->enabled = false;
}

void RegionsManager::RestartPuzzle() {
  playSound(0);
  getReadyForLoadScene();
  startRoutine(ReloadScene());
}

void RegionsManager::NextPuzzle() {
  playSound(0);
  getReadyForLoadScene();
  GameConfig::regionNumber += 1;
  if (GameConfig::regionNumber > GameConfig::TotalPuzzles) {
    onBackClick();
    return;
  }
  startRoutine(ReloadScene());
}

Routine RegionsManager::ReloadScene() {
  float timePassed = 0;
  while (timePassed < kLoadingBarSeconds) {
    timePassed += engine().time().deltaTime;
    if (loading) loading->fillAmount = std::clamp(timePassed / kLoadingBarSeconds, 0.0f, 1.0f);
    co_await nextFrame();
  }
  engine().scenes().loadSceneAsync(engine().scenes().activeScene().name);
}

void RegionsManager::onRateClick() {
  playSound(0);
  const AppInfo* app = engine().services().get<AppInfo>();
  const AppInfo fallback;
  GrownUpCheck::openUrl(engine(), (app ? app : &fallback)->ownStoreUrl(), [] { GameConfig::SetRateGame(); });
}

void RegionsManager::onLikeClick() {
  playSound(0);
  const AppInfo* app = engine().services().get<AppInfo>();
  const AppInfo fallback;
  GrownUpCheck::openUrl(engine(), (app ? app : &fallback)->socialPageUrl);
}

}  // namespace hb
