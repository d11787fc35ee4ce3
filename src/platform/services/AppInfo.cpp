// Store addresses built from the app's settings.
#include "platform/services/AppInfo.h"

namespace hb::platform {

// Builds store page addresses by escaping an app id byte by byte and appending it to the
// configured host's path.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // '&' is 0x26, giving the digits 2 and 6; c being unsigned keeps bytes from 0x80 up inside
      // the table.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string AppInfo::storeDetailsUrl(std::string_view appId) const {
  return "https://" + storeHost + "/store/apps/details?id=" + percentEncode(appId);
}

}  // namespace hb::platform
