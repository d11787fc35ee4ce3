// A line or paragraph of text drawn through the FontRasterizer service. `text` is the English
// text the game wrote; what is drawn is its translation in the player's language, so a change of
// language shows on the next frame and the game's own comparisons and the dump stay English.
// Text too large for its rectangle is drawn smaller, down to kSmallestFit of its size. The
// rasterized texture is kept until the shown text, its style, the rectangle or the canvas scale
// changes; scale tweens on the object only stretch the cached texture. Without a rasterizer
// (bare headless tests) nothing is drawn, but the text is still there for the game and the dump.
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
  bool shrinkToFit = true;
  static constexpr float kSmallestFit = 0.6f;

  // What is drawn: the translation of `text`.
  std::string shownText() const;

  // The rasterized text, or null (empty text, no rasterizer); rasterizes if stale.
  std::shared_ptr<Texture> texture(float canvasScale);

  // The size the text is drawn at on a canvas of `canvasScale` (screen pixels), and whether it
  // still spills out of its rectangle there: wider than it, or more lines than its height holds.
  struct Fit {
    int pixelSize = 0;
    bool overflows = false;
  };
  Fit fit(FontRasterizer& fonts, const std::string& shown, float canvasScale) const;

  void populate(UiDrawContext& ctx) override;
  std::string_view typeName() const override { return "Text"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    int boxWidth = 0, boxHeight = 0;
    TextAlign align = TextAlign::MiddleCenter;
    bool operator==(const Key&) const = default;
  };
  Key cachedKey_;
  std::shared_ptr<Texture> cached_;
  bool hasCache_ = false;
};

}  // namespace hb::platform
