#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include <string>

namespace hb::platform {

void SdlClipboard::setText(std::string_view text) {
  const std::string copy(text);  // SDL wants a terminated string
  SDL_SetClipboardText(copy.c_str());
}

}  // namespace hb::platform
