/*
 * Runs a scene object's components, active state and lookups of relatives. Adding a component or
 * switching the flag changes local state first, then drops what was remembered, then calls the
 * engine, so its callbacks get current answers. Removal is the reverse: the engine is called while
 * the component is still listed.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace hb::platform {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() {
  // Components go before the transform links, in reverse order of addition.
  while (!components_.empty()) {
    // Cleared before the pop, so a query from the component's destructor is not answered with hit
    // bits worked out for the longer list.
    componentsChanged();
    components_.pop_back();
  }
}

bool GameObject::activeInHierarchy() const {
  const std::uint64_t version = engine_->treeVersion();
  if (activeKnownAt_ != version) {
    const Transform* p = transform_.parent();
    activeInHierarchy_ = active_ && (!p || p->gameObject().activeInHierarchy());
    activeKnownAt_ = version;
  }
  return activeInHierarchy_;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  bool was = activeInHierarchy();
  active_ = active;
  // Must come between the flag and the second query, which would otherwise return the remembered
  // answer. Under an inactive parent both answers are false, so neither callback runs.
  engine_->noteTreeChanged();
  bool now = activeInHierarchy();
  if (!was && now) engine_->onActivated(*this);
  if (was && !now) engine_->onDeactivated(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  componentsChanged();
  engine_->noteComponentsChanged();
  engine_->onComponentAdded(ref);
}

void GameObject::removeComponent(Component& c) {
  engine_->routines().stopAll(&c);
  engine_->scheduler().cancel(&c, nullptr);
  if (c.awoken_) c.onDestroy();
  engine_->onComponentRemoved(c);
  // Out of the vector before it is freed, so its destructor's queries no longer find it.
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it == components_.end()) return;
  // Keeps the component alive until return, when the list and cache no longer mention it.
  std::unique_ptr<Component> gone = std::move(*it);
  components_.erase(it);
  componentsChanged();
  engine_->noteComponentsChanged();
}

GameObject* GameObject::child(int index) const {
  Transform* t = transform_.child(index);
  return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

bool GameObject::sendMessage(std::string_view method) {
  for (auto& c : components_)
    if (c->hasCall(method)) return c->call(method);
  return false;
}

}  // namespace hb::platform
