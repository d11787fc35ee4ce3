// Turns text into a texture. The SDL backend implements it on SDL2_ttf (headless too: TTF needs
// no display); UI code asks the engine's services for it and caches what it gets.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hb::platform {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  int pixelSize = 48;   // in screen pixels, already scaled by the canvas
  bool bold = false;
  int wrapWidth = 0;    // pixels; 0 = no wrapping
  TextAlign align = TextAlign::MiddleCenter;  // horizontal part aligns wrapped lines
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // White text with coverage in alpha (tinted when drawn); null for empty text.
  virtual std::shared_ptr<Texture> render(const std::string& utf8, const TextStyle& style) = 0;
  virtual Vec2 measure(const std::string& utf8, const TextStyle& style) = 0;
};

}  // namespace hb::platform
