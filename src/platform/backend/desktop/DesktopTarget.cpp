// The desktop target: a plain frame loop, worker threads, and the freedesktop tools for what
// leaves the game (xdg-email, xdg-open, the pictures folder).
#include "platform/backend/Target.h"

#include <cstdlib>

#include "platform/text/Language.h"

namespace hb::platform {

const TargetTraits& targetTraits() {
  static const TargetTraits traits{.workerThreads = true};
  return traits;
}

void runMainLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

Resources::Fetcher assetFetcher() { return {}; }

SystemServices makeSystemServices(ProcessSpawner& spawner, Clipboard* clipboard, LogSink log) {
  SystemServices s;
  s.share = std::make_unique<XdgShareSheet>(spawner, clipboard, log);
  s.urls = std::make_unique<XdgUrlOpener>(spawner, log);
  s.gallery = std::make_unique<DesktopGallery>(log);
  return s;
}

std::vector<std::string> preferredLanguages() {
  return languagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

void connectTarget(Engine&, std::function<std::string()>) {}

}  // namespace hb::platform
