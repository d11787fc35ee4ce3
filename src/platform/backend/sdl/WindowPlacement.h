// Where a remembered window opens again: on the displays there are now, which may be fewer or
// smaller than when it was closed (a laptop taken off its second screen).
#pragma once
#include <span>

namespace hb::platform {

// Window points; x and y are the top left corner in the desktop's coordinates.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The display the window overlaps most keeps it, shrunk to fit that display and moved fully
// onto it. A window on none of them opens centred on the first. Sizes stay at least `minSize`.
// With no displays known the wanted rectangle is returned as it is.
WindowRect placeOnDisplays(WindowRect wanted, std::span<const WindowRect> displays, int minSize);

}  // namespace hb::platform
