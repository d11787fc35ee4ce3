// Building the outside services for the program, on a target or headless.
#include "platform/services/OutsideServices.h"

#include <nlohmann/json.hpp>

#include "platform/core/DumpSections.h"
#include "platform/core/Engine.h"

namespace hb::platform {

// Assembles the services once and joins each recording double to the real service behind it, if
// there is one. Requests reach the recorder first, which notes them and passes them on through
// forwardTo. The constructor makes the clock, then analytics, the target's services and the ad
// networks. provideTo and addDumpSections then hand out pointers into this object, so it has to
// outlive their use.
std::filesystem::path OutsideServices::defaultAdsFile() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path(ec) : exe.parent_path()) / AdsConfig::kFileName;
}

OutsideServices::OutsideServices(Engine& engine, OutsideServicesDesc desc) : desc_(std::move(desc)) {
  if (desc_.fixedTime) clock_ = std::make_unique<FixedClock>(*desc_.fixedTime);
  else clock_ = std::make_unique<SystemClock>();

  // The analytics writer keeps a reference to the clock, so the clock must be made first. Its
  // member is also declared earlier, so it is destroyed later.
  analyticsFile_ = std::make_unique<JsonlAnalytics>(desc_.dataFolder / JsonlAnalytics::kFileName, *clock_, desc_.log);
  analytics_.forwardTo = analyticsFile_.get();
  clipboard_.forwardTo = desc_.clipboard;
  if (desc_.makeSystem) {
    // The factory receives the recording clipboard, so text that a share puts there is recorded
    // too. A clipboard the factory returns then replaces desc_.clipboard as the forward target.
    system_ = desc_.makeSystem(spawner_, &clipboard_, desc_.log);
    if (system_.clipboard) clipboard_.forwardTo = system_.clipboard.get();
    shares_.forwardTo = system_.share.get();
    urls_.forwardTo = system_.urls.get();
    gallery_.forwardTo = system_.gallery.get();
  }

  auto fileOk = [&](const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
  };
  std::filesystem::path adsFile = desc_.adsFile ? *desc_.adsFile : defaultAdsFile();
  // Settings already read win. A path given explicitly goes to load even if no such file exists,
  // while the default path is tried only when a regular file is there.
  AdsConfig config = desc_.ads                            ? *desc_.ads
                     : (desc_.adsFile || fileOk(adsFile)) ? AdsConfig::load(adsFile, desc_.log)
                                                          : AdsConfig::defaults();
  ads_ = std::make_unique<AdNetworks>(engine, std::move(config));

  // Children of finished helper programs are collected once a frame, never waited for.
  std::weak_ptr<char> alive = alive_;
  // The hook holds a bare this. Once destruction has released alive_, the weak pointer is expired
  // and the hook no longer touches spawner_.
  engine.addFrameStartHook([this, alive] {
    if (!alive.expired()) spawner_.reapFinished();
  });
}

OutsideServices::~OutsideServices() = default;

void OutsideServices::provideTo(Services& s) {
  s.provide<Analytics>(&analytics_);
  s.provide<ShareSheet>(&shares_);
  s.provide<Gallery>(&gallery_);
  s.provide<UrlOpener>(&urls_);
  s.provide<Clock>(clock_.get());
  s.provide<AppInfo>(&desc_.app);
  s.provide<Clipboard>(&clipboard_);
  s.provide<AdNetworks>(ads_.get());
}

void OutsideServices::addDumpSections(DumpSections& sections) {
  sections.add("analytics", [this](nlohmann::json& j) { analytics_.dump(j); });
  sections.add("urlsOpened", [this](nlohmann::json& j) { urls_.dump(j); });
  sections.add("shares", [this](nlohmann::json& j) { shares_.dump(j); });
  sections.add("gallerySaves", [this](nlohmann::json& j) { gallery_.dump(j); });
  sections.add("clipboard", [this](nlohmann::json& j) { clipboard_.dump(j); });
  sections.add("ads", [this](nlohmann::json& j) { ads_->dump(j); });
}

}  // namespace hb::platform
