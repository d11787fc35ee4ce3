// Local time and its text forms.
#include "platform/services/Clock.h"

#include <ctime>

namespace hb::platform {

namespace {
// Reads the system's local time into plain calendar fields and renders such fields through a
// pattern. The formatter walks the pattern once from left to right, with no state kept between
// calls.
void appendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}
}  // namespace

std::string formatLocalTime(const LocalTime& t, std::string_view pattern) {
  std::string out;
  std::size_t i = 0;
  // Near the end substr returns fewer characters, so a cut-off token such as a final "yyy"
  // compares unequal and is copied as text.
  auto starts = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
  while (i < pattern.size()) {
    if (starts("yyyy")) { appendPadded(out, t.year, 4); i += 4; }
    else if (starts("MM")) { appendPadded(out, t.month, 2); i += 2; }
    else if (starts("dd")) { appendPadded(out, t.day, 2); i += 2; }
    else if (starts("HH")) { appendPadded(out, t.hour, 2); i += 2; }
    else if (starts("mm")) { appendPadded(out, t.minute, 2); i += 2; }
    else if (starts("ss")) { appendPadded(out, t.second, 2); i += 2; }
    else { out += pattern[i]; ++i; }
  }
  return out;
}

LocalTime SystemClock::now() const {
  std::time_t raw = std::time(nullptr);
  std::tm tm{};
  localtime_r(&raw, &tm);
  // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace hb::platform
