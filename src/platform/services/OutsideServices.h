// Everything the game says to the world outside it, built and handed to the engine in one go:
// analytics, share sheet, gallery, URL opener, clock, app settings, clipboard and the seven
// simulated ad networks. Every request is also recorded for the program's state dump.
//
//   OutsideServices outside(engine, {.dataFolder = ..., .adsFile = options.adsFile,
//                                    .makeSystem = makeSystemServices, .clipboard = sdlClipboard,
//                                    .log = log});
//   outside.provideTo(engine.services());
//   outside.addDumpSections(sections);
//
// Must outlive every frame of the engine it serves.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Clock.h"
#include "platform/services/Gallery.h"
#include "platform/services/Process.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/ads/AdSdks.h"

namespace hb::platform {

class DumpSections;
class Engine;
class Services;

// The services through which the game reaches the world outside it on one target (the desktop's
// xdg tools, the browser's page): what the recording services forward to.
struct SystemServices {
  std::unique_ptr<ShareSheet> share;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<Gallery> gallery;
  std::unique_ptr<Clipboard> clipboard;  // null: the window's own (OutsideServicesDesc::clipboard)
};
// Builds them; `clipboard` is where a share may put its text too.
using SystemServicesFactory = std::function<SystemServices(ProcessSpawner& spawner, Clipboard* clipboard, LogSink log)>;

struct OutsideServicesDesc {
  std::filesystem::path dataFolder;  // analytics.jsonl goes here
  std::optional<std::filesystem::path> adsFile;  // --ads; else ads.json beside the program
  std::optional<AdsConfig> ads;  // already read (the program checks --ads first); wins over adsFile
  // The target's real services (see backend/Target.h). Empty for headless runs: nothing outside
  // the data folder is touched; shares, URLs and gallery saves are only recorded.
  SystemServicesFactory makeSystem;
  Clipboard* clipboard = nullptr;  // the system clipboard (SDL backend); null: recorded only
  std::optional<LocalTime> fixedTime;  // reproducible file names for scripted runs
  AppInfo app;
  LogSink log;
};

class OutsideServices {
 public:
  OutsideServices(Engine& engine, OutsideServicesDesc desc);
  ~OutsideServices();
  OutsideServices(const OutsideServices&) = delete;
  OutsideServices& operator=(const OutsideServices&) = delete;

  void provideTo(Services& services);
  // "analytics", "urlsOpened", "shares", "gallerySaves", "clipboard", "ads".
  void addDumpSections(DumpSections& sections);

  AdNetworks& ads() { return *ads_; }
  ProcessSpawner& processes() { return spawner_; }
  // Where --ads would be looked for when not given: ads.json beside the running program.
  static std::filesystem::path defaultAdsFile();

 private:
  OutsideServicesDesc desc_;
  ProcessSpawner spawner_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<JsonlAnalytics> analyticsFile_;
  SystemServices system_;
  RecordingClipboard clipboard_;
  RecordingAnalytics analytics_;
  RecordingShareSheet shares_;
  RecordingUrlOpener urls_;
  RecordingGallery gallery_;
  std::unique_ptr<AdNetworks> ads_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace hb::platform
