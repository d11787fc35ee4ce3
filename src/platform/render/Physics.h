// Ray casts against mesh colliders, reporting where a ray meets a mesh in texture space: the
// paint surface turns a finger position into a texture pixel this way.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace hb::platform {

class Engine;

// Collides with the triangles of a mesh; with no mesh of its own it uses the object's
// MeshFilter mesh (taken at awake, and again at each cast while still unset).
class MeshCollider : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  void awake() override;
  std::string_view typeName() const override { return "MeshCollider"; }
  // The mesh the collider tests, or null.
  const Mesh* mesh();
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  // Interpolated from the hit triangle's texture coordinates by its barycentric coordinates.
  Vec2 textureCoord;
  Vec3 barycentricCoordinate;
  int triangleIndex = -1;
  MeshCollider* collider = nullptr;
};

namespace Physics {
// The nearest hit of the ray, within maxDistance, on an active, enabled collider whose object's
// layer is in layerMask. Triangles are hit from either side.
bool raycast(Engine& engine, const Ray& ray, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), std::uint32_t layerMask = kAllLayers);
}  // namespace Physics

}  // namespace hb::platform
