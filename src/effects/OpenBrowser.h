// Opens an address the scene gives it (a button's link) in the player's browser.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb {

class OpenBrowser : public platform::Component {
 public:
  void OpenHTML(std::string_view url);
  std::string_view typeName() const override { return "OpenBrowser"; }
};

}  // namespace hb
