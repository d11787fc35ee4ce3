#include "platform/ui/LayoutGroups.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"

namespace hb::platform {

namespace {

std::vector<RectTransform*> layoutChildren(RectTransform& self) {
  std::vector<RectTransform*> out;
  for (Transform* ch : self.transform().children()) {
    GameObject& go = ch->gameObject();
    if (!go.activeSelf() || go.isDestroying()) continue;  // hidden children take no room
    if (auto* rt = go.getComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

// Places a child by its top-left corner relative to the parent's top-left corner (y down).
void placeTopLeft(RectTransform& child, Vec2 size, float left, float top) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  child.setAnchoredPosition({left + child.pivot.x * size.x, -top - (1 - child.pivot.y) * size.y});
}

// Resizes `self` along one axis to `want` units, whatever its anchors stretch over.
void fit(RectTransform& self, const Rect* parentRect, bool horizontal, float want) {
  float parentSpan = parentRect ? (horizontal ? parentRect->w : parentRect->h) : 0;
  float span = horizontal ? (self.anchorMax.x - self.anchorMin.x) * parentSpan
                          : (self.anchorMax.y - self.anchorMin.y) * parentSpan;
  if (horizontal)
    self.sizeDelta.x = want - span;
  else
    self.sizeDelta.y = want - span;
  self.applyLayout(parentRect);
}

}  // namespace

void HorizontalLayoutGroup::arrange(RectTransform& self, const Rect* parentRect) {
  auto children = layoutChildren(self);
  if (fitWidth) {
    float total = padding.left + padding.right;
    for (std::size_t i = 0; i < children.size(); ++i) total += children[i]->sizeDelta.x + (i > 0 ? spacing : 0);
    fit(self, parentRect, true, total);
  }
  Rect r = self.rect();
  float avail = r.h - padding.top - padding.bottom;
  float x = padding.left;
  for (RectTransform* c : children) {
    Vec2 size = c->sizeDelta;
    float top = padding.top;
    if (alignment == RowAlignment::Middle)
      top += (avail - size.y) * 0.5f;
    else if (alignment == RowAlignment::Bottom)
      top += avail - size.y;
    placeTopLeft(*c, size, x, top);
    x += size.x + spacing;
  }
}

int GridLayoutGroup::columnsFor(float width) const {
  if (constraintCount > 0) return constraintCount;
  const float room = width - padding.left - padding.right + spacing.x;
  const float step = cellSize.x + spacing.x;
  return step > 0 ? std::max(1, static_cast<int>(std::floor(room / step + 1e-4f))) : 1;
}

void GridLayoutGroup::arrange(RectTransform& self, const Rect* parentRect) {
  auto children = layoutChildren(self);
  // A grid that fits its columns to its width needs its width first; its height follows.
  if (constraintCount <= 0 && fitHeight) fit(self, parentRect, false, self.rect().h);
  int cols = columnsFor(self.rect().w);
  int n = static_cast<int>(children.size());
  int rows = (n + cols - 1) / cols;
  if (fitHeight) {
    float h = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
              static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    fit(self, parentRect, false, h);
  }
  Rect r = self.rect();
  float startX = padding.left;
  if (alignment == GridAlignment::UpperCenter) {
    // Centre the full column count, so a short last row still starts in the first column.
    float fullW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    startX += (r.w - padding.left - padding.right - fullW) * 0.5f;
  }
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    placeTopLeft(*children[static_cast<std::size_t>(i)], cellSize,
                 startX + static_cast<float>(col) * (cellSize.x + spacing.x),
                 padding.top + static_cast<float>(row) * (cellSize.y + spacing.y));
  }
}

}  // namespace hb::platform
