// Opening an address in the player's browser (store pages, the social page, promotions).
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class ProcessSpawner;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void openUrl(std::string_view url) = 0;
};

// Desktop: `xdg-open URL`, the address as one argument whatever it contains. An address that
// starts with '-' would be read as an option and is refused with a log line.
class XdgUrlOpener : public UrlOpener {
 public:
  XdgUrlOpener(ProcessSpawner& spawner, LogSink log = {}, std::string program = "xdg-open");
  void openUrl(std::string_view url) override;

 private:
  ProcessSpawner& spawner_;
  LogSink log_;
  std::string program_;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void openUrl(std::string_view url) override {
    urls.emplace_back(url);
    if (forwardTo) forwardTo->openUrl(url);
  }
  void dump(nlohmann::json& out) const;
  std::vector<std::string> urls;
  UrlOpener* forwardTo = nullptr;  // the real opener, when the program records and opens
};

}  // namespace hb::platform
