// A value between minValue and maxValue shown as a bar filled from the left (the fill rect's
// right anchor follows the value). Interactable sliders follow the pointer from the first
// move; display sliders (the timer bar) are made with interactable = false.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/EventSystem.h"

namespace hb::platform {

class RectTransform;

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
 public:
  RectTransform* fillRect = nullptr;    // stretched from the left over the value's fraction
  RectTransform* handleRect = nullptr;  // optional knob placed at the value
  bool wholeNumbers = false;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Clamped to the range; runs onValueChanged when the value changes.
  void setValue(float v);
  // Changing the range keeps the value inside it (the value may change, and is reported).
  void setMinValue(float v);
  void setMaxValue(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void awake() override;
  void onPointerDown(const PointerEventData& e) override;
  bool usesDragThreshold() const override { return false; }
  void onBeginDrag(const PointerEventData& e) override { followPointer(e.position); }
  void onDrag(const PointerEventData& e) override { followPointer(e.position); }
  void onEndDrag(const PointerEventData&) override {}

  std::string_view typeName() const override { return "Slider"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  void followPointer(Vec2 screen);
  void updateVisuals();
  float min_ = 0, max_ = 1, value_ = 1;
};

}  // namespace hb::platform
