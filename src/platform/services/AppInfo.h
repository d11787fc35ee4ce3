// The application's identity and the addresses it points players to. These are settings, not
// constants of the code: a store build or a test may set others.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

struct AppInfo {
  std::string identifier = "com.huebrush.game";  // the store identifier of this app
  std::string productName = "Huebrush";           // album of gallery saves, subject of shares
  std::string storeHost = "play.google.com";      // host of app-store details pages
  std::string socialPageUrl = "https://huebrush.app/social";  // the maker's social-media page
  // Store identifiers of the maker's other apps, in the order of their promotion icons
  // (Promos/<k>Icon): the menu's promotion tiles open their store pages.
  std::vector<std::string> promotedApps = {"com.huebrush.dotpuzzles", "com.huebrush.stickerbook"};

  // https://<storeHost>/store/apps/details?id=<appId>, the id percent-encoded so that no
  // identifier can add query keys or break out of the address.
  std::string storeDetailsUrl(std::string_view appId) const;
  // The details page of this app itself.
  std::string ownStoreUrl() const { return storeDetailsUrl(identifier); }
};

// Percent-encodes everything except the unreserved characters A-Z a-z 0-9 - . _ ~.
std::string percentEncode(std::string_view text);

}  // namespace hb::platform
