/*
 * Ties a component to the engine's routine runner and scheduler, passing itself as the owner so
 * that its work can be stopped with it. The functions behind named calls stay in this component's
 * map, and the scheduler is given just the name. A name must therefore be registered before it is
 * invoked.
 */
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hb::platform {

void Component::dumpState(nlohmann::json&) const {}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
// A destroyed object stays allocated until the frame's final flush, so it is ruled out here.
bool Component::isActiveAndEnabled() const { return enabled && owner_->activeInHierarchy() && !owner_->isDestroying(); }

RoutineHandle Component::startRoutine(Routine routine) {
  Engine& e = engine();
  return e.routines().start(*this, std::move(routine), e.time().time, e.time().frameCount, e.log());
}

void Component::stopRoutine(const RoutineHandle& handle) { engine().routines().stop(handle); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::registerCall(std::string name, std::function<void()> fn) { calls_[std::move(name)] = std::move(fn); }

bool Component::hasCall(std::string_view name) const { return calls_.find(name) != calls_.end(); }

bool Component::call(std::string_view name) {
  auto it = calls_.find(name);
  if (it == calls_.end()) return false;
  // Without the copy, a function that registers its own name again would be destroyed while
  // running.
  auto fn = it->second;  // the call may register or replace calls
  fn();
  return true;
}

void Component::invoke(const std::string& name, float delay) {
  assert(hasCall(name) && "invoke: register the method with registerCall first");
  // Due times are absolute game time: at 12 s, a delay of 0.5 gives 12.5.
  engine().scheduler().invoke(*this, name, engine().time().time + delay, 0, false);
}

void Component::invokeRepeating(const std::string& name, float delay, float rate) {
  assert(hasCall(name) && "invokeRepeating: register the method with registerCall first");
  engine().scheduler().invoke(*this, name, engine().time().time + delay, rate, true);
}

void Component::cancelInvoke(const std::string& name) { engine().scheduler().cancel(this, &name); }
// A null name cancels every call of this component, as the engine does when destroying it.
void Component::cancelInvoke() { engine().scheduler().cancel(this, nullptr); }
bool Component::isInvoking(const std::string& name) const { return engine().scheduler().isInvoking(this, name); }

}  // namespace hb::platform
