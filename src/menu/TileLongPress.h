// A finger resting on a grid tile: after `seconds` without the press turning into a scroll,
// `onLongPress` runs once. When it reports that it handled the press, the release that follows
// is no tap (the tile's click handler asks takeHandled() first).
#pragma once
#include <functional>
#include <string_view>

#include "platform/ui/EventSystem.h"

namespace hb {

class TileLongPress : public platform::Component, public platform::PointerDownHandler, public platform::PointerUpHandler {
 public:
  float seconds = 0.6f;
  std::function<bool(platform::GameObject&)> onLongPress;

  void onPointerDown(const platform::PointerEventData& e) override;
  void onPointerUp(const platform::PointerEventData& e) override;
  void update() override;
  // True once after a handled long press: the click of that same press is to be ignored.
  bool takeHandled();
  std::string_view typeName() const override { return "TileLongPress"; }

 private:
  bool held_ = false;
  bool fired_ = false;
  bool handled_ = false;
  int pointerId_ = 0;
  double downTime_ = 0;
};

}  // namespace hb
