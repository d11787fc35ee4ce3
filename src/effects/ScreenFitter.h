// Stretches a world sprite (a textured quad) so that it covers the main camera's whole view,
// independently in x and y: backgrounds that fill any window shape.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace hb::platform {
class MeshRenderer;
}

namespace hb {

class ScreenFitter : public platform::Component {
 public:
  // The renderer whose quad fills the view; its MeshFilter gives the quad's size at scale 1.
  // Absent: nothing happens.
  platform::MeshRenderer* spriteRenderer = nullptr;

  void start() override;
  std::string_view typeName() const override { return "ScreenFitter"; }
};

}  // namespace hb
