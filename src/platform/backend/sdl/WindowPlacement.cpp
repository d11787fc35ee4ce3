/*
 * Fits a remembered rectangle to one display: the size is raised to the minimum, the display
 * sharing the largest area is picked, and size is clamped before position because the position's
 * range depends on it.
 */
#include "platform/backend/sdl/WindowPlacement.h"

#include <algorithm>

namespace hb::platform {

namespace {
long long overlap(const WindowRect& a, const WindowRect& b) {
  const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Rectangles apart on both axes give two negative extents, whose product would look like a real
  // area.
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

WindowRect placeOnDisplays(WindowRect wanted, std::span<const WindowRect> displays, int minSize) {
  wanted.width = std::max(wanted.width, minSize);
  wanted.height = std::max(wanted.height, minSize);
  if (displays.empty()) return wanted;
  const WindowRect* best = &displays.front();
  long long bestArea = 0;
  for (const WindowRect& d : displays) {
    if (const long long area = overlap(wanted, d); area > bestArea) {
      best = &d;
      bestArea = area;
    }
  }
  const WindowRect& d = *best;
  WindowRect placed = wanted;
  // std::clamp needs low <= high, so a minSize of 400 on a display 300 wide gives 300.
  placed.width = std::clamp(wanted.width, std::min(minSize, d.width), d.width);
  placed.height = std::clamp(wanted.height, std::min(minSize, d.height), d.height);
  if (bestArea == 0) {
    placed.x = d.x + (d.width - placed.width) / 2;
    placed.y = d.y + (d.height - placed.height) / 2;
  } else {
    placed.x = std::clamp(wanted.x, d.x, d.x + d.width - placed.width);
    placed.y = std::clamp(wanted.y, d.y, d.y + d.height - placed.height);
  }
  return placed;
}

}  // namespace hb::platform
