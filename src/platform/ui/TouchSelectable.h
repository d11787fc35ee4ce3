// Finger dragging of a UI object: while selected, the object follows the primary pointer (the
// first finger, else the mouse) as long as it is held, keeping the offset it was grabbed at.
// Selection is made from code (a pointer-down handler calls select()), with or without a
// finger down; the grab offset is taken when the pointer is first seen held.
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
  bool pointerHeld(Vec2& pos) const;
  bool selected_ = false;
  bool grabbed_ = false;
  Vec2 offset_{};
};

}  // namespace hb::platform
