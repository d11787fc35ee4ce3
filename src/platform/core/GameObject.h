// A named node of the scene: a Transform, components, a tag, a layer and an active flag.
// Objects are created and destroyed through the Engine; destruction happens at the end of the
// frame, so a handler that destroys an object never pulls the tree out from under the loop.
#pragma once
#include <memory>
#include <string>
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
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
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
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroying_ = false;
  bool finalized_ = false;  // onDestroy has run; waiting to be freed
  int sceneId_ = 0;
};

}  // namespace hb::platform
