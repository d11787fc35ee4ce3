// Finger dragging of a UI object: while selected, the object follows the pointer that grabbed
// it as long as that pointer is held, keeping the offset it was grabbed at; other fingers on
// the screen neither move it nor take it over. The grabbing pointer is the finger pressing in
// that frame (the press whose handler selected it; the nearest one if several), else the
// nearest finger down, else the held mouse. Selection is made from code (a pointer-down handler
// calls select()), with or without a finger down; the grab offset is taken when the pointer is
// first seen held, and after the grabbing pointer lifts the next press grabs afresh.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hb::platform {

class TouchSelectable : public Component {
 public:
  void select();
  void deselect();
  bool isSelected() const { return selected_; }

  void update() override;
  std::string_view typeName() const override { return "TouchSelectable"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  static constexpr int kMouse = -1;
  // Where the grabbing pointer is (false when it is no longer held); with nothing grabbed,
  // chooses the pointer to grab and sets `pointer_`.
  bool pointerHeld(Vec2& pos);
  bool selected_ = false;
  bool grabbed_ = false;
  bool lifted_ = false;  // the grabbing pointer lifted: only a new press grabs again
  int pointer_ = kMouse;
  Vec2 offset_{};
};

}  // namespace hb::platform
