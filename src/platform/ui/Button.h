// A tappable control: a press and a release on it, without a drag taking the press over, runs
// every onClick action in order. While pressed it draws slightly smaller and darker (drawing
// only: the object's scale stays the game's).
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/EventSystem.h"

namespace hb::platform {

class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  std::vector<std::function<void()>> onClick;
  // Press feedback, applied by the canvas to the whole button while a pointer holds it.
  float pressedScale = 0.94f;
  Color pressedTint{0.82f, 0.82f, 0.82f, 1};
  Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};

  bool isPressed() const { return pressCount_ > 0; }
  // Runs the actions as a click would (for code and scripts that press a button directly).
  void click();

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerClick(const PointerEventData& e) override;

  std::string_view typeName() const override { return "Button"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  int pressCount_ = 0;
};

}  // namespace hb::platform
