// The painting screen on the headless engine, built by the real scene builder, with every
// outside service recording what the game asked of it: preferences in memory, the data folder
// in a temporary directory, the baked assets, silent audio, and simulated ad networks whose
// video is ready at once and plays for a second.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "paint/MobilePaint.h"
#include "platform/audio/AudioService.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/Gallery.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/ads/AdSdks.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"

namespace hb {

// The surface's private buffers, for the tests that need a painting of known quality.
struct MobilePaintAccess {
  static std::vector<std::uint8_t>& pixels(MobilePaint& p) { return p.pixels; }
  static std::vector<std::uint8_t>& marked(MobilePaint& p) { return p.markedPixels; }
  static const std::vector<std::uint8_t>& maskPixels(const MobilePaint& p) { return p.maskPixels; }
  static int& coloredCount(MobilePaint& p) { return p.coloredPixelsCount; }
  static std::span<const std::uint8_t> reference(const MobilePaint& p) { return p.coloredPixels; }
  static int colored(const MobilePaint& p) { return p.coloredPixelsCount; }
  static int empty(const MobilePaint& p) { return p.emptyPixelsCount; }
};

namespace test {

// The recording gallery, also keeping the last image it was handed.
class KeepingGallery : public platform::RecordingGallery {
 public:
  platform::GalleryPermission saveImageToGallery(const platform::Image& image, std::string_view album,
                                                 std::string_view fileName, SavedCallback onSaved) override {
    last = image;
    return RecordingGallery::saveImageToGallery(image, album, fileName, std::move(onSaved));
  }
  platform::Image last;
};

// Distinct colours of an image (up to `enough`): a blank image has one.
int distinctColours(const platform::Image& image, int enough = 8);

class PainterFixture : public EngineFixture {
 protected:
  PainterFixture();
  ~PainterFixture() override;
  void TearDown() override;

  // Opens picture n as the menu would, and lets the screen start.
  void openPainter(int picture = 1);

  platform::GameObject& object(const std::string& name) const;
  platform::Vec2 centreOf(const std::string& name) const;  // top-left screen pixels
  void tap(const std::string& name);
  // Drags dropper i until its tip stands over the mixer's palette, then lets go.
  void dropInMixer(int dropper);
  // Vertical strokes over the whole picture, the paint point reaching every row.
  void paintWholePicture();
  // Every paintable pixel is painted in the reference's colour (a perfect painter).
  void paintLikeTheReference();
  // Every paintable pixel painted, each channel as far from the reference as it goes: one
  // star for sure.
  void paintUnlikeTheReference();
  void paintEveryPaintablePixel(const std::function<void(const std::uint8_t* ref, std::uint8_t* px)>& colour);
  // Sends the whole working image to the surface's texture, as brush strokes over every row
  // would: for tests that write the working image directly.
  void uploadPainting();
  // Saves go to a writer thread from here on, as in a window; until then they are written in
  // the frame that asks, as in a headless run.
  void saveOnAThread();
  // Runs frames until cond holds or `limit` seconds pass; true if it held.
  bool runUntil(const std::function<bool()>& cond, float limit);
  // Runs until the simulated networks have a rewarded video ready.
  void waitForVideo();
  // Every hint counter at zero, as after all hints were used: a hint button then offers the
  // refill video.
  void useUpHints();
  // A stroke down the picture at screen x, from well inside its top to well inside its bottom.
  void strokeOnPicture(float x = 270);
  // Painted pixels of the working image that hold exactly `c`.
  int pixelsOf(platform::Color32 c);

  std::string textOf(const std::string& name) const;
  float scaleOf(const std::string& name) const { return object(name).transform().localScale.x; }
  bool shown(const std::string& name) const { return object(name).activeInHierarchy(); }
  // Clip names of the effects played so far (click, success, failure...).
  std::vector<std::string> effects() const;
  int effectCount(const std::string& clip) const;
  bool logged(const std::string& line);

  RegionsManager& manager();
  MobilePaint& paint();
  platform::Camera& mainCamera();
  std::string sceneName() { return engine.scenes().activeScene().name; }

  TempDir data;
  platform::Prefs prefs = platform::Prefs::inMemory();
  std::unique_ptr<platform::DataFolder> folder;
  platform::Resources resources;
  platform::SilentAudio audio;
  platform::RecordingAnalytics analytics;
  platform::RecordingShareSheet shares;
  KeepingGallery gallery;
  platform::RecordingUrlOpener urls;
  platform::FixedClock clock{{2024, 3, 5, 14, 7, 9}};
  platform::AppInfo app;
  std::unique_ptr<platform::AdNetworks> ads;
  std::unique_ptr<platform::BackgroundWriter> writer = std::make_unique<platform::BackgroundWriter>(false);
  int mainLoads = 0;     // starts of the (stand-in) menu scene
  int painterLoads = 0;  // builds of the painting scene
};

}  // namespace test
}  // namespace hb
