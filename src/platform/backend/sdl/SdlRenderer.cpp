#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace hb::platform {

namespace {

SDL_Color toSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

SDL_ScaleMode scaleModeOf(FilterMode f) { return f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool windowCanvas) : renderer_(renderer), useCanvas_(windowCanvas) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.gpu);
  if (canvas_) SDL_DestroyTexture(canvas_);
}

bool SdlRenderer::ensureCanvas(int width, int height) {
  if (!useCanvas_) return true;
  if (canvas_ && canvasW_ == width && canvasH_ == height) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(1, width),
                              std::max(1, height));
  canvasW_ = width;
  canvasH_ = height;
  frameDrawn_ = false;
  if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  return canvas_ != nullptr;
}

SdlRenderer::Entry* SdlRenderer::entryFor(const std::shared_ptr<const Texture>& tex, bool asTarget) {
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return nullptr;
  bool isTarget = asTarget || dynamic_cast<const RenderTarget*>(tex.get()) != nullptr;
  auto it = textures_.find(tex.get());
  if (it != textures_.end()) {
    Entry& e = it->second;
    // A freed texture's address can be reused by a new one: the weak owner tells them apart.
    if (e.owner.lock() == tex && e.width == tex->width() && e.height == tex->height() && e.isTarget == isTarget)
      return &e;
    SDL_DestroyTexture(e.gpu);
    textures_.erase(it);
  }
  SDL_Texture* gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       isTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, tex->width(),
                                       tex->height());
  if (!gpu) return nullptr;
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(gpu, scaleModeOf(tex->filterMode));
  Entry& e = textures_[tex.get()];
  e = Entry{tex, gpu, 0, tex->width(), tex->height(), isTarget, false, tex->filterMode};
  // The texture is not const (it is held const by draw lists only); its dirty range belongs to
  // the renderer, which is the one consumer of it.
  upload(e, const_cast<Texture&>(*tex), true);
  return &e;
}

void SdlRenderer::upload(Entry& e, Texture& tex, bool everything) {
  Texture::DirtyRows d = tex.takeDirtyRows();
  e.version = tex.version();
  if (everything) d = {0, tex.height()};
  if (d.begin >= d.end) return;
  const int w = tex.width(), h = tex.height();
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  const int n = d.end - d.begin;
  // CPU rows [begin, end) counted from the bottom are GPU rows [h - end, h - begin) from the top;
  // copied in reverse order so that the GPU image reads top first.
  scratch_.resize(row * static_cast<std::size_t>(n));
  auto src = tex.data();
  for (int i = 0; i < n; ++i)
    std::memcpy(scratch_.data() + row * static_cast<std::size_t>(i),
                src.data() + row * static_cast<std::size_t>(d.end - 1 - i), row);
  SDL_Rect rect{0, h - d.end, w, n};
  SDL_UpdateTexture(e.gpu, &rect, scratch_.data(), static_cast<int>(row));
  rowsUploaded_ += n;
}

void SdlRenderer::sync(Entry& e, const Texture& tex) {
  if (e.filter != tex.filterMode) {
    e.filter = tex.filterMode;
    SDL_SetTextureScaleMode(e.gpu, scaleModeOf(e.filter));
  }
  // Changes count once they are applied (version bumped); the rows then go up in one call.
  if (e.version != tex.version()) upload(e, const_cast<Texture&>(tex), false);
}

namespace {

// Largest screen extent, in pixels, of a textured triangle handed to the software filler.
constexpr float kSoftwareTriangleSpan = 128;

// A new corner halfway along an edge, on a whole pixel like every other corner the software
// filler gets (see snapToPixels). The same edge gives the same corner from either triangle.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](auto x, auto y) { return static_cast<decltype(x)>((x + y) / 2); };
  return SDL_Vertex{{std::round(mid(a.position.x, b.position.x)), std::round(mid(a.position.y, b.position.y))},
                    {static_cast<Uint8>((a.color.r + b.color.r + 1) / 2), static_cast<Uint8>((a.color.g + b.color.g + 1) / 2),
                     static_cast<Uint8>((a.color.b + b.color.b + 1) / 2), static_cast<Uint8>((a.color.a + b.color.a + 1) / 2)},
                    {mid(a.tex_coord.x, b.tex_coord.x), mid(a.tex_coord.y, b.tex_coord.y)}};
}

float spanOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const float w = std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
  const float h = std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
  return std::max(w, h);
}

}  // namespace

// SDL's software filler sizes a triangle's pixel box as (max - min) truncated, so an extent that
// starts off a whole pixel loses its last row and column: two pieces meeting at y = 6.25 leave row
// 5 empty, a seam of background through a panel or a line of text. On whole-pixel corners the box
// is exact and neighbours meet without a gap; no corner moves by more than half a pixel.
void SdlRenderer::snapToPixels() {
  for (SDL_Vertex& v : vertices_) {
    v.position.x = std::round(v.position.x);
    v.position.y = std::round(v.position.y);
  }
}

// Cuts every triangle wider or taller than kSoftwareTriangleSpan into four at its edge midpoints,
// until none is; vertices_ grows with the new corners and indices_ lists the result. The pieces
// cover exactly the original triangle and interpolate its coordinates linearly, so the image is
// the same up to rounding.
void SdlRenderer::splitLargeTriangles(const std::vector<int>& indices) {
  indices_.clear();
  std::vector<std::array<int, 3>> pending;
  // One source triangle at a time, so the list keeps the order of the draws it batches (a
  // frame drawn before its content stays under it); the pieces of one triangle never overlap.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    pending.push_back({indices[t], indices[t + 1], indices[t + 2]});
    while (!pending.empty()) {
      const auto [a, b, c] = pending.back();
      pending.pop_back();
      const auto at = [&](int i) { return vertices_[static_cast<std::size_t>(i)]; };
      if (spanOf(at(a), at(b), at(c)) <= kSoftwareTriangleSpan) {
        indices_.insert(indices_.end(), {a, b, c});
        continue;
      }
      const int ab = static_cast<int>(vertices_.size());
      vertices_.push_back(midpoint(at(a), at(b)));
      vertices_.push_back(midpoint(at(b), at(c)));
      vertices_.push_back(midpoint(at(c), at(a)));
      const int bc = ab + 1, ca = ab + 2;
      pending.push_back({a, ab, ca});
      pending.push_back({ab, b, bc});
      pending.push_back({ca, bc, c});
      pending.push_back({ab, bc, ca});
    }
  }
}

void SdlRenderer::drawList(const DrawList& list) {
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.vertices.empty() || cmd.indices.empty()) continue;
    SDL_Texture* gpu = nullptr;
    if (cmd.texture) {
      Entry* e = entryFor(cmd.texture, false);
      if (!e) continue;
      sync(*e, *cmd.texture);
      gpu = e->gpu;
    }
    if (cmd.clip) {
      SDL_Rect r{cmd.clip->x, cmd.clip->y, std::max(0, cmd.clip->w), std::max(0, cmd.clip->h)};
      if (r.w == 0 || r.h == 0) continue;  // everything is clipped away
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    vertices_.resize(cmd.vertices.size());
    for (std::size_t i = 0; i < cmd.vertices.size(); ++i) {
      const DrawVertex& v = cmd.vertices[i];
      vertices_[i] = SDL_Vertex{{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    }
    const std::vector<int>* indices = &cmd.indices;
    if (softwareRaster_) snapToPixels();
    if (gpu && softwareRaster_) {
      splitLargeTriangles(cmd.indices);
      indices = &indices_;
    }
    SDL_RenderGeometry(renderer_, gpu, vertices_.data(), static_cast<int>(vertices_.size()), indices->data(),
                       static_cast<int>(indices->size()));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::execute(const std::vector<RenderPass>& passes, int width, int height, std::uint64_t frame) {
  rowsUploaded_ = 0;
  if (!ensureCanvas(width, height)) return;
  SDL_SetRenderTarget(renderer_, useCanvas_ ? canvas_ : nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Every frame starts from black, so that what a frame shows never depends on the last one.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const RenderPass& pass : passes) {
    SDL_Texture* target = useCanvas_ ? canvas_ : nullptr;
    Entry* targetEntry = nullptr;
    if (pass.target) {
      targetEntry = entryFor(pass.target, true);
      if (!targetEntry) continue;
      sync(*targetEntry, *pass.target);
      target = targetEntry->gpu;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (pass.clearColor) {
      SDL_Color c = toSdl(*pass.clearColor);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderClear(renderer_);
    }
    drawList(pass.list);
    if (targetEntry) {
      targetEntry->drawn = true;
      pass.target->renderedFrame = frame;
    }
  }
  SDL_SetRenderTarget(renderer_, useCanvas_ ? canvas_ : nullptr);
  frameDrawn_ = true;
  collectGarbage();
}

void SdlRenderer::present() {
  if (!useCanvas_ || !canvas_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::forgetTextures() {
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.gpu);
  textures_.clear();
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  canvasW_ = canvasH_ = 0;
  frameDrawn_ = false;
}

void SdlRenderer::collectGarbage() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.gpu);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

Image SdlRenderer::captureScreenshot() {
  Image image;
  if (!frameDrawn_) return image;
  int w = canvasW_, h = canvasH_;
  if (!useCanvas_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return image;
  image.width = w;
  image.height = h;
  image.rgba.resize(image.byteCount());
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, useCanvas_ ? canvas_ : nullptr);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) return Image{};
  return image;
}

bool SdlRenderer::readBack(RenderTarget& target) {
  auto it = textures_.find(&target);
  if (it == textures_.end() || !it->second.drawn) return false;
  Entry& e = it->second;
  const int w = e.width, h = e.height;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  scratch_.resize(row * static_cast<std::size_t>(h));
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, e.gpu);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, scratch_.data(), static_cast<int>(row));
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) return false;
  std::vector<std::uint8_t> flipped(scratch_.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped.data() + row * static_cast<std::size_t>(h - 1 - y), scratch_.data() + row * static_cast<std::size_t>(y), row);
  target.loadRawTextureData(flipped);
  target.apply();
  // The GPU already holds these pixels: nothing to send back up.
  target.takeDirtyRows();
  e.version = target.version();
  return true;
}

}  // namespace hb::platform
