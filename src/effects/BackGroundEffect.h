// Lets the corner colours of a gradient background drift, one corner at a time, from their
// colour to a random opaque one over five seconds, for ever.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb::platform {
class UiGradient;
}

namespace hb {

class BackGroundEffect : public platform::Component {
 public:
  // Seconds one drift takes.
  static constexpr float kDriftSeconds = 5.0f;

  void start() override;
  std::string_view typeName() const override { return "BackGroundEffect"; }
  void dumpState(nlohmann::json& out) const override;

  // The corner drifting now, and how many drifts have begun since the start.
  int drifting() const { return index_; }
  int drifts() const { return drifts_; }

 private:
  platform::Routine ColorChanger();

  platform::UiGradient* gradationUI = nullptr;
  int index_ = -1;
  int drifts_ = 0;
};

}  // namespace hb
