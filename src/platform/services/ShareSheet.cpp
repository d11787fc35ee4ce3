// The desktop share sheet through xdg-email, and its recording double.
#include "platform/services/ShareSheet.h"

#include <nlohmann/json.hpp>

#include "platform/services/Clipboard.h"
#include "platform/services/Process.h"

namespace hb::platform {

// Turns a share request into one child process. commandFor builds the argument vector, and share
// fills the clipboard, starts the program and returns without waiting for it. The spawner and
// clipboard are borrowed, so both must outlive the sheet.
XdgShareSheet::XdgShareSheet(ProcessSpawner& spawner, Clipboard* clipboard, LogSink log, std::string program)
    : spawner_(spawner), clipboard_(clipboard), log_(std::move(log)), program_(std::move(program)) {}

std::vector<std::string> XdgShareSheet::commandFor(const ShareRequest& request) const {
  std::vector<std::string> argv{program_, "--utf8"};
  if (!request.subject.empty()) argv.insert(argv.end(), {"--subject", request.subject});
  if (!request.text.empty()) argv.insert(argv.end(), {"--body", request.text});
  // Each file gets its own flag: two files a and b add --attach a --attach b.
  for (const std::string& f : request.files) argv.insert(argv.end(), {"--attach", f});
  return argv;
}

void XdgShareSheet::share(const ShareRequest& request) {
  // Done before the spawn, so the text can be pasted even if the program fails to start.
  if (clipboard_ && !request.text.empty()) clipboard_->setText(request.text);
  WriteStatus s = spawner_.spawn(commandFor(request));
  if (!s && log_) log_("share: " + s.error());
}

void RecordingShareSheet::dump(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const ShareRequest& r : requests)
    out.push_back({{"files", r.files}, {"subject", r.subject}, {"text", r.text}});
}

}  // namespace hb::platform
