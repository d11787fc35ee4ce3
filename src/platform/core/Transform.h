// Position, rotation and scale of a GameObject in its parent's space, and the object tree.
// Local values are plain fields; world values are computed from the parent chain on demand
// (trees here are small, and a cache would have to be invalidated from every field write).
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hb::platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale = Vec3::one();

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  // Re-parents this transform (appended as the last child). With worldPositionStays the world
  // position, rotation and scale are kept; otherwise the local values are.
  void setParent(Transform* parent, bool worldPositionStays = false);

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(-1); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().inverseAffine(); }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  // World scale, ignoring rotation shear: the product of the local scales up the chain.
  Vec3 lossyScale() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }

 private:
  friend class Engine;
  void detachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace hb::platform
