#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace hb::platform {

bool groupsAllowInteraction(const Component& comp) {
  bool allowed = true;
  for (const Transform* t = &comp.transform(); t && allowed; t = t->parent())
    t->gameObject().forEachComponent<CanvasGroup>(
        [&](const CanvasGroup& g) { allowed = allowed && !(g.enabled && !g.interactable); });
  return allowed;
}

bool Selectable::isInteractable() const { return interactable && enabled && groupsAllowInteraction(*this); }

namespace {

// The first enabled component of type I on the object or one of its parents, with its object.
template <class I>
I* findUp(GameObject* go, GameObject** owner = nullptr) {
  for (; go; go = go->parent()) {
    for (auto& c : go->components()) {
      if (!c->enabled) continue;
      if (auto* h = dynamic_cast<I*>(c.get())) {
        if (owner) *owner = go;
        return h;
      }
    }
  }
  return nullptr;
}

// Pointer-up goes to the object that took the press (the one whose handler heard the press).
void sendPointerUp(GameObject* target, const PointerEventData& e) {
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (dynamic_cast<PointerUpHandler*>(c.get()) && c->enabled) handlers.emplace_back(c.get());
  for (auto& h : handlers)
    if (Component* c = h.get()) dynamic_cast<PointerUpHandler*>(c)->onPointerUp(e);
}

}  // namespace

EventSystem* EventSystem::current(Engine& engine) { return engine.findObjectOfType<EventSystem>(); }

GameObject* EventSystem::currentSelectedGameObject() {
  processFrame();
  GameObject* go = selected_.get();
  return go && !go->isDestroying() ? go : nullptr;
}

void EventSystem::setSelectedGameObject(GameObject* go) { selected_ = go; }

void EventSystem::awake() { engine().services().provide<SelectionQuery>(this); }

void EventSystem::start() { startRoutine(triggerLoop()); }

void EventSystem::update() { processFrame(); }

void EventSystem::onDestroy() {
  if (engine().services().get<SelectionQuery>() == this) engine().services().provide<SelectionQuery>(nullptr);
}

Graphic* EventSystem::raycast(Vec2 screen) {
  auto canvases = engine().findObjectsOfType<Canvas>();
  // Later (higher sort order) canvases draw on top, so they are asked first; ties go to the
  // canvas created later, which also draws later.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
  for (auto it = canvases.begin(); it != canvases.end(); ++it) {
    // Only root canvases draw (a canvas inside another is a plain container).
    if ((*it)->transform().parent()) continue;
    if (Graphic* g = (*it)->raycast(screen)) return g;
  }
  return nullptr;
}

GameObject* EventSystem::controlAt(Vec2 screen) {
  Graphic* hit = raycast(screen);
  GameObject* owner = nullptr;
  SelectableControl* control = findUp<SelectableControl>(hit ? &hit->gameObject() : nullptr, &owner);
  return control && control->isInteractable() ? owner : nullptr;
}

bool EventSystem::coversControl(float x, float y, float w, float h, float spacing) {
  assert(spacing > 0 && "EventSystem::coversControl: the sampling spacing must be positive");
  if (!(spacing > 0)) return false;
  const int nx = static_cast<int>(std::ceil(w / spacing)), ny = static_cast<int>(std::ceil(h / spacing));
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      const Vec2 p{x + std::min(w, static_cast<float>(i) * spacing), y + std::min(h, static_cast<float>(j) * spacing)};
      if (controlAt(p)) return true;
    }
  return false;
}

bool EventSystem::isDragging(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down && it->second.dragging;
}

void EventSystem::processFrame() {
  long frame = uiFrame(engine());
  if (processing_ || processedFrame_ == frame || !isActiveAndEnabled()) return;
  processedFrame_ = frame;
  processing_ = true;
  for (Canvas* c : engine().findObjectsOfType<Canvas>()) c->ensureLayout();
  Input& in = engine().input();
  constexpr int mouseId = PointerEventData::kMousePointerId;
  auto mouse = pointers_.find(mouseId);
  const bool mouseHeld = mouse != pointers_.end() && mouse->second.down;
  // Copy: a handler may feed input, but never this frame's touches.
  std::vector<Touch> touches;
  for (const Touch& t : in.touches())
    if (!Input::isGestureFinger(t.fingerId)) touches.push_back(t);
  if (!touches.empty()) {
    for (const Touch& t : touches) {
      switch (t.phase) {
        case TouchPhase::Began:
          press(t.fingerId, t.position);
          break;
        case TouchPhase::Moved:
          move(t.fingerId, t.position);
          break;
        case TouchPhase::Stationary:
          break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
          move(t.fingerId, t.position);
          release(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
          break;
      }
    }
  }
  // The mouse presses only while no finger is down, but a press it already holds is followed to
  // its release even when fingers arrive meanwhile: otherwise the pressed button or the dragged
  // scroll view would never hear it end.
  if (touches.empty() || mouseHeld) {
    Vec2 pos = in.mousePosition();
    if (in.getMouseButtonDown(0) && touches.empty())
      press(mouseId, pos);
    else if (in.getMouseButton(0))
      move(mouseId, pos);
    if (in.getMouseButtonUp(0)) {
      move(mouseId, pos);
      release(mouseId, pos, in.getMouseButtonCanceled(0));
    }
  }
  processing_ = false;
}

void EventSystem::press(int id, Vec2 pos) {
  PointerState& p = pointers_[id];
  p = {};
  p.down = true;
  p.pressPos = p.lastPos = pos;
  PointerEventData e{pos, id, pos, {}};
  Graphic* hit = raycast(pos);
  GameObject* hitObj = hit ? &hit->gameObject() : nullptr;

  // Select first: the handlers below (and the click after them) read the selection.
  GameObject* selOwner = nullptr;
  SelectableControl* sel = findUp<SelectableControl>(hitObj, &selOwner);
  setSelectedGameObject(sel && sel->isInteractable() ? selOwner : nullptr);

  GameObject* downOwner = nullptr;
  if (findUp<PointerDownHandler>(hitObj, &downOwner)) {
    p.pressTarget = downOwner;
    std::vector<Ref<Component>> handlers;
    for (auto& c : downOwner->components())
      if (dynamic_cast<PointerDownHandler*>(c.get()) && c->enabled) handlers.emplace_back(c.get());
    for (auto& h : handlers)
      if (Component* c = h.get()) dynamic_cast<PointerDownHandler*>(c)->onPointerDown(e);
  } else {
    GameObject* clickOwner = nullptr;
    findUp<PointerClickHandler>(hitObj, &clickOwner);
    p.pressTarget = clickOwner;
  }
  p.eligibleForClick = true;
  GameObject* dragOwner = nullptr;
  if (auto* d = findUp<DragHandler>(hitObj, &dragOwner)) {
    p.dragHandler = dynamic_cast<Component*>(d);
    d->onInitializePotentialDrag(e);
  }
}

void EventSystem::move(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  PointerState& p = it->second;
  PointerEventData e{pos, id, p.pressPos, pos - p.lastPos};
  if (pos == p.lastPos && !p.dragging) return;
  p.lastPos = pos;
  Component* dc = p.dragHandler.get();
  auto* d = dc ? dynamic_cast<DragHandler*>(dc) : nullptr;
  if (!d) return;
  if (!p.dragging) {
    float threshold = d->usesDragThreshold() ? static_cast<float>(std::max(0, pixelDragThreshold)) : 0.0f;
    Vec2 moved = pos - p.pressPos;
    if (moved.x * moved.x + moved.y * moved.y < threshold * threshold || (threshold == 0 && moved == Vec2{})) return;
    // The drag takes the press over: the pressed control hears its release now and will not
    // be clicked.
    if (GameObject* target = p.pressTarget.get(); target && target != &dc->gameObject()) {
      sendPointerUp(target, e);
      p.pressTarget = {};
      p.eligibleForClick = false;
    }
    p.dragging = true;
    d->onBeginDrag(e);
  }
  if (Component* still = p.dragHandler.get()) dynamic_cast<DragHandler*>(still)->onDrag(e);
}

void EventSystem::release(int id, Vec2 pos, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  PointerState p = it->second;
  pointers_.erase(it);
  PointerEventData e{pos, id, p.pressPos, pos - p.lastPos};
  GameObject* target = p.pressTarget.get();
  if (target) sendPointerUp(target, e);
  // pointer-up handlers may have destroyed or moved things; look again.
  target = p.pressTarget.get();
  if (target && p.eligibleForClick && !canceled && !target->isDestroying() && target->activeInHierarchy()) {
    Graphic* hit = raycast(pos);
    GameObject* clickOwner = nullptr;
    auto* click = findUp<PointerClickHandler>(hit ? &hit->gameObject() : nullptr, &clickOwner);
    if (click && clickOwner == target) click->onPointerClick(e);
  }
  if (p.dragging)
    if (Component* dc = p.dragHandler.get()) dynamic_cast<DragHandler*>(dc)->onEndDrag(e);
}

Routine EventSystem::triggerLoop() {
  // Contacts change only when something moved, in a frame that runs for that reason.
  for (;;) {
    co_await endOfAnyFrame();
    updateTriggerContacts();
  }
}

void EventSystem::updateTriggerContacts() {
  std::vector<BoxCollider2D*> all;
  for (BoxCollider2D* c : engine().findObjectsOfType<BoxCollider2D>())
    if (c->enabled) all.push_back(c);
  std::vector<Rect> bounds;
  bounds.reserve(all.size());
  for (BoxCollider2D* c : all) bounds.push_back(c->worldBounds());
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };
  auto known = [&](Component* a, Component* b) {
    for (const Contact& k : contacts_)
      if ((k.a.get() == a && k.b.get() == b) || (k.a.get() == b && k.b.get() == a)) return true;
    return false;
  };
  std::vector<Contact> now;
  std::vector<std::pair<Ref<Component>, Ref<Component>>> began;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
      if (&all[i]->gameObject() == &all[j]->gameObject()) continue;
      if (!overlaps(bounds[i], bounds[j])) continue;
      now.push_back({all[i], all[j]});
      if (!known(all[i], all[j])) began.emplace_back(all[i], all[j]);
    }
  }
  contacts_ = std::move(now);
  // Handlers run after the bookkeeping, so one that disables a collider or moves an object
  // changes the next check, not this one.
  auto deliver = [](Component* self, Component* other) {
    if (!self || !other) return;
    auto* otherCollider = static_cast<BoxCollider2D*>(other);
    std::vector<Ref<Component>> handlers;
    for (auto& c : self->gameObject().components())
      if (dynamic_cast<TriggerHandler*>(c.get()) && c->enabled) handlers.emplace_back(c.get());
    Ref<Component> otherRef(other);
    for (auto& h : handlers)
      if (Component* c = h.get(); c && otherRef.get())
        dynamic_cast<TriggerHandler*>(c)->onTriggerEnter2D(*otherCollider);
  };
  for (auto& [a, b] : began) {
    deliver(a.get(), b.get());
    deliver(b.get(), a.get());
  }
}

void EventSystem::dumpState(nlohmann::json& out) const {
  GameObject* go = selected_.get();
  out["currentSelected"] = go ? go->name : std::string();
  out["pixelDragThreshold"] = pixelDragThreshold;
}

}  // namespace hb::platform
