// Opening addresses through xdg-open, and the recording double.
#include "platform/services/UrlOpener.h"

#include <nlohmann/json.hpp>

#include "platform/services/Process.h"

namespace hb::platform {

// Starts one child process per accepted address and logs a refusal or failed start. The spawner is
// borrowed and must outlive the opener.
XdgUrlOpener::XdgUrlOpener(ProcessSpawner& spawner, LogSink log, std::string program)
    : spawner_(spawner), log_(std::move(log)), program_(std::move(program)) {}

void XdgUrlOpener::openUrl(std::string_view url) {
  // The empty test must come first, since front() on an empty view is undefined.
  if (url.empty() || url.front() == '-') {
    if (log_) log_("open url: refused \"" + std::string(url) + "\"");
    return;
  }
  WriteStatus s = spawner_.spawn({program_, std::string(url)});
  if (!s && log_) log_("open url: " + s.error());
}

void RecordingUrlOpener::dump(nlohmann::json& out) const { out = urls; }

}  // namespace hb::platform
