#include "platform/ui/ClearPlacement.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

void placeClearOfControls(EventSystem& events, RectTransform& panel, std::span<const Vec2> anchoredPlaces) {
  if (anchoredPlaces.empty()) return;
  Canvas* canvas = panel.canvas();
  for (const Vec2 place : anchoredPlaces) {
    panel.setAnchoredPosition(place);
    if (canvas) canvas->layoutNow();
    const Rect r = panel.screenRect();
    // Samples a third of the message's height apart: closer than any control is small.
    if (!events.coversControl(r.x, r.y, r.w, r.h, std::max(1.0f, r.h / 3))) return;
  }
  panel.setAnchoredPosition(anchoredPlaces.front());
}

}  // namespace hb::platform
