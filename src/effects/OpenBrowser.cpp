// Hands an address to the platform's URL opener.
#include "effects/OpenBrowser.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/services/UrlOpener.h"

namespace hb {

void OpenBrowser::OpenHTML(std::string_view url) {
  if (auto* opener = engine().services().get<platform::UrlOpener>()) {
    opener->openUrl(url);
  } else {
    engine().log().warning("OpenBrowser: no URL opener, cannot open " + std::string(url));
  }
}

}  // namespace hb
