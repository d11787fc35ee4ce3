/*
 * Finds the nearest triangle a ray meets by testing every triangle of each eligible collider in
 * world space. The cast filters colliders by enabled flag, layer and mesh validity, then narrows
 * its best distance with each closer hit and overwrites the result. A collider without a mesh
 * borrows the one from its object's filter, at awake or when first cast against.
 */
#include "platform/render/Physics.h"

#include <cmath>
#include <cstddef>

#include "platform/core/Engine.h"

namespace hb::platform {

void MeshCollider::awake() {
  if (!sharedMesh)
    if (auto* f = gameObject().getComponent<MeshFilter>()) sharedMesh = f->sharedMesh;
}

// Once a mesh is borrowed it is kept, so replacing the filter's sharedMesh later does not change
// what this collider tests.
const Mesh* MeshCollider::mesh() {
  if (!sharedMesh)
    if (auto* f = gameObject().getComponent<MeshFilter>()) sharedMesh = f->sharedMesh;
  return sharedMesh.get();
}

namespace {

// Möller–Trumbore; t is the distance along the (unit) direction, (u, v) the weights of b and c.
bool intersect(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float& t, float& u, float& v) {
  // The outputs mean something only when true is returned, as a miss can leave some already
  // written.
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = Vec3::cross(ray.direction, e2);
  const float det = Vec3::dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;  // parallel to the triangle's plane
  const float inv = 1.0f / det;
  const Vec3 s = ray.origin - a;
  u = Vec3::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  const Vec3 q = Vec3::cross(s, e1);
  v = Vec3::dot(ray.direction, q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = Vec3::dot(e2, q) * inv;
  // A negative t puts the plane's crossing behind the ray's origin.
  return t >= 0;
}

}  // namespace

bool Physics::raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  bool found = false;
  // Starting from maxDistance makes the limit inclusive: a first hit at exactly that distance
  // still counts.
  float best = maxDistance;
  for (MeshCollider* col : engine.findObjectsOfType<MeshCollider>()) {
    if (!col->enabled) continue;
    const int layer = col->gameObject().layer;
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    const Mesh* m = col->mesh();
    if (!m || !m->valid()) continue;
    // Moving the vertices to world space, rather than the ray to object space, keeps t in world
    // units, so distances compare across differently scaled objects.
    const Mat4 toWorld = col->transform().localToWorld();
    for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
      const std::size_t ia = static_cast<std::size_t>(m->triangles[i]);
      const std::size_t ib = static_cast<std::size_t>(m->triangles[i + 1]);
      const std::size_t ic = static_cast<std::size_t>(m->triangles[i + 2]);
      const Vec3 a = toWorld.transformPoint(m->vertices[ia]);
      const Vec3 b = toWorld.transformPoint(m->vertices[ib]);
      const Vec3 c = toWorld.transformPoint(m->vertices[ic]);
      float t = 0, u = 0, v = 0;
      if (!intersect(ray, a, b, c, t, u, v) || t > best) continue;
      if (found && t == best) continue;  // the first collider found keeps a tie
      best = t;
      found = true;
      // The caller's hit is written only here, so a miss leaves it as it was.
      hit.point = ray.point(t);
      hit.distance = t;
      // Weights of a, b and c in that order, adding up to 1: u = 0.25 and v = 0.5 give (0.25,
      // 0.25, 0.5).
      hit.barycentricCoordinate = {1 - u - v, u, v};
      hit.triangleIndex = static_cast<int>(i / 3);
      hit.collider = col;
      Vec3 n = Vec3::cross(b - a, c - a).normalized();
      if (Vec3::dot(n, ray.direction) > 0) n = -n;  // facing the ray
      hit.normal = n;
      if (!m->uv.empty()) {
        const Vec2 ta = m->uv[ia], tb = m->uv[ib], tc = m->uv[ic];
        hit.textureCoord = ta * (1 - u - v) + tb * u + tc * v;
      } else {
        hit.textureCoord = {};
      }
    }
  }
  return found;
}

}  // namespace hb::platform
