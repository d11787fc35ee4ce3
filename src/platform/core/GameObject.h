// A named node of the scene: a Transform, components, a tag, a layer and an active flag.
// Objects are created and destroyed through the Engine; destruction happens at the end of the
// frame, so a handler that destroys an object never pulls the tree out from under the loop.
#pragma once
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hb::platform {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  // Its own flag and every parent's. Remembered until the engine's tree next changes (an
  // activation or a re-parenting anywhere), as it is asked of every object every frame.
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool isDestroying() const { return destroying_; }
  int sceneId() const { return sceneId_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Type queries are answered from a per-object cache that adding or removing a component
  // clears: the UI walks ask every object for its graphics, groups and masks every frame, and a
  // failed dynamic_cast compares type names all the way up the class tree.
  template <class T>
  T* getComponent() const {
    std::uint64_t hits = matchesOf<T>();
    if (hits == kUncached) {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
    return hits ? castAt<T>(static_cast<std::size_t>(std::countr_zero(hits))) : nullptr;
  }
  // Calls f(T&) for every component of type T, in the order they were added. f must not add or
  // remove components of this object (the walk stops if it does).
  template <class T, class F>
  void forEachComponent(F&& f) const {
    std::uint64_t hits = matchesOf<T>();
    if (hits == kUncached) {
      for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* t = dynamic_cast<T*>(components_[i].get())) f(*t);
      return;
    }
    const std::uint32_t edits = componentEdits_;
    for (; hits; hits &= hits - 1) {
      f(*castAt<T>(static_cast<std::size_t>(std::countr_zero(hits))));
      assert(edits == componentEdits_ && "forEachComponent: the callback changed the object's components");
      if (edits != componentEdits_) return;
    }
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    forEachComponent<T>([&](T& t) { out.push_back(&t); });
    for (Transform* ch : transform_.children()) ch->gameObject().getComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void removeComponent(Component& c);

  // Convenience for the tree: child i's object, the parent's object.
  GameObject* child(int index) const;
  GameObject* parent() const;
  // Calls a registered call by name on the first component that has it; false if none has.
  bool sendMessage(std::string_view method);

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> c);
  // The components a cache entry covers are bits of a 64-bit mask; an object with more answers
  // every query by scanning.
  static constexpr std::uint64_t kUncached = ~std::uint64_t{0};
  static constexpr std::size_t kMaxCached = 63;
  struct TypeMatches {
    const void* type;
    std::uint64_t hits;  // bit i: components_[i] is one
  };
  template <class T>
  std::uint64_t matchesOf() const {
    if (components_.size() > kMaxCached) return kUncached;
    const void* key = &typeid(T);
    for (const TypeMatches& m : typeMatches_)
      if (m.type == key) return m.hits;
    std::uint64_t hits = 0;
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (dynamic_cast<T*>(components_[i].get())) hits |= std::uint64_t{1} << i;
    typeMatches_.push_back({key, hits});
    return hits;
  }
  template <class T>
  T* castAt(std::size_t i) const {
    // A component class converts without a run-time check; an interface it implements needs one.
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(components_[i].get());
    else return dynamic_cast<T*>(components_[i].get());
  }
  void componentsChanged() {
    typeMatches_.clear();
    ++componentEdits_;
  }

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<TypeMatches> typeMatches_;
  std::uint32_t componentEdits_ = 0;
  bool active_ = true;
  mutable bool activeInHierarchy_ = true;
  mutable std::uint64_t activeKnownAt_ = 0;  // the engine's tree version it was worked out at
  bool destroying_ = false;
  bool finalized_ = false;  // onDestroy has run; waiting to be freed
  int sceneId_ = 0;
};

}  // namespace hb::platform
