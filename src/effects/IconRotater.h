// Turns an icon (the loading indicator) slowly about its z axis: a fixed step every frame.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb {

class IconRotater : public platform::Component {
 public:
  static constexpr float kDegreesPerFrame = 0.2f;
  void update() override;
  std::string_view typeName() const override { return "IconRotater"; }
};

}  // namespace hb
