// The system clipboard through SDL (SDL owns the window, and with it the clipboard).
#pragma once
#include "platform/services/Clipboard.h"

namespace hb::platform {

class SdlClipboard final : public Clipboard {
 public:
  void setText(std::string_view text) override;
};

}  // namespace hb::platform
