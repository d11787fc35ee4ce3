// The parents' corner of the menu: its button in the top-right corner (out of a child's way),
// the corner's card with its four switches and the reset, and the reset's confirmation.
#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace hb {

class ParentsCorner;

struct ParentsCornerDesc {
  std::string title = "Parents'  corner";
  std::string relaxedLabel = "Relaxed mode";
  std::string relaxedNote = "No clock. The picture is rated when Done is pressed.";
  std::string checkLabel = "Grown-up check";
  std::string checkNote = "Asked before store pages, links, sharing and this corner.";
  std::string musicLabel = "Music";
  std::string soundLabel = "Sounds";
  std::string resetLabel = "Reset all progress";
  std::string confirmTitle = "Reset all progress?";
  std::string confirmBody = "Every picture but the first is locked again, and every painting and star is deleted.";
  std::string confirmYes = "Reset";
  std::string confirmNo = "Keep";
};

// Builds the corner under `canvas` (hidden) and its button; returns the component, whose
// callbacks the caller wires.
ParentsCorner& buildParentsCorner(platform::Engine& engine, platform::GameObject& canvas,
                                  const ParentsCornerDesc& desc = {});

}  // namespace hb
