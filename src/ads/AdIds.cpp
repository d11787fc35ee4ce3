// Identifier trimming and the ids' part of the state dump.
#include "ads/AdIds.h"

#include <nlohmann/json.hpp>

namespace hb {

std::string trimmed(std::string_view id) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!id.empty() && space(id.front())) id.remove_prefix(1);
  while (!id.empty() && space(id.back())) id.remove_suffix(1);
  return std::string(id);
}

void AdIds::dumpState(nlohmann::json& out) const {
  out = {{"floodfillHintsReward", floodfillHintsReward},
         {"blinkHintsReward", blinkHintsReward},
         {"numberHintsReward", numberHintsReward}};
}

}  // namespace hb
