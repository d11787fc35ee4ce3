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

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/backend/sdl/ScreenBatch.h"
#include "platform/backend/sdl/SdlGradientFill.h"
#include "platform/backend/sdl/SurfacePixels.h"
#include "platform/render/ScreenCapture.h"

namespace hb::platform {

class SdlRenderer final : public ScreenCapture {
 public:
  // `renderer` stays owned by the caller. With `windowCanvas` the window passes draw into an
  // off-screen canvas texture that present() copies to the window, so the finished frame can
  // still be read after presenting; without it they draw straight into the renderer's default
  // target (the software renderer's surface in headless mode).
  //
  // `uploaded` says what becomes of a texture's CPU pixels once they are on the GPU, for
  // textures that can make them again (Texture::setPixelSource): Auto releases them except on
  // the software renderer, whose prepared copies are resampled from them every time a sprite
  // changes size or tint.
  enum class UploadedPixels { Auto, Keep, Release };
  SdlRenderer(SDL_Renderer* renderer, bool windowCanvas, UploadedPixels uploaded = UploadedPixels::Auto);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the passes in order. `width` × `height` is the window canvas size; `frame` is stamped
  // on every render target drawn (RenderTarget::renderedFrame).
  void execute(const std::vector<RenderPass>& passes, int width, int height, std::uint64_t frame);
  // The pixel format of what the renderer presents to (its window's, or its surface's when
  // headless), for fills made to match it.
  void setScreenFormat(Uint32 format) { screenFormat_ = format; }
  // The surface a software renderer without a window canvas draws the window into (its own
  // surface headless, the window's surface in a window), set before each execute() since a
  // resized window has a new one. Screen-aligned images, fills and gradients of the window pass
  // are then drawn straight into its pixels (see SurfacePixels); null: everything through SDL.
  void setScreenSurface(SDL_Surface* surface);
  // Shows the canvas in the window (no-op without a window canvas).
  void present();

  Image captureScreenshot() override;
  bool readBack(RenderTarget& target) override;

  // After the GPU device was lost: drops every GPU copy, so each texture is sent again in full
  // the next time it is drawn (one whose CPU pixels were released makes them again first).
  void forgetTextures();

  // GPU textures held, for tests and leak checks.
  std::size_t textureCount() const { return textures_.size(); }
  // Rows uploaded by the last execute(), for tests of the partial upload.
  int rowsUploadedLastFrame() const { return rowsUploaded_; }

 private:
  // A resized or tinted copy of part of a texture (see preparedCopy), keyed by the source
  // rectangle, the size drawn, the tint and where it is drawn: x, y, w, h, width, height, RGBA
  // packed, and the screen's pixel format for a copy drawn straight into it (else 0).
  using PreparedKey = std::array<int, 8>;
  struct PreparedCopy {
    SDL_Texture* gpu = nullptr;
    // Instead, for the screen: its pixels in the screen's format, premultiplied; or none when
    // every pixel is the one colour `uniform` (the middle of a panel), drawn as a fill.
    std::vector<std::uint32_t> pixels;
    std::optional<SDL_Color> uniform;
    std::size_t bytes = 0;        // held, of the prepared budget
    std::uint64_t version = 0;    // of the texture it was made from
    std::uint64_t usedFrame = 0;  // last drawn
    int dirtyBegin = 0, dirtyEnd = 0;  // texture rows (from the top) changed since it was made
    bool opaque = false;               // every pixel opaque: drawn without blending
  };
  struct Entry {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* gpu = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool isTarget = false;
    bool drawn = false;  // a target that a pass rendered into
    FilterMode filter = FilterMode::Bilinear;
    std::map<PreparedKey, PreparedCopy> prepared;
    std::map<PreparedKey, std::uint64_t> sightings;  // sizes drawn without a copy yet: the frame
    SDL_Color modulation{255, 255, 255, 255};      // the tint last set on gpu
    bool plainWhite = false;                        // every pixel opaque white: colours come from the vertices
  };
  void release(Entry& e);
  void dropStalePreparedCopies(Entry& e);
  PreparedCopy* preparedCopy(Entry& e, const Texture& tex, const SDL_Rect& src, int w, int h, SDL_Color tint, bool straight);
  void refresh(PreparedCopy& copy, const Entry& e, const Texture& tex, const SDL_Rect& src, int w, int h, SDL_Color tint);
  bool refreshForScreen(PreparedCopy& copy, const Entry& e, const Texture& tex, const SDL_Rect& src, int w, int h,
                        SDL_Color tint);
  // Draws what was gathered for the screen's pixels (after what SDL was given before it): due
  // before SDL is given anything more to draw, and at the end of the pass.
  void drawBatch();
  void setModulation(Entry& e, SDL_Color tint);
  void dropPrepared(const PreparedCopy& copy);
  Entry* entryFor(const std::shared_ptr<const Texture>& tex, bool asTarget);
  void upload(Entry& e, Texture& tex, bool everything);
  void sync(Entry& e, const Texture& tex);
  bool ensureCanvas(int width, int height);
  void drawList(const DrawList& list);
  // A screen-aligned rectangle, with the texture coordinates at its edges; in one colour, or
  // with a colour of its own at each corner.
  struct AlignedRect {
    SDL_Rect dst;
    SDL_Color color;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;  // u at the left and right edge, v at the top and bottom
    bool oneColor = true;
    SdlGradientFill::Corners corners{};  // top left, top right, bottom left, bottom right
    bool mainDiagonal = false;           // the triangles share the edge from top left to bottom right
  };
  void snapToPixels();
  void drawSoftware(const std::vector<int>& indices, Entry* entry, const Texture* tex);
  std::optional<AlignedRect> alignedRect(const int* first, const int* second) const;
  void copyRect(const AlignedRect& r, Entry* entry, const Texture* tex);
  void splitLargeTriangles(const std::vector<int>& indices);
  void collectGarbage();

  SDL_Renderer* renderer_;
  bool useCanvas_;
  // SDL's software triangle filler overflows (and reads outside the texture) when a textured
  // triangle covers a large part of the screen: such triangles are cut into smaller ones first.
  bool softwareRaster_ = false;
  bool releaseUploaded_ = false;
  SDL_Texture* canvas_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  bool frameDrawn_ = false;
  std::map<const Texture*, Entry> textures_;
  // Rows on their way up, flipped; uploads go in pieces of at most kUploadPiece, and a frame
  // that needed more (a read-back, a large resample) gives it back at its end, so that the
  // largest texture ever sent does not stay resident a second time.
  std::vector<std::uint8_t> scratch_;
  static constexpr std::size_t kUploadPiece = 1u << 20;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<int> pending_;
  int passWidth_ = 0, passHeight_ = 0;  // the size of what the current pass draws into
  SDL_Rect visibleArea_{};               // of the current command: the pass, cut by its clip
  int rowsUploaded_ = 0;
  std::uint64_t frame_ = 0;  // the frame being drawn
  // Prepared copies take at most this much in all, or four screens' worth when they are drawn
  // straight into a larger screen; beyond it, sprites are drawn as they are.
  static constexpr std::size_t kPreparedBudget = 8u << 20;
  std::size_t preparedBudget() const;
  std::size_t preparedBytes_ = 0;
  SdlGradientFill gradients_{renderer_};
  std::optional<SurfacePixels> screen_;
  bool direct_ = false;  // the current pass draws straight into screen_, through batch_
  ScreenBatch batch_;
  Uint32 screenFormat_ = SDL_PIXELFORMAT_RGBA32;
  Uint32 targetFormat_ = SDL_PIXELFORMAT_RGBA32;  // of what the current pass draws into
};

}  // namespace hb::platform
