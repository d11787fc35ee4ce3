// Behaviour attached to a GameObject. The engine calls awake() once when the object first
// exists in an active tree, start() before the first update(), update() every frame while the
// component is enabled and its object active, and onDestroy() when it is destroyed.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hb::platform {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDestroy() {}

  // The name shown in state dumps and error messages.
  virtual std::string_view typeName() const { return "Component"; }
  // The component's state for the program's JSON dump; the default says nothing.
  virtual void dumpState(nlohmann::json& out) const;

  bool enabled = true;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  bool isActiveAndEnabled() const;

  // Routines, owned by this component.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // Calls by name. A component registers the methods that may be called by name (delayed
  // calls, repeating calls, tween completions); an unknown name is a programming error.
  void registerCall(std::string name, std::function<void()> fn);
  bool hasCall(std::string_view name) const;
  bool call(std::string_view name);
  void invoke(const std::string& name, float delay);
  void invokeRepeating(const std::string& name, float delay, float rate);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  std::map<std::string, std::function<void()>, std::less<>> calls_;
};

}  // namespace hb::platform
