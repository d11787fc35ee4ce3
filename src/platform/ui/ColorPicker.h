// A colour picker: a saturation-value square with a hue bar beside it. Pressing or dragging in
// either changes the colour, and every change is reported with the picker itself as argument.
// The whole widget is one graphic, drawn with vertex colours (no texture needed).
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace hb::platform {

class ColorPicker : public Graphic, public SelectableControl, public PointerDownHandler, public DragHandler {
 public:
  std::vector<std::function<void(ColorPicker&)>> onValueChanged;
  bool interactable = true;
  // Fraction of the width taken by the hue bar on the right, and the gap before it.
  float hueBarFraction = 0.16f;
  float gapFraction = 0.05f;

  // The picked colour, floating-point RGBA (alpha as last set, 1 by default).
  Color CurrentColor() const;
  // Sets the colour from code; reports it like a pick when `notify`.
  void setCurrentColor(Color c, bool notify = true);
  float hue() const { return h_; }
  float saturation() const { return s_; }
  float brightness() const { return v_; }
  // Local rectangles of the two parts (for drawing, hit tests and tests).
  Rect svRect() const;
  Rect hueRect() const;

  bool isInteractable() const override { return interactable && enabled && groupsAllowInteraction(*this); }
  void onPointerDown(const PointerEventData& e) override;
  bool usesDragThreshold() const override { return false; }
  void onBeginDrag(const PointerEventData& e) override { pick(e.position, false); }
  void onDrag(const PointerEventData& e) override { pick(e.position, false); }
  void onEndDrag(const PointerEventData&) override {}

  void populate(UiDrawContext& ctx) override;
  std::string_view typeName() const override { return "ColorPicker"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  enum class Part { None, Square, Hue };
  void pick(Vec2 screen, bool pressing);
  void report();
  float h_ = 0, s_ = 0, v_ = 1, a_ = 1;
  Part dragging_ = Part::None;
  std::shared_ptr<Texture> knob_;
  bool knobLoaded_ = false;
};

}  // namespace hb::platform
