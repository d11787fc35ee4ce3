// Fitting a background quad to the camera view.
#include "effects/ScreenFitter.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace hb {

using namespace hb::platform;

void ScreenFitter::start() {
  if (!spriteRenderer) return;
  transform().localScale = {1, 1, 1};

  // The sprite's bounds at scale 1: the extent of its quad in its own space.
  auto* filter = spriteRenderer->gameObject().getComponent<MeshFilter>();
  const Mesh* mesh = filter ? (filter->sharedMesh ? filter->sharedMesh.get() : &filter->mesh()) : nullptr;
  if (!mesh || mesh->vertices.empty()) return;
  Vec3 lo = mesh->vertices.front(), hi = lo;
  for (const Vec3& v : mesh->vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  Camera* cam = Camera::main(engine());
  const auto& screen = engine().screen();
  if (w <= 0 || h <= 0 || !cam || screen.height <= 0) return;

  const float viewHeight = 2.0f * cam->orthographicSize;
  const float viewWidth = viewHeight / static_cast<float>(screen.height) * static_cast<float>(screen.width);
  transform().localScale = {viewWidth / w, viewHeight / h, 1};
}

}  // namespace hb
