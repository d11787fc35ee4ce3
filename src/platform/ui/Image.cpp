/*
 * Turns UI images into triangles for the canvas's draw context. The setters choose a texture and
 * its slice borders, or leave a name for the next populate to load. Populate gathers the values
 * that shape the mesh, has buildMesh refill the cached vertex and index lists when those values
 * change, and submits the lists with the current texture. RawImage keeps no mesh and passes one
 * quad straight through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Gradient.h"

namespace hb::platform {

namespace {

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

nlohmann::json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UiImage::setSprite(std::string_view name) {
  spritePending_ = false;
  spriteName_ = std::string(name);
  sprite = loadUiSprite(engine(), name);
  border = sprite ? uiSliceBorder(engine(), name) : SliceBorder{};
  // Only Simple is switched: Filled already slices when there are borders. A later sprite without
  // borders leaves the type at Sliced, which buildMesh then draws as one plain quad.
  if (!border.empty() && type == ImageType::Simple) type = ImageType::Sliced;
}

void UiImage::setSpriteWhenShown(std::string_view name) {
  spriteName_ = std::string(name);
  sprite.reset();
  border = {};
  // An empty name has nothing to load, so the image simply stays without a sprite.
  spritePending_ = !spriteName_.empty();
}

void UiImage::setTexture(std::shared_ptr<Texture> tex, std::string name) {
  // Drops a load still waiting from setSpriteWhenShown, which would otherwise replace this texture
  // at the next populate.
  spritePending_ = false;
  // The fallback name has to be read before `tex` is moved from below.
  if (name.empty() && tex) name = tex->name;
  spriteName_ = std::move(name);
  sprite = std::move(tex);
  border = {};
}

void UiImage::populate(UiDrawContext& ctx) {
  if (spritePending_) setSprite(spriteName_);
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  // An image draws inside its rectangle: one beyond the mask it is drawn in costs nothing.
  if (r.w <= 0 || r.h <= 0 || ctx.clippedAway(r)) return;
  const UiGradient* grad = gameObject().getComponent<UiGradient>();
  // Invisible press catchers (scroll backgrounds, overlays faded out) cost no geometry.
  if (color.a <= 0 && !grad) return;
  if (grad && !grad->enabled) grad = nullptr;
  // The texture itself is not an input, only its size: UVs are fractions, so swapping in another
  // sprite of equal size and borders reuses the mesh, and the draw call below picks up the new
  // texture.
  MeshInputs in{.rect = r,
                .hasSprite = sprite != nullptr,
                .spriteWidth = sprite ? sprite->width() : 0,
                .spriteHeight = sprite ? sprite->height() : 0,
                .border = border,
                .type = type,
                .fillAmount = fillAmount,
                .preserveAspect = preserveAspect,
                .color = color,
                .gradient = grad != nullptr,
                .gradientColors = grad ? grad->appliedColors() : std::array<Color, 4>{}};
  if (!meshInputs_ || !(*meshInputs_ == in)) {
    buildMesh(in, meshVerts_, meshIndices_);
    meshInputs_ = in;
  }
  // The mesh is empty when, for example, a Filled image has a fill of 0.
  if (!meshVerts_.empty()) ctx.triangles(sprite, meshVerts_, meshIndices_);
}

void UiImage::buildMesh(const MeshInputs& in, std::vector<DrawVertex>& verts, std::vector<int>& idx) {
  verts.clear();
  idx.clear();
  Rect r = in.rect;
  if (in.preserveAspect && in.hasSprite && in.spriteWidth > 0 && in.spriteHeight > 0) {
    float aspect = static_cast<float>(in.spriteWidth) / static_cast<float>(in.spriteHeight);
    // A 50x50 sprite in a 200x100 rectangle has aspect 1 against 2, so the width becomes 100 and x
    // moves right by 50 to centre it.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    } else {
      float h = r.w / aspect;
      r = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
    }
  }
  // Grid lines of the (possibly nine-sliced) mesh: positions in local units with their UVs.
  float xs[4], us[4], ys[4], vs[4];
  int nx = 2, ny = 2;
  xs[0] = r.x, xs[1] = r.xMax(), us[0] = 0, us[1] = 1;
  ys[0] = r.y, ys[1] = r.yMax(), vs[0] = 1, vs[1] = 0;  // v = 0 is the top of the texture
  const SliceBorder& border = in.border;
  if (in.type != ImageType::Simple && in.hasSprite && !border.empty()) {
    float tw = static_cast<float>(in.spriteWidth), th = static_cast<float>(in.spriteHeight);
    float bl = border.left, br = border.right, bb = border.bottom, bt = border.top;
    // A rectangle smaller than its corners shrinks them together, as corners must not overlap.
    if (bl + br > r.w) {
      // Borders of 30 and 30 in a width of 40 give k = 2/3, so each corner is 20 wide and no
      // middle is left.
      float k = r.w / (bl + br);
      bl *= k, br *= k;
    }
    if (bb + bt > r.h) {
      float k = r.h / (bb + bt);
      bb *= k, bt *= k;
    }
    nx = ny = 4;
    xs[0] = r.x, xs[1] = r.x + bl, xs[2] = r.xMax() - br, xs[3] = r.xMax();
    // UVs use the unshrunk borders, so a squeezed corner still shows its whole part of the sprite.
    us[0] = 0, us[1] = border.left / tw, us[2] = 1 - border.right / tw, us[3] = 1;
    ys[0] = r.y, ys[1] = r.y + bb, ys[2] = r.yMax() - bt, ys[3] = r.yMax();
    vs[0] = 1, vs[1] = 1 - border.bottom / th, vs[2] = border.top / th, vs[3] = 0;
  }
  float cut = r.xMax();
  // Measured on the aspect-fitted rectangle: with a width of 200, a fill of 0.25 cuts 50 units
  // from the left edge.
  if (in.type == ImageType::Filled) cut = r.x + r.w * std::clamp(in.fillAmount, 0.0f, 1.0f);
  if (cut <= r.x) return;

  const Rect full = in.rect;
  // The gradient spans the full input rectangle, even when the aspect fit draws on a smaller part
  // of it. Corner colours are ordered top left, top right, bottom left, bottom right, and `ty`
  // grows upwards.
  auto colorAt = [&](float x, float y) {
    if (!in.gradient) return in.color;
    float tx = full.w > 0 ? (x - full.x) / full.w : 0, ty = full.h > 0 ? (y - full.y) / full.h : 0;
    const auto& c = in.gradientColors;
    Color top = lerp(c[0], c[1], tx), bottom = lerp(c[2], c[3], tx);
    return lerp(bottom, top, ty) * in.color;
  };

  for (int i = 0; i + 1 < nx; ++i) {
    float x0 = xs[i], x1 = xs[i + 1], u0 = us[i], u1 = us[i + 1];
    if (x1 <= x0 || x0 >= cut) continue;
    if (x1 > cut) {
      // Crops the texture at the cut instead of squeezing it: a column from 0 to 100 with u from 0
      // to 1, cut at 25, ends at u = 0.25. This must come before x1 is overwritten, as it needs
      // the full column width.
      u1 = u0 + (u1 - u0) * (cut - x0) / (x1 - x0);
      x1 = cut;
    }
    for (int j = 0; j + 1 < ny; ++j) {
      float y0 = ys[j], y1 = ys[j + 1], v0 = vs[j], v1 = vs[j + 1];
      if (y1 <= y0) continue;
      // Each cell gets its own four vertices, clockwise from the top left, and `base` offsets its
      // two triangles past the earlier cells.
      int base = static_cast<int>(verts.size());
      verts.push_back({{x0, y1}, {u0, v1}, colorAt(x0, y1)});
      verts.push_back({{x1, y1}, {u1, v1}, colorAt(x1, y1)});
      verts.push_back({{x1, y0}, {u1, v0}, colorAt(x1, y0)});
      verts.push_back({{x0, y0}, {u0, v0}, colorAt(x0, y0)});
      for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
  }
}

void UiImage::dumpState(nlohmann::json& out) const {
  out["sprite"] = spriteName_;
  out["color"] = colorJson(color);
  if (type == ImageType::Filled) out["fill"] = fillAmount;
  out["raycastTarget"] = raycastTarget;
}

void RawImage::populate(UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // uvRect counts y from the bottom while v runs from the top, so the range is flipped: y = 0 with
  // h = 0.5, the lower half, becomes v from 0.5 to 1.
  Vec2 uvMin{uvRect.x, 1 - (uvRect.y + uvRect.h)}, uvMax{uvRect.x + uvRect.w, 1 - uvRect.y};
  ctx.quad(texture, rt->rect(), color, uvMin, uvMax);
}

void RawImage::dumpState(nlohmann::json& out) const {
  // An empty string means no texture, so a texture without a name needs its own marker.
  out["texture"] = texture ? (texture->name.empty() ? std::string("(unnamed)") : texture->name) : std::string();
  out["color"] = colorJson(color);
  out["uvRect"] = {uvRect.x, uvRect.y, uvRect.w, uvRect.h};
}

}  // namespace hb::platform
