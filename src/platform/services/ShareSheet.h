// The platform's share sheet: files, a subject and a text handed to whatever the player shares
// with. The game hears nothing back (shared or cancelled).
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class Clipboard;
class ProcessSpawner;

struct ShareRequest {
  std::vector<std::string> files;  // absolute paths
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(const ShareRequest& request) = 0;
};

// Desktop: `xdg-email --subject S --body T --attach F...` opens the mail composer with the
// picture attached. The text also goes to the clipboard, so the player can paste the invitation
// and store link anywhere else. A missing xdg-email is one log line.
class XdgShareSheet : public ShareSheet {
 public:
  XdgShareSheet(ProcessSpawner& spawner, Clipboard* clipboard, LogSink log = {}, std::string program = "xdg-email");
  void share(const ShareRequest& request) override;
  // The argument vector for a request (without spawning): the program's whole interface.
  std::vector<std::string> commandFor(const ShareRequest& request) const;

 private:
  ProcessSpawner& spawner_;
  Clipboard* clipboard_;
  LogSink log_;
  std::string program_;
};

class RecordingShareSheet : public ShareSheet {
 public:
  void share(const ShareRequest& request) override {
    requests.push_back(request);
    if (forwardTo) forwardTo->share(request);
  }
  void dump(nlohmann::json& out) const;
  std::vector<ShareRequest> requests;
  ShareSheet* forwardTo = nullptr;  // the real sheet, when the program records and shares
};

}  // namespace hb::platform
