#include "platform/render/Mesh.h"

#include <cstddef>

namespace hb::platform {

void Mesh::clear() {
  vertices.clear();
  uv.clear();
  triangles.clear();
  normals.clear();
  tangents.clear();
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  if (!valid()) return;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3& a = vertices[static_cast<std::size_t>(triangles[t])];
    const Vec3& b = vertices[static_cast<std::size_t>(triangles[t + 1])];
    const Vec3& c = vertices[static_cast<std::size_t>(triangles[t + 2])];
    // Clockwise seen from the front in a y-up, x-right view looking along +z means the front
    // faces -z: (b - a) x (c - a) points toward the viewer.
    const Vec3 n = Vec3::cross(b - a, c - a);
    for (std::size_t k = 0; k < 3; ++k) normals[static_cast<std::size_t>(triangles[t + k])] += n;
  }
  for (Vec3& n : normals) n = n.normalized();
}

bool Mesh::valid() const {
  if (triangles.size() % 3 != 0) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
  return true;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> tex) {
  textures_[std::string(property)] = std::move(tex);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

Mesh& MeshFilter::mesh() {
  if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
  return *sharedMesh;
}

}  // namespace hb::platform
