/*
 * Keeps the object tree and converts between local and world values. Only local values are stored;
 * the world getters walk up through the parents, and the setters undo the parent's part to find
 * the local value. Tree edits change parent_ and the parent's children_ together and then tell the
 * engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hb::platform {

Transform* Transform::child(int index) const {
  assert(index >= 0 && index < childCount() && "Transform::child: index out of range");
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
  parent_ = nullptr;
  gameObject().engine().noteTreeChanged();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  assert(parent != this && "Transform::setParent: an object cannot be its own parent");
  // isChildOf also counts the object itself, and this refusal keeps the tree free of cycles, on
  // which the walks up the parents would not end.
  if (parent == this || (parent && parent->isChildOf(*this))) return;
  // Read before detaching, since these values depend on the old parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  gameObject().engine().noteTreeChanged();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // A zero parent scale cannot be divided out, so that axis takes the world value. Otherwise a
    // world scale of 2 under a parent scale of 4 gives 0.5.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sibs = parent_->children_;
  return static_cast<int>(std::find(sibs.begin(), sibs.end(), this) - sibs.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
  // The index counts the list without this object: moving A to 2 in A, B, C, D gives B, C, A, D. A
  // negative or too large index means last.
  if (index < 0 || index > static_cast<int>(sibs.size())) index = static_cast<int>(sibs.size());
  sibs.insert(sibs.begin() + index, this);
  gameObject().engine().noteTreeChanged();
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first match in sibling order is taken with no going back: if two children share a name,
    // a longer path is followed only under the first. An empty path gives this transform itself.
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part) { next = c; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Mat4 Transform::localToWorld() const {
  Mat4 local = Mat4::trs(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorld().transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  localPosition = parent_ ? parent_->worldToLocal().transformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quat world) {
  // rotation() puts the parent on the left, so its inverse must also go on the left to cancel it.
  localRotation = parent_ ? parent_->rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale) : localScale;
}

}  // namespace hb::platform
