/*
 * Projects scene meshes to screen space on the CPU and packs them into ordered triangle lists. The
 * frame function picks and sorts the cameras, has the camera function build a pass for each, then
 * appends overlays to one window pass. The camera function filters and sorts the renderers and
 * passes them one by one to the emitter, which transforms, clips and appends their triangles.
 * Vertices are emitted with x and y only, so what covers what depends entirely on the order of
 * appending.
 */
#include "platform/render/FramePasses.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace hb::platform {

namespace {

// Reads uv and depths by mesh index without bounds checks, so the mesh must have passed valid(),
// as collectCameraPass ensures.
void emitRenderer(const Camera& cam, MeshRenderer& r, const Mesh& mesh, DrawList& list) {
  const Mat4 toWorld = r.transform().localToWorld();
  const float h = static_cast<float>(cam.pixelHeight());
  std::vector<DrawVertex> verts;
  std::vector<float> depths;
  verts.reserve(mesh.vertices.size());
  depths.reserve(mesh.vertices.size());
  const Color tint = r.material ? r.material->color : Color::white();
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 s = cam.worldToScreenPoint(toWorld.transformPoint(mesh.vertices[i]));
    // Texture coordinates have v = 0 at the image's bottom; the draw list's at its top.
    const Vec2 uv = mesh.uv.empty() ? Vec2{} : Vec2{mesh.uv[i].x, 1 - mesh.uv[i].y};
    // Screen points have y going up and the list has it going down: at height 1080, a y of 1000
    // becomes 80.
    verts.push_back({{s.x, h - s.y}, uv, tint});
    // Depths stay parallel to verts, so one triangle index serves both.
    depths.push_back(s.z);
  }
  std::vector<int> indices;
  indices.reserve(mesh.triangles.size());
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
    const float za = depths[static_cast<std::size_t>(a)], zb = depths[static_cast<std::size_t>(b)],
                zc = depths[static_cast<std::size_t>(c)];
    // Orthographic views need no perspective clipping: a triangle wholly in front of the near
    // plane or behind the far one is dropped, anything else is drawn whole.
    if (std::max({za, zb, zc}) < cam.nearClipPlane || std::min({za, zb, zc}) > cam.farClipPlane) continue;
    indices.insert(indices.end(), {a, b, c});
  }
  // With every triangle culled, nothing is appended, not even the unused vertices.
  if (indices.empty()) return;
  std::shared_ptr<const Texture> tex = r.material ? r.material->mainTexture() : nullptr;
  list.addTriangles(std::move(tex), std::move(verts), std::move(indices));
}

}  // namespace

RenderPass collectCameraPass(Engine& engine, const Camera& camera) {
  RenderPass pass;
  pass.target = camera.targetTexture;
  pass.width = camera.pixelWidth();
  pass.height = camera.pixelHeight();
  if (camera.clearFlags == CameraClearFlags::SolidColor) pass.clearColor = camera.backgroundColor;

  struct Item {
    MeshRenderer* renderer;
    const Mesh* mesh;
    float depth;
    std::size_t order;
  };
  std::vector<Item> items;
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled) continue;
    const int layer = r->gameObject().layer;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    auto* filter = r->gameObject().getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || !filter->sharedMesh->valid()) continue;
    // The depth is that of the object's origin, not of its nearest vertex, so a large or
    // off-centre mesh is sorted by its pivot.
    const float z = camera.worldToScreenPoint(r->transform().position()).z;
    items.push_back({r, filter->sharedMesh.get(), z, items.size()});
  }
  // Far to near, so nearer surfaces cover farther ones; then by sorting order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Depths 5, 10, 5 with sorting orders 2, 0, 1 draw as 10, then 5 with order 1, then 5 with
    // order 2. Full ties keep the order in which they were found.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });
  for (const Item& it : items) emitRenderer(camera, *it.renderer, *it.mesh, pass.list);
  return pass;
}

std::vector<RenderPass> collectFramePasses(Engine& engine) {
  std::vector<Camera*> cams;
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->enabled) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  std::vector<RenderPass> passes;
  // One extra place for the window pass that may be added below.
  passes.reserve(cams.size() + 1);
  for (Camera* c : cams) passes.push_back(collectCameraPass(engine, *c));

  // The UI draws over the last window camera; with no window camera it still gets a pass.
  RenderPass* window = nullptr;
  // Keeps the last match. The pointer stays good because passes grows only when none was found,
  // and the pointer is then taken after the push.
  for (auto& p : passes)
    if (!p.target) window = &p;
  if (!window) {
    RenderPass p;
    p.width = engine.screen().width;
    p.height = engine.screen().height;
    p.clearColor = Color::black();
    passes.push_back(std::move(p));
    window = &passes.back();
  }
  std::vector<OverlayDrawer*> overlays = engine.findObjectsOfType<OverlayDrawer>();
  // An overlay that is not a Component has no enabled flag to consult and is kept.
  std::erase_if(overlays, [](OverlayDrawer* o) {
    auto* c = dynamic_cast<Component*>(o);
    return c && !c->enabled;
  });
  std::stable_sort(overlays.begin(), overlays.end(), [](const OverlayDrawer* a, const OverlayDrawer* b) {
    return a->overlaySortOrder() < b->overlaySortOrder();
  });
  // Appending after the camera's triangles is what puts overlays on top; equal sort orders keep
  // the order found.
  for (OverlayDrawer* o : overlays) o->drawOverlay(window->list, window->width, window->height);
  return passes;
}

}  // namespace hb::platform
