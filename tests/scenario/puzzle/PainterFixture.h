// The painting screen on the headless engine, built by the real scene builder, with every
// outside service recording what the game asked of it: preferences in memory, the data folder
// in a temporary directory, the baked assets, silent audio, and simulated ad networks whose
// video is ready at once and plays for a second.
#pragma once
#include <memory>
#include <string>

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
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"

namespace hb {

// The surface's private buffers, for the tests that need a painting of known quality.
struct MobilePaintAccess {
  static std::vector<std::uint8_t>& pixels(MobilePaint& p) { return p.pixels; }
  static const std::vector<std::uint8_t>& reference(const MobilePaint& p) { return p.coloredPixels; }
  static int colored(const MobilePaint& p) { return p.coloredPixelsCount; }
  static int empty(const MobilePaint& p) { return p.emptyPixelsCount; }
};

namespace test {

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
  // The working image becomes the reference colouring (a perfect painter).
  void paintLikeTheReference();
  // Runs frames until cond holds or `limit` seconds pass; true if it held.
  bool runUntil(const std::function<bool()>& cond, float limit);

  RegionsManager& manager() const;
  MobilePaint& paint() const;
  platform::Camera& mainCamera() const;
  std::string sceneName() const { return engine.scenes().activeScene().name; }

  TempDir data;
  platform::Prefs prefs = platform::Prefs::inMemory();
  std::unique_ptr<platform::DataFolder> folder;
  platform::Resources resources;
  platform::SilentAudio audio;
  platform::RecordingAnalytics analytics;
  platform::RecordingShareSheet shares;
  platform::RecordingGallery gallery;
  platform::RecordingUrlOpener urls;
  platform::FixedClock clock{{2024, 3, 5, 14, 7, 9}};
  platform::AppInfo app;
  std::unique_ptr<platform::AdNetworks> ads;
  int mainLoads = 0;  // starts of the (stand-in) menu scene
};

}  // namespace test
}  // namespace hb
