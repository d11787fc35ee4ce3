// Four corner colours over the Image on the same object, multiplied with its tint. Changes to
// `colors` show once apply() re-applies them (the background effect drifts a corner and
// re-applies every frame).
#pragma once
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hb::platform {

class UiGradient : public Component {
 public:
  enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
  std::array<Color, 4> colors{Color::white(), Color::white(), Color::white(), Color::white()};

  void apply() { applied_ = colors; }
  const std::array<Color, 4>& appliedColors() const { return applied_; }

  void awake() override { apply(); }
  std::string_view typeName() const override { return "Gradient"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  std::array<Color, 4> applied_{Color::white(), Color::white(), Color::white(), Color::white()};
};
using Gradient = UiGradient;

}  // namespace hb::platform
