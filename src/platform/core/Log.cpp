/*
 * Keeps log entries in a bounded list, echoes them to stderr on request and searches them by
 * substring.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace hb::platform {

void Log::write(Level level, std::string_view text) {
  // At 10000 lines the oldest 1000 go together, so the costly shift happens once per 1000 writes.
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 10);
  lines_.push_back({level, std::string(text)});
  if (echo_) {
    const char* tag = level == Level::Error ? "error" : level == Level::Warning ? "warning" : "info";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
}

bool Log::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace hb::platform
