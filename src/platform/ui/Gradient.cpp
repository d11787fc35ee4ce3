#include "platform/ui/Gradient.h"

#include <nlohmann/json.hpp>

namespace hb::platform {

void UiGradient::dumpState(nlohmann::json& out) const {
  auto& arr = out["colors"] = nlohmann::json::array();
  for (const Color& c : applied_) arr.push_back({c.r, c.g, c.b, c.a});
}

}  // namespace hb::platform
