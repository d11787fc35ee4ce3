// Reading back what the GPU drew: the finished window frame (screenshots, sharing) and the
// content of a render target. The SDL backend implements it and provides it through
// engine.services(); it is absent when nothing renders (plain engine tests).
#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "platform/storage/Png.h"

namespace hb::platform {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The last finished frame at canvas size, rows top first as in files; empty before the
  // first frame was drawn.
  virtual Image captureScreenshot() = 0;
  std::shared_ptr<Texture> captureScreenshotAsTexture() {
    Image image = captureScreenshot();
    return image.empty() ? nullptr : Texture::fromImage(image);
  }
  // Copies the GPU content of a render target into its CPU pixels (and applies them). False
  // when the target was never drawn by this renderer.
  virtual bool readBack(RenderTarget& target) = 0;
};

}  // namespace hb::platform
