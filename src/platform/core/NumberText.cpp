#include "platform/core/NumberText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <system_error>

namespace hb::platform {

bool parseFloatText(std::string_view text, float& out) {
  if (text.empty()) return false;
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = fast_float::from_chars(text.data(), end, value, fast_float::chars_format::general);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

std::string formatFloatText(float value, int significantDigits) {
  // fmt formats without the locale unless asked to (the "L" flag).
  return fmt::format("{:.{}g}", value, significantDigits);
}

}  // namespace hb::platform
