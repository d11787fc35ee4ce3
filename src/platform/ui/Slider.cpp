/*
 * Keeps a number within a range and mirrors it in a fill bar and a knob. Pointer presses and drags
 * become a fraction of the track's width, and that fraction, like a change of either end of the
 * range, goes through setValue, which clamps, redraws and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

float Slider::normalizedValue() const {
  // Equal ends would divide by zero, so an empty range reads as 0. A reversed range still works:
  // from 10 to 0, value 5 gives -5 / -10 = 0.5.
  return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setValue(float v) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  updateVisuals();
  if (!changed) return;
  // Looping over a copy lets a handler add or remove handlers without invalidating the iteration.
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(value_);
}

void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
    fillRect->layoutSelf();
  }
  if (handleRect) {
    handleRect->anchorMin = {t, 0.5f};
    handleRect->anchorMax = {t, 0.5f};
    handleRect->layoutSelf();
  }
}

void Slider::awake() { updateVisuals(); }

void Slider::onPointerDown(const PointerEventData& e) { followPointer(e.position); }

void Slider::followPointer(Vec2 screen) {
  if (!isInteractable()) return;
  RectTransform* area = nullptr;
  if (fillRect && fillRect->transform().parent())
    area = fillRect->transform().parent()->gameObject().getComponent<RectTransform>();
  if (!area) area = gameObject().getComponent<RectTransform>();
  if (!area) return;
  Rect r = area->rect();
  // A track with no width has no fraction to compute, and dividing by it must be avoided.
  if (r.w <= 0) return;
  Vec2 local = area->screenToLocal(screen);
  setNormalizedValue((local.x - r.x) / r.w);
}

void Slider::dumpState(nlohmann::json& out) const {
  out["value"] = value_;
  out["minValue"] = min_;
  out["maxValue"] = max_;
  out["interactable"] = interactable;
}

}  // namespace hb::platform
