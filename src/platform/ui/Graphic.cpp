#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Engine.h"
#include "platform/render/Resample.h"
#include "platform/storage/Resources.h"

namespace hb::platform {

bool UiDrawContext::clippedAway(Rect local) const {
  const ClipRect* clip = list.currentClip();
  if (!clip) return false;
  const Vec2 corners[4] = {toScreen({local.x, local.y}), toScreen({local.xMax(), local.y}), toScreen({local.x, local.yMax()}),
                           toScreen({local.xMax(), local.yMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return x1 <= static_cast<float>(clip->x) || x0 >= static_cast<float>(clip->x + clip->w) || y1 <= static_cast<float>(clip->y) ||
         y0 >= static_cast<float>(clip->y + clip->h);
}

void UiDrawContext::quad(const std::shared_ptr<const Texture>& tex, Rect r, Color c, Vec2 uvMin, Vec2 uvMax) const {
  Vec2 corners[4] = {toScreen({r.x, r.yMax()}), toScreen({r.xMax(), r.yMax()}), toScreen({r.xMax(), r.y}),
                     toScreen({r.x, r.y})};
  list.addQuad(tex, corners, c * tint, uvMin, uvMax);
}

void UiDrawContext::triangles(const std::shared_ptr<const Texture>& tex, std::span<const DrawVertex> verts,
                              std::span<const int> indices) const {
  std::span<DrawVertex> out = list.addTriangles(tex, verts.size(), indices);
  for (std::size_t i = 0; i < verts.size(); ++i)
    out[i] = {toScreen(verts[i].position), verts[i].uv, verts[i].color * tint};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

bool Graphic::hitTest(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Something scaled to nothing (a star before it grows in) cannot be hit, and its matrix has
  // no inverse.
  Vec3 s = transform().lossyScale();
  if (std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f) return false;
  return rt->rect().contains(rt->screenToLocal(screen));
}

namespace {

struct AssetCaches {
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
  std::map<std::string, std::map<std::string, SliceBorder, std::less<>>, std::less<>> slices;
  std::set<std::string, std::less<>> reportedMissing;
};

// Shared by every engine in the process (tests run several); keyed by asset root, so two
// engines with different asset folders never see each other's pictures.
AssetCaches& caches() {
  static AssetCaches c;
  return c;
}

}  // namespace

std::shared_ptr<Texture> loadTextureAsset(Engine& engine, std::string_view path, int maxSide) {
  Resources* res = engine.services().get<Resources>();
  if (!res) return nullptr;
  std::string key = res->assetRoot().string() + "|" + std::string(path);
  if (maxSide > 0) key.append("|").append(std::to_string(maxSide));
  AssetCaches& c = caches();
  if (auto it = c.textures.find(key); it != c.textures.end())
    if (auto tex = it->second.lock()) return tex;
  auto image = res->loadImage(path);
  if (!image || image->empty()) {
    if (c.reportedMissing.insert(key).second) engine.log().warning("UI: no image asset \"" + std::string(path) + "\"");
    return nullptr;
  }
  std::function<void(Image&)> shrink;
  if (maxSide > 0 && std::max(image->width, image->height) > maxSide)
    shrink = [maxSide](Image& full) { full = shrinkToFit(std::move(full), maxSide); };
  auto tex = Texture::fromImage(shrink ? shrinkToFit(*image, maxSide) : *image);
  tex->name = std::string(path);
  // Nothing writes into a shared asset: a renderer with a copy of its own may let these pixels
  // go, and whoever reads them later gets them decoded again.
  tex->setPixelSource(Texture::fileSource(res->resolvePath(std::string(path) + ".png"), std::move(shrink)));
  c.textures[key] = tex;
  return tex;
}

std::shared_ptr<Texture> loadUiSprite(Engine& engine, std::string_view name) {
  if (name.empty()) return nullptr;
  auto tex = loadTextureAsset(engine, "UI/" + std::string(name));
  return tex;
}

SliceBorder uiSliceBorder(Engine& engine, std::string_view name) {
  Resources* res = engine.services().get<Resources>();
  if (!res || name.empty()) return {};
  AssetCaches& c = caches();
  std::string root = res->assetRoot().string();
  auto it = c.slices.find(root);
  if (it == c.slices.end()) {
    std::map<std::string, SliceBorder, std::less<>> table;
    auto bytes = res->loadFile("UI/slices.json");
    if (bytes) {
      // {"panel": [left, bottom, right, top], ...} in sprite pixels.
      auto doc = nlohmann::json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
      if (doc.is_object()) {
        for (auto& [key, v] : doc.items()) {
          if (!v.is_array() || v.size() != 4) continue;
          bool numbers = true;
          for (auto& e : v) numbers = numbers && e.is_number();
          if (!numbers) continue;
          table[key] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        }
      } else {
        engine.log().warning("UI: UI/slices.json is not a JSON object; sprites draw unsliced");
      }
    }
    it = c.slices.emplace(root, std::move(table)).first;
  }
  auto b = it->second.find(name);
  return b == it->second.end() ? SliceBorder{} : b->second;
}

}  // namespace hb::platform
