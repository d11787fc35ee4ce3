// Triangle meshes and the components that show them: a MeshFilter holds an object's mesh, a
// MeshRenderer draws it with a Material through every camera whose culling mask has the
// object's layer. Vertices are in the object's own space; texture coordinates have v = 0 at
// the bottom of the image, as the bottom-row-first texture layout has it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hb::platform {

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int> triangles;  // three indices a triangle, clockwise as seen from the front
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;

  void clear();
  // Per-vertex normals: the normalised sum of the face normals of the triangles that use the
  // vertex, the front side being the one from which the triangle runs clockwise.
  void recalculateNormals();
  // True when every triangle index names a vertex and uv is empty or one per vertex.
  bool valid() const;
};

// The texture and tint a renderer draws with. Textures are found by shader property name;
// "_MainTex" is the main texture.
class Material {
 public:
  static constexpr std::string_view kMainTex = "_MainTex";
  Color color = Color::white();

  void setTexture(std::string_view property, std::shared_ptr<Texture> tex);
  std::shared_ptr<Texture> getTexture(std::string_view property) const;
  std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTex); }
  void setMainTexture(std::shared_ptr<Texture> tex) { setTexture(kMainTex, std::move(tex)); }

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

class MeshFilter : public Component {
 public:
  // The object's mesh, created empty on first use.
  Mesh& mesh();
  std::shared_ptr<Mesh> sharedMesh;

  std::string_view typeName() const override { return "MeshFilter"; }
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() : material(std::make_shared<Material>()) {}
  std::shared_ptr<Material> material;
  // Among renderers at the same distance from the camera, higher orders draw later (on top).
  int sortingOrder = 0;

  std::string_view typeName() const override { return "MeshRenderer"; }
};

}  // namespace hb::platform
