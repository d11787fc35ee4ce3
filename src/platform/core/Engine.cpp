#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace hb::platform {

Engine::Engine() : scenes_(*this) {}

Engine::~Engine() {
  // Tear down every object, children first, calling onDestroy like a scene unload would.
  for (auto& o : objects_)
    if (!o->transform().parent()) destroy(*o);
  flushDestroyed();
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.sceneId_ = parent ? parent->gameObject().sceneId() : scenes_.activeScene().id;
  if (parent) ref.transform().setParent(parent);
  objects_.push_back(std::move(obj));
  return ref;
}

GameObject& Engine::instantiate(const Template& tpl, Transform* parent) {
  ++building_;
  GameObject& root = tpl(*this, parent);
  --building_;
  if (building_ == 0) awakePending();
  return root;
}

void Engine::buildScene(int sceneId, const std::function<void(Engine&)>& build) {
  (void)sceneId;  // createObject takes the active scene's id, which the manager has just set
  decoration_.noteActivity(time_.time);  // a new screen shows its decoration before it rests
  ++building_;
  build(*this);
  --building_;
  if (building_ == 0) awakePending();
}

void Engine::onComponentAdded(Component& c) {
  awakeQueue_.emplace_back(&c);
  if (building_ == 0) awakePending();
}

void Engine::awakePending() {
  // Awake may add components (a collider, say); those join the queue and awake in this loop.
  for (std::size_t i = 0; i < awakeQueue_.size(); ++i) {
    Component* c = awakeQueue_[i].get();
    if (!c || c->awoken_ || c->gameObject().isDestroying()) continue;
    if (!c->gameObject().activeInHierarchy()) continue;  // awakes when first activated
    c->awoken_ = true;
    c->awake();
  }
  awakeQueue_.clear();
}

void Engine::awakeTree(GameObject& g) {
  if (!g.activeInHierarchy()) return;
  for (auto& c : g.components_)
    if (!c->awoken_) awakeQueue_.emplace_back(c.get());
  for (Transform* ch : g.transform().children()) awakeTree(ch->gameObject());
}

void Engine::onActivated(GameObject& g) {
  awakeTree(g);
  if (building_ == 0) awakePending();
}

void Engine::onDeactivated(GameObject& g) {
  // Deactivating an object stops the routines of everything under it.
  for (auto& c : g.components_) routines_.stopAll(c.get());
  for (Transform* ch : g.transform().children()) onDeactivated(ch->gameObject());
}

void Engine::destroy(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  anyDestroyed_ = true;
  for (Transform* ch : object.transform().children()) destroy(ch->gameObject());
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) object.transform().setParent(nullptr, true);
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.sceneId_ = SceneManager::kKeptSceneId;
    for (Transform* ch : g.transform().children()) mark(ch->gameObject());
  };
  mark(object);
}

GameObject* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->isDestroying() && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->isDestroying() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->isDestroying() && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void Engine::unloadScene(int sceneId) {
  for (auto& o : objects_)
    if (o->sceneId() == sceneId && !o->transform().parent()) destroy(*o);
  flushDestroyed();
}

void Engine::runStartsAndUpdates() {
  // Snapshot: components added during this phase start and update from the next frame on. It
  // holds plain pointers (a weak handle each would cost a visit to every component's liveness
  // block): objects are freed only at the end of the frame, and a component removed meanwhile
  // is struck out of it by onComponentRemoved.
  assert(!updating_ && "runStartsAndUpdates: a frame was stepped from inside an update");
  updateSnapshot_.clear();
  for (auto& o : objects_) {
    if (o->isDestroying() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components_)
      if (c->awoken_ && c->enabled) updateSnapshot_.push_back(c.get());
  }
  updating_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating_};
  // By index: a removal during the phase writes into the vector.
  for (std::size_t i = 0; i < updateSnapshot_.size(); ++i) {
    Component* c = updateSnapshot_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->start();
    }
  }
  for (std::size_t i = 0; i < updateSnapshot_.size(); ++i) {
    Component* c = updateSnapshot_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->update();
  }
}

void Engine::onComponentRemoved(Component& c) {
  if (updating_) std::replace(updateSnapshot_.begin(), updateSnapshot_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::step(float dt) {
  if (firstFrame_) {
    firstFrame_ = false;  // the first frame is at time 0
  } else {
    time_.time += dt;
  }
  time_.deltaTime = dt;
  for (auto& hook : frameStartHooks_) hook();
  scenes_.tick();
  // A touch, a click, a key (or a finger still held) wakes resting decoration.
  if (input_.hasPending() || input_.anyHeld()) decoration_.noteActivity(time_.time);
  decoration_.beginFrame(time_.time, dt);
  input_.beginFrame();
  // A hook may remove itself (or add one): run a copy of the list.
  const auto hooks = inputHooks_;
  for (const auto& hook : hooks) hook.second();
  awakePending();
  runStartsAndUpdates();
  routines_.resumeFrameWaits(time_.time, time_.frameCount, decoration_, log_);
  tweens_.advance(dt, decoration_, log_);
  scheduler_.runDue(time_.time, time_.frameCount, log_);
  lastFrameDrawn_ = renderer_ && renderer_->renderFrame(*this);
  if (lastFrameDrawn_) ++framesDrawn_;
  routines_.resumeEndOfFrame(time_.time, time_.frameCount, log_);
  flushDestroyed();
  scenes_.switchIfReady();
  ++time_.frameCount;
}

double Engine::secondsUntilDue() const {
  if (tweens_.anyPlain() || scenes_.isLoading() || input_.anyHeld() || input_.hasPending() || !awakeQueue_.empty())
    return 0;
  for (auto& o : objects_) {
    if (o->isDestroying() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components_)
      if (c->awoken_ && c->enabled && !c->started_) return 0;
  }
  const double due =
      std::min({routines_.nextResume(time_.time), scheduler_.nextDue(), decoration_.nextTick(time_.time)});
  return std::max(0.0, due - time_.time);
}

void Engine::destroyNow(GameObject& g) {
  if (g.finalized_) return;
  g.finalized_ = true;
  // Children back to front, then this object's components in reverse order of addition.
  while (g.transform().childCount() > 0) {
    Transform* last = g.transform().children().back();
    destroyNow(last->gameObject());
  }
  for (auto it = g.components_.rbegin(); it != g.components_.rend(); ++it) {
    Component& c = **it;
    routines_.stopAll(&c);
    scheduler_.cancel(&c, nullptr);
    if (c.awoken_) c.onDestroy();
  }
  tweens_.stopAll(g);
  g.transform().detachFromParent();
}

void Engine::flushDestroyed() {
  if (!anyDestroyed_) return;
  assert(!updating_ && "flushDestroyed: objects are freed at the end of the frame, not during updates");
  // onDestroy may destroy further objects: repeat until nothing new is marked.
  while (anyDestroyed_) {
    anyDestroyed_ = false;
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (o->destroying_ && !o->finalized_ &&
          (!o->transform().parent() || !o->transform().parent()->gameObject().destroying_))
        roots.push_back(o.get());
    for (auto* r : roots) destroyNow(*r);
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
  noteComponentsChanged();
}

}  // namespace hb::platform
