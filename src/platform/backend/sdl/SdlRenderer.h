// Executes a frame's render passes on an SDL_Renderer: one GPU texture per engine Texture
// (re-uploading only the rows that changed), SDL target textures for render targets, clip
// rectangles, and read-back of the window frame and of targets.
//
// Orientation: engine Textures keep rows bottom first, draw lists address images with v = 0 at
// the top. GPU textures therefore hold rows top first (flipped on upload and on read-back), so
// draw-list UVs pass through unchanged, and a pass rendered into a target lands with its top
// row at v = 0, just like an uploaded image.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ScreenCapture.h"

namespace hb::platform {

class SdlRenderer final : public ScreenCapture {
 public:
  // `renderer` stays owned by the caller. With `windowCanvas` the window passes draw into an
  // off-screen canvas texture that present() copies to the window, so the finished frame can
  // still be read after presenting; without it they draw straight into the renderer's default
  // target (the software renderer's surface in headless mode).
  SdlRenderer(SDL_Renderer* renderer, bool windowCanvas);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the passes in order. `width` × `height` is the window canvas size; `frame` is stamped
  // on every render target drawn (RenderTarget::renderedFrame).
  void execute(const std::vector<RenderPass>& passes, int width, int height, std::uint64_t frame);
  // Shows the canvas in the window (no-op without a window canvas).
  void present();

  Image captureScreenshot() override;
  bool readBack(RenderTarget& target) override;

  // After the GPU device was lost: drops every GPU copy, so each texture is sent again in full
  // the next time it is drawn.
  void forgetTextures();

  // GPU textures held, for tests and leak checks.
  std::size_t textureCount() const { return textures_.size(); }
  // Rows uploaded by the last execute(), for tests of the partial upload.
  int rowsUploadedLastFrame() const { return rowsUploaded_; }

 private:
  struct Entry {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* gpu = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool isTarget = false;
    bool drawn = false;  // a target that a pass rendered into
    FilterMode filter = FilterMode::Bilinear;
  };
  Entry* entryFor(const std::shared_ptr<const Texture>& tex, bool asTarget);
  void upload(Entry& e, Texture& tex, bool everything);
  void sync(Entry& e, const Texture& tex);
  bool ensureCanvas(int width, int height);
  void drawList(const DrawList& list);
  void snapToPixels();
  void splitLargeTriangles(const std::vector<int>& indices);
  void collectGarbage();

  SDL_Renderer* renderer_;
  bool useCanvas_;
  // SDL's software triangle filler overflows (and reads outside the texture) when a textured
  // triangle covers a large part of the screen: such triangles are cut into smaller ones first.
  bool softwareRaster_ = false;
  SDL_Texture* canvas_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  bool frameDrawn_ = false;
  std::map<const Texture*, Entry> textures_;
  std::vector<std::uint8_t> scratch_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int rowsUploaded_ = 0;
};

}  // namespace hb::platform
