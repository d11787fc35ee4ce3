// Identifier trimming and the ids' part of the state dump.
#include "ads/AdIds.h"

#include <nlohmann/json.hpp>

#include "platform/services/ads/AdSdks.h"

namespace hb {

std::string trimmed(std::string_view id) {
  while (std::size_t n = platform::whiteSpaceAt(id, 0)) id.remove_prefix(n);
  while (std::size_t n = platform::whiteSpaceBefore(id, id.size())) id.remove_suffix(n);
  return std::string(id);
}

void AdIds::dumpState(nlohmann::json& out) const {
  out = {{"floodfillHintsReward", floodfillHintsReward},
         {"blinkHintsReward", blinkHintsReward},
         {"numberHintsReward", numberHintsReward}};
}

}  // namespace hb
