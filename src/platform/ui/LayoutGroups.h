// Layout groups arrange the active children of their object: in a row, or in a grid with a
// fixed number of columns. With fitting on, the group also sizes its own object to its
// children, so a scroll view knows how far its content reaches.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  // Called by the canvas's layout pass after this object's rectangle has been computed and
  // before its children are laid out; may change this object's sizeDelta (fitting).
  virtual void arrange(RectTransform& self, const Rect* parentRect) = 0;
};

enum class RowAlignment { Top, Middle, Bottom };

// Children left to right, each keeping its own size; vertically placed by `alignment`.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  RowAlignment alignment = RowAlignment::Middle;
  bool fitWidth = true;  // width = padding + children + spacing
  void arrange(RectTransform& self, const Rect* parentRect) override;
  std::string_view typeName() const override { return "HorizontalLayoutGroup"; }
};

enum class GridAlignment { UpperLeft, UpperCenter };

// Children in rows of `constraintCount` cells of `cellSize`, left to right, top to bottom.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Columns; 0 or less: as many whole cells as fit across the padded width (at least one), so
  // a wide window gets more columns instead of empty margins.
  int constraintCount = 3;
  GridAlignment alignment = GridAlignment::UpperLeft;
  bool fitHeight = true;  // height = padding + rows + spacing
  void arrange(RectTransform& self, const Rect* parentRect) override;
  // The columns the grid uses at the width `width` (its own rectangle's).
  int columnsFor(float width) const;
  std::string_view typeName() const override { return "GridLayoutGroup"; }
};

}  // namespace hb::platform
