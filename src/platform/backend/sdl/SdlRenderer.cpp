#include "platform/backend/sdl/SdlRenderer.h"

#include "platform/render/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace hb::platform {

namespace {

SDL_Color toSdl(Color c) {
  // Rounded to nearest as std::lround would (the value is never negative), without its call:
  // every vertex of a frame comes through here.
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

SDL_ScaleMode scaleModeOf(FilterMode f) { return f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool windowCanvas, UploadedPixels uploaded)
    : renderer_(renderer), useCanvas_(windowCanvas) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  releaseUploaded_ = uploaded == UploadedPixels::Release || (uploaded == UploadedPixels::Auto && !softwareRaster_);
}

void SdlRenderer::release(Entry& e) {
  for (auto& [key, copy] : e.prepared) dropPrepared(copy);
  e.prepared.clear();
  SDL_DestroyTexture(e.gpu);
  e.gpu = nullptr;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, e] : textures_) release(e);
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
    release(e);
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
  // Still transparent black, and left without CPU pixels (a render target nobody reads).
  const bool blank = !tex.hasPixelMemory() && !tex.pixelsReleased();
  std::span<const std::uint8_t> src = blank ? std::span<const std::uint8_t>{} : tex.data();
  const int piece = std::max(1, static_cast<int>(kUploadPiece / std::max<std::size_t>(row, 1)));
  // CPU rows [top - n, top) counted from the bottom are GPU rows [h - top, h - top + n) from the
  // top; copied in reverse order so that the GPU image reads top first.
  for (int top = d.end; top > d.begin;) {
    const int n = std::min(piece, top - d.begin);
    scratch_.resize(row * static_cast<std::size_t>(n));
    if (blank) {
      std::fill(scratch_.begin(), scratch_.end(), std::uint8_t{0});
    } else {
      for (int i = 0; i < n; ++i)
        std::memcpy(scratch_.data() + row * static_cast<std::size_t>(i),
                    src.data() + row * static_cast<std::size_t>(top - 1 - i), row);
    }
    SDL_Rect rect{0, h - top, w, n};
    SDL_UpdateTexture(e.gpu, &rect, scratch_.data(), static_cast<int>(row));
    top -= n;
  }
  // A small all-white image (the plain sprite coloured by its vertices) lets the software path
  // fill a gradient over it itself.
  constexpr int kPlainWhiteCheckPixels = 64 * 64;
  if (everything || (d.begin == 0 && d.end == h))
    e.plainWhite = w * h <= kPlainWhiteCheckPixels && !blank &&
                   std::all_of(src.begin(), src.end(), [](std::uint8_t b) { return b == 255; });
  else
    e.plainWhite = false;
  rowsUploaded_ += d.end - d.begin;
  if (releaseUploaded_ && !e.isTarget) tex.releasePixels();
  for (auto& [key, copy] : e.prepared) {
    copy.dirtyBegin = copy.dirtyBegin < copy.dirtyEnd ? std::min(copy.dirtyBegin, h - d.end) : h - d.end;
    copy.dirtyEnd = std::max(copy.dirtyEnd, h - d.begin);
  }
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
    Entry* entry = nullptr;
    if (cmd.texture) {
      entry = entryFor(cmd.texture, false);
      if (!entry) continue;
      sync(*entry, *cmd.texture);
      gpu = entry->gpu;
    }
    visibleArea_ = SDL_Rect{0, 0, passWidth_, passHeight_};
    if (cmd.clip) {
      SDL_Rect r{cmd.clip->x, cmd.clip->y, std::max(0, cmd.clip->w), std::max(0, cmd.clip->h)};
      if (!SDL_IntersectRect(&r, &visibleArea_, &visibleArea_)) continue;  // everything is clipped away
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    vertices_.resize(cmd.vertices.size());
    for (std::size_t i = 0; i < cmd.vertices.size(); ++i) {
      const DrawVertex& v = cmd.vertices[i];
      vertices_[i] = SDL_Vertex{{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (softwareRaster_) {
      snapToPixels();
      drawSoftware(cmd.indices, entry, cmd.texture.get());
    } else {
      SDL_RenderGeometry(renderer_, gpu, vertices_.data(), static_cast<int>(vertices_.size()), cmd.indices.data(),
                         static_cast<int>(cmd.indices.size()));
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The colour of every pixel of `src` (rows from the top) of a texture's image, if they have one;
// the scan stops at the first pixel that differs, so an image of many colours costs little.
std::optional<SDL_Color> uniformColor(const Texture& tex, const SDL_Rect& src) {
  const std::span<const std::uint8_t> px = tex.data();
  const std::size_t w = static_cast<std::size_t>(tex.width());
  if (px.size() != w * static_cast<std::size_t>(tex.height()) * 4 || src.w <= 0 || src.h <= 0) return std::nullopt;
  auto rowAt = [&](int y) { return px.data() + (static_cast<std::size_t>(tex.height() - 1 - y) * w + static_cast<std::size_t>(src.x)) * 4; };
  std::uint32_t first = 0;
  std::memcpy(&first, rowAt(src.y), 4);
  for (int y = src.y; y < src.y + src.h; ++y) {
    const std::uint8_t* row = rowAt(y);
    for (int x = 0; x < src.w; ++x)
      if (std::memcmp(row + static_cast<std::ptrdiff_t>(x) * 4, &first, 4) != 0) return std::nullopt;
  }
  const std::uint8_t* c = rowAt(src.y);
  return SDL_Color{c[0], c[1], c[2], c[3]};
}

// Every pixel of RGBA bytes fully opaque.
bool isOpaque(const std::vector<std::uint8_t>& rgba) {
  std::uint8_t all = 255;
  for (std::size_t i = 3; i < rgba.size(); i += 4) all &= rgba[i];
  return all == 255;
}

}  // namespace

// Two triangles that tile a screen-aligned rectangle in one colour, with a texture (if any)
// mapped straight onto it: the software renderer fills or stretch-blits such a rectangle many
// times faster than its triangle filler rasterises the same pixels.
std::optional<SdlRenderer::AlignedRect> SdlRenderer::alignedRect(const int* first, const int* second) const {
  std::array<int, 4> corners{first[0], first[1], first[2], -1};
  int shared = 0;
  for (int k = 0; k < 3; ++k) {
    const int i = second[k];
    if (i == first[0] || i == first[1] || i == first[2]) {
      ++shared;
    } else {
      if (corners[3] != -1) return std::nullopt;
      corners[3] = i;
    }
  }
  if (shared != 2 || corners[3] == -1) return std::nullopt;
  const auto at = [&](int i) -> const SDL_Vertex& { return vertices_[static_cast<std::size_t>(i)]; };
  const SDL_Vertex& v0 = at(corners[0]);
  float x0 = v0.position.x, x1 = v0.position.x, y0 = v0.position.y, y1 = v0.position.y;
  for (int i : corners) {
    x0 = std::min(x0, at(i).position.x);
    x1 = std::max(x1, at(i).position.x);
    y0 = std::min(y0, at(i).position.y);
    y1 = std::max(y1, at(i).position.y);
  }
  AlignedRect r{};
  r.color = v0.color;
  bool uvSet[4] = {false, false, false, false};  // u at x0, u at x1, v at y0, v at y1
  bool seen[4] = {false, false, false, false};   // one vertex on each corner
  for (int i : corners) {
    const SDL_Vertex& v = at(i);
    if (!sameColor(v.color, r.color)) r.oneColor = false;
    const bool left = v.position.x == x0, right = v.position.x == x1;
    const bool top = v.position.y == y0, bottom = v.position.y == y1;
    if (left == right || top == bottom) return std::nullopt;  // not on a corner, or a zero-sized rect
    const int corner = (left ? 0 : 1) + (top ? 0 : 2);
    seen[corner] = true;
    r.corners[static_cast<std::size_t>(corner)] = v.color;
    float& u = left ? r.u0 : r.u1;
    float& w = top ? r.v0 : r.v1;
    bool& uKnown = uvSet[left ? 0 : 1];
    bool& vKnown = uvSet[top ? 2 : 3];
    if ((uKnown && u != v.tex_coord.x) || (vKnown && w != v.tex_coord.y)) return std::nullopt;  // sheared or turned
    u = v.tex_coord.x;
    w = v.tex_coord.y;
    uKnown = vKnown = true;
  }
  if (!(seen[0] && seen[1] && seen[2] && seen[3])) return std::nullopt;
  // The shared edge must be a diagonal, or the two triangles overlap instead of tiling: the
  // corners that each triangle has alone are then opposite.
  const auto inSecond = [&](int i) { return i == second[0] || i == second[1] || i == second[2]; };
  const int firstLone = !inSecond(first[0]) ? first[0] : !inSecond(first[1]) ? first[1] : first[2];
  const SDL_Vertex& a = at(firstLone);
  const SDL_Vertex& b = at(corners[3]);
  if (a.position.x == b.position.x || a.position.y == b.position.y) return std::nullopt;
  // The lone corners are opposite: top left with bottom right when the shared edge is the other
  // diagonal.
  r.mainDiagonal = !((a.position.x == x0) == (a.position.y == y0));
  r.dst = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return r;
}

void SdlRenderer::copyRect(const AlignedRect& r, Entry* entry, const Texture* tex) {
  // The plain white sprite tinted is a fill of the tint: no texture to read or scale.
  SDL_Texture* gpu = entry && !entry->plainWhite ? entry->gpu : nullptr;
  // Nothing to draw outside the visible area; and a scaled blit that crosses the edge of the
  // target goes through a temporary image of its whole size, so panels waiting off-screen
  // would cost as much as shown ones.
  SDL_Rect visible{};
  if (!SDL_IntersectRect(&r.dst, &visibleArea_, &visible)) return;
  if (!gpu) {
    if (direct_) {
      batch_.fill(r.color, r.dst, visibleArea_);
      return;
    }
    // An opaque fill needs no blending: the software renderer then writes rows of one value.
    if (r.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, r.color.r, r.color.g, r.color.b, r.color.a);
    drawBatch();
    SDL_RenderFillRect(renderer_, &r.dst);
    if (r.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(gpu, nullptr, nullptr, &tw, &th);
  const float uMin = std::min(r.u0, r.u1), uMax = std::max(r.u0, r.u1);
  const float vMin = std::min(r.v0, r.v1), vMax = std::max(r.v0, r.v1);
  const int sx = std::clamp(static_cast<int>(std::lround(uMin * static_cast<float>(tw))), 0, tw - 1);
  const int sy = std::clamp(static_cast<int>(std::lround(vMin * static_cast<float>(th))), 0, th - 1);
  const int ex = std::clamp(static_cast<int>(std::lround(uMax * static_cast<float>(tw))), sx + 1, tw);
  const int ey = std::clamp(static_cast<int>(std::lround(vMax * static_cast<float>(th))), sy + 1, th);
  SDL_Rect src{sx, sy, ex - sx, ey - sy};
  const int flip = (r.u0 > r.u1 ? SDL_FLIP_HORIZONTAL : 0) | (r.v0 > r.v1 ? SDL_FLIP_VERTICAL : 0);
  const bool straight = direct_ && flip == 0;  // into the screen's pixels
  if (PreparedCopy* prepared = preparedCopy(*entry, *tex, src, r.dst.w, r.dst.h, r.color, straight)) {
    if (straight) {
      if (prepared->uniform)
        batch_.fill(*prepared->uniform, r.dst, visibleArea_);
      else
        batch_.image(prepared->pixels.data(), prepared->opaque, r.dst, visibleArea_);
      return;
    }
    gpu = prepared->gpu;  // tinted already, and never modulated
    src = SDL_Rect{0, 0, r.dst.w, r.dst.h};
  } else {
    setModulation(*entry, r.color);
  }
  drawBatch();
  if (flip == 0)
    SDL_RenderCopy(renderer_, gpu, &src, &r.dst);
  else
    SDL_RenderCopyEx(renderer_, gpu, &src, &r.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// The software renderer picks its blitter again whenever a texture's modulation changes, which
// costs more than a small blit: the tint is set only when it differs from the last one.
void SdlRenderer::setModulation(Entry& e, SDL_Color tint) {
  if (sameColor(e.modulation, tint)) return;
  SDL_SetTextureColorMod(e.gpu, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(e.gpu, tint.a);
  e.modulation = tint;
}

// The software path: screen-aligned rectangles go through copyRect, every other run of
// triangles through the triangle filler (cut to a safe size when textured), in the list's order.
void SdlRenderer::drawSoftware(const std::vector<int>& indices, Entry* entry, const Texture* tex) {
  SDL_Texture* gpu = entry ? entry->gpu : nullptr;
  pending_.clear();
  auto flush = [&] {
    if (pending_.empty()) return;
    const std::vector<int>* tris = &pending_;
    if (gpu) {
      setModulation(*entry, SDL_Color{255, 255, 255, 255});  // the vertices carry the colours
      splitLargeTriangles(pending_);
      tris = &indices_;
    }
    drawBatch();
    SDL_RenderGeometry(renderer_, gpu, vertices_.data(), static_cast<int>(vertices_.size()), tris->data(),
                       static_cast<int>(tris->size()));
    pending_.clear();
  };
  std::size_t t = 0;
  for (; t + 5 < indices.size(); t += 3) {
    auto rect = alignedRect(&indices[t], &indices[t + 3]);
    if (rect && rect->oneColor) {
      flush();
      copyRect(*rect, entry, tex);
      t += 3;
    } else if (rect && (!entry || entry->plainWhite)) {
      flush();
      const SdlGradientFill::Quad quad{rect->dst, rect->corners, rect->mainDiagonal};
      if (direct_)
        batch_.gradient(quad, visibleArea_);
      else
        gradients_.draw(quad, visibleArea_, targetFormat_, frame_);
      t += 3;
    } else {
      pending_.insert(pending_.end(), indices.begin() + static_cast<std::ptrdiff_t>(t),
                      indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
  }
  const std::size_t whole = t + (indices.size() - t) / 3 * 3;
  pending_.insert(pending_.end(), indices.begin() + static_cast<std::ptrdiff_t>(t),
                  indices.begin() + static_cast<std::ptrdiff_t>(whole));
  flush();
}

// A sprite drawn at another size than its image, or tinted: the software renderer's scaled blit
// with blending goes through temporary images on every call, and a tint makes it choose its
// blitter anew, each many times the cost of a plain blit. A sprite drawn at the same size and
// tint in two frames running gets a copy of its own, resampled and tinted, kept while it is drawn
// and brought up to date row by row when the image changes (the painting, as it is painted).
// Returns the copy to blit instead, or null to draw the source as it is.
SdlRenderer::PreparedCopy* SdlRenderer::preparedCopy(Entry& e, const Texture& tex, const SDL_Rect& src, int w, int h,
                                                     SDL_Color tint, bool straight) {
  // Drawn straight into the screen, a sprite needs its copy even at its own size and colours.
  const bool white = sameColor(tint, SDL_Color{255, 255, 255, 255});
  if (e.isTarget || e.filter == FilterMode::Point || (w == src.w && h == src.h && white && !straight)) return nullptr;
  if (tex.data().size() != static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4) return nullptr;
  const int packedTint = static_cast<int>((static_cast<std::uint32_t>(tint.r) << 24) | (static_cast<std::uint32_t>(tint.g) << 16) |
                                          (static_cast<std::uint32_t>(tint.b) << 8) | tint.a);
  const PreparedKey key{src.x, src.y, src.w, src.h, w, h, packedTint, straight ? static_cast<int>(screen_->format()) : 0};
  auto it = e.prepared.find(key);
  if (it == e.prepared.end()) {
    auto [seen, fresh] = e.sightings.try_emplace(key, frame_);
    const bool drawnLastFrame = !fresh && seen->second + 1 == frame_;
    if (!drawnLastFrame) {
      if (!fresh && seen->second + 1 < frame_) seen->second = frame_;
      return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    const bool uniform = straight && uniformColor(tex, src);
    if (!uniform && preparedBytes_ + bytes > preparedBudget()) return nullptr;
    PreparedCopy copy;
    copy.dirtyBegin = src.y;
    copy.dirtyEnd = src.y + src.h;
    if (!straight) {
      if (!(copy.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h))) return nullptr;
      SDL_SetTextureBlendMode(copy.gpu, SDL_BLENDMODE_BLEND);
      copy.bytes = bytes;
      preparedBytes_ += bytes;
    }
    e.sightings.erase(seen);
    it = e.prepared.emplace(key, std::move(copy)).first;
  }
  PreparedCopy& copy = it->second;
  copy.usedFrame = frame_;
  if (copy.version != e.version && !(straight && refreshForScreen(copy, e, tex, src, w, h, tint)))
    refresh(copy, e, tex, src, w, h, tint);
  return &copy;
}

// A copy for the screen of a part of its image in one colour keeps only the colour; once the
// image has more than one there, its pixels are made again as a whole. Returns whether the copy
// is done (one colour).
bool SdlRenderer::refreshForScreen(PreparedCopy& copy, const Entry& e, const Texture& tex, const SDL_Rect& src, int w,
                                   int h, SDL_Color tint) {
  if (const std::optional<SDL_Color> c = uniformColor(tex, src)) {
    auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
    copy.uniform = SDL_Color{times(c->r, tint.r), times(c->g, tint.g), times(c->b, tint.b), times(c->a, tint.a)};
    copy.opaque = copy.uniform->a == 255;
    copy.pixels = {};
    preparedBytes_ -= copy.bytes;
    copy.bytes = 0;
    copy.version = e.version;
    copy.dirtyBegin = copy.dirtyEnd = 0;
    return true;
  }
  if (copy.uniform || copy.pixels.empty()) {
    copy.uniform.reset();
    copy.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    copy.pixels.resize(copy.bytes / 4);
    preparedBytes_ += copy.bytes;
    copy.dirtyBegin = src.y;
    copy.dirtyEnd = src.y + src.h;
  }
  return false;
}

// Brings a prepared copy up to date with its image: only the rows that read changed rows.
void SdlRenderer::refresh(PreparedCopy& copy, const Entry& e, const Texture& tex, const SDL_Rect& src, int w, int h,
                          SDL_Color tint) {
  const PixelRect area{src.x, src.y, src.w, src.h};
  const RowRange rows = rowsReading(area, h, copy.dirtyBegin, copy.dirtyEnd);
  if (rows.begin < rows.end) {
    scratch_.resize(static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(rows.end - rows.begin));
    resampleRows({tex.data(), e.width, e.height, area, {tint.r, tint.g, tint.b, tint.a}}, w, h, rows.begin, rows.end,
                 scratch_.data());
    // An opaque copy (a background image) is copied, not blended: several times cheaper on the
    // software renderer. Once a row with any see-through pixel comes in, it blends until it is
    // made again as a whole.
    const bool whole = rows.begin == 0 && rows.end == h;
    bool opaqueRows = false;
    if (copy.gpu) {
      const SDL_Rect part{0, rows.begin, w, rows.end - rows.begin};
      SDL_UpdateTexture(copy.gpu, &part, scratch_.data(), w * 4);
      opaqueRows = isOpaque(scratch_);
    } else {
      // Pixels drawn straight into the screen are kept in its format, premultiplied.
      opaqueRows = screen_->pack(scratch_.data(), copy.pixels.data() + static_cast<std::ptrdiff_t>(rows.begin) * w,
                                 w * (rows.end - rows.begin));
    }
    const bool opaque = opaqueRows && (whole || copy.opaque);
    if (copy.gpu && (opaque != copy.opaque || whole))
      SDL_SetTextureBlendMode(copy.gpu, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    copy.opaque = opaque;
  }
  copy.version = e.version;
  copy.dirtyBegin = copy.dirtyEnd = 0;
}

std::size_t SdlRenderer::preparedBudget() const {
  if (!screen_) return kPreparedBudget;
  return std::max(kPreparedBudget, std::size_t{4} * 4 * static_cast<std::size_t>(screen_->width()) * static_cast<std::size_t>(screen_->height()));
}

void SdlRenderer::setScreenSurface(SDL_Surface* surface) {
  screen_ = softwareRaster_ && !useCanvas_ ? SurfacePixels::of(surface) : std::nullopt;
  if (screen_) screenFormat_ = screen_->format();
}

void SdlRenderer::drawBatch() {
  if (batch_.empty()) return;
  SDL_RenderFlush(renderer_);  // what SDL was given before goes under
  batch_.draw(*screen_);
}

void SdlRenderer::execute(const std::vector<RenderPass>& passes, int width, int height, std::uint64_t frame) {
  rowsUploaded_ = 0;
  frame_ = frame;
  if (!ensureCanvas(width, height)) return;
  SDL_SetRenderTarget(renderer_, useCanvas_ ? canvas_ : nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Every frame starts from black, so that what a frame shows never depends on the last one;
  // unless its first pass clears the screen anyway (a clear replaces every pixel).
  const bool firstPassClears = !passes.empty() && !passes.front().target && passes.front().clearColor;
  if (!firstPassClears) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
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
    // Render targets and the canvas are RGBA32 textures; else the screen's own format.
    targetFormat_ = targetEntry || useCanvas_ ? Uint32{SDL_PIXELFORMAT_RGBA32} : screenFormat_;
    direct_ = !targetEntry && screen_ && screen_->format() == targetFormat_;
    passWidth_ = targetEntry ? targetEntry->width : (useCanvas_ ? canvasW_ : width);
    passHeight_ = targetEntry ? targetEntry->height : (useCanvas_ ? canvasH_ : height);
    if (pass.clearColor) {
      const SDL_Color c = toSdl(*pass.clearColor);
      const SDL_Rect whole{0, 0, passWidth_, passHeight_};
      if (direct_ && c.a == 255) {
        batch_.fill(c, whole, whole);  // not drawn at all where an opaque background covers it
      } else {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
      }
    }
    drawList(pass.list);
    drawBatch();
    if (targetEntry) {
      targetEntry->drawn = true;
      pass.target->renderedFrame = frame;
    }
  }
  SDL_SetRenderTarget(renderer_, useCanvas_ ? canvas_ : nullptr);
  direct_ = false;
  frameDrawn_ = true;
  collectGarbage();
  if (scratch_.capacity() > kUploadPiece) scratch_ = {};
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
  for (auto& [key, e] : textures_) release(e);
  textures_.clear();
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  canvasW_ = canvasH_ = 0;
  frameDrawn_ = false;
  gradients_.forget();
}

void SdlRenderer::collectGarbage() {
  gradients_.dropUnusedSince(frame_);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      release(it->second);
      it = textures_.erase(it);
    } else {
      dropStalePreparedCopies(it->second);
      ++it;
    }
  }
}

// The copy's own memory goes with it when it is erased.
void SdlRenderer::dropPrepared(const PreparedCopy& copy) {
  if (copy.gpu) SDL_DestroyTexture(copy.gpu);
  preparedBytes_ -= copy.bytes;
}

// A copy not drawn for a while (a panel put away, a size that was only passing by in an
// animation) goes; sightings only matter from one frame to the next.
void SdlRenderer::dropStalePreparedCopies(Entry& e) {
  constexpr std::uint64_t kKeepFrames = 120;
  std::erase_if(e.prepared, [&](auto& item) {
    const bool stale = item.second.usedFrame + kKeepFrames < frame_;
    if (stale) dropPrepared(item.second);
    return stale;
  });
  std::erase_if(e.sightings, [&](const auto& item) { return item.second + 1 < frame_; });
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
