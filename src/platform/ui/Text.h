// A line or paragraph of text drawn through the FontRasterizer service. The rasterized texture
// is kept until the text, its style or the canvas scale changes; scale tweens on the object
// only stretch the cached texture. Without a rasterizer (bare headless tests) nothing is drawn,
// but the text is still there for the game and the dump.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/FontRasterizer.h"
#include "platform/ui/Graphic.h"

namespace hb::platform {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let presses through to their control

  std::string text;
  float fontSize = 48;  // reference units
  bool bold = false;
  bool wrap = true;  // wrap at the rectangle's width
  TextAlign alignment = TextAlign::MiddleCenter;

  // The rasterized text, or null (empty text, no rasterizer); rasterizes if stale.
  std::shared_ptr<Texture> texture(float canvasScale);

  void populate(UiDrawContext& ctx) override;
  std::string_view typeName() const override { return "Text"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    TextAlign align = TextAlign::MiddleCenter;
    bool operator==(const Key&) const = default;
  };
  Key cachedKey_;
  std::shared_ptr<Texture> cached_;
  bool hasCache_ = false;
};

}  // namespace hb::platform
