// Analytics as JSON lines, and its recording double.
#include "platform/services/Analytics.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/Clock.h"
#include "platform/storage/FileIo.h"

namespace hb::platform {

// Turns each event into one JSON object on its own line and appends it to a file. Public calls
// gather the event's fields and hand them to writeLine, which opens the file on first use, stamps
// the time and writes the bytes. The first failed open or write sets failed_, and later events are
// then dropped. The recording double's lookup and dump read only its list in memory.
JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, const Clock& clock, LogSink log)
    : file_(std::move(file)), clock_(clock), log_(std::move(log)) {}

JsonlAnalytics::~JsonlAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonlAnalytics::initialize() { writeLine({{"event", "initialize"}}); }

void JsonlAnalytics::logDesignEvent(std::string_view eventName, std::optional<float> value) {
  nlohmann::json line{{"event", "design"}, {"name", eventName}};
  // An absent value leaves the key out, so a reported 0 stays distinct from no number.
  if (value) line["value"] = *value;
  writeLine(line);
}

void JsonlAnalytics::writeLine(const nlohmann::json& fields) {
  if (failed_) return;
  if (fd_ < 0) {
    auto opened = openForAppend(file_);
    if (!opened) {
      failed_ = true;
      if (log_) log_("analytics: " + opened.error() + "; events are not recorded");
      return;
    }
    fd_ = *opened;
  }
  nlohmann::json line{{"time", formatLocalTime(clock_.now(), "yyyy-MM-ddTHH:mm:ss")}};
  line.update(fields);
  // Event names are the game's own, but a stray invalid UTF-8 byte must not throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::size_t done = 0;
  // write may take only part of the text: if 50 of 80 bytes go out, done becomes 50 and the next
  // round sends the other 30.
  while (done < text.size()) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      if (log_) log_("analytics: cannot write " + file_.string() + ": " + std::strerror(errno));
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

bool RecordingAnalytics::has(std::string_view name) const {
  for (const Event& e : events)
    if (e.name == name) return true;
  return false;
}

void RecordingAnalytics::dump(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const Event& e : events) {
    nlohmann::json j{{"name", e.name}};
    if (e.value) j["value"] = *e.value;
    out.push_back(std::move(j));
  }
}

}  // namespace hb::platform
