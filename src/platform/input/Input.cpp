#include "platform/input/Input.h"

#include <algorithm>

namespace hb::platform {

Touch* Input::findTouch(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void Input::beginFrame() {
  // Touches that ended last frame are gone; the rest are stationary until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (int b = 0; b < kButtons; ++b) down_[b] = up_[b] = canceled_[b] = false;
  for (bool& k : keyDown_) k = false;
  scrollDelta_ = 0;

  // An event that would hide a phase of its finger, button or key waits for the next frame,
  // and so does every later event of that same source; other sources go on.
  std::vector<long> changed, blocked;
  auto keyOf = [](const Event& e) -> long {
    switch (e.type) {
      case Ev::TouchDown: case Ev::TouchMove: case Ev::TouchUp: case Ev::TouchCancel: return 1000 + e.id;
      case Ev::MouseDown: case Ev::MouseUp: case Ev::MouseCancel: return 10 + e.id;
      case Ev::MouseMove: return 10;  // moves travel with the primary button
      case Ev::KeyDown: case Ev::KeyUp: return 1 + e.id;
      case Ev::Wheel: return 2;  // notches add up: nothing to hide
    }
    return 0;
  };
  auto has = [](const std::vector<long>& v, long k) { return std::find(v.begin(), v.end(), k) != v.end(); };
  std::deque<Event> later;
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    long key = keyOf(e);
    bool defer = has(blocked, key);
    if (!defer) {
      switch (e.type) {
        case Ev::TouchDown: case Ev::TouchUp: case Ev::TouchCancel: defer = has(changed, key); break;
        case Ev::TouchMove: {
          Touch* t = findTouch(e.id);
          defer = t && t->phase == TouchPhase::Began && e.pos != t->position;  // keep the begin visible
          break;
        }
        case Ev::MouseDown: case Ev::MouseUp: case Ev::MouseCancel: defer = valid(e.id) && has(changed, key); break;
        case Ev::MouseMove: defer = (down_[0] || up_[0]) && e.pos != mousePos_; break;
        case Ev::KeyDown: case Ev::KeyUp: defer = has(changed, key); break;
        case Ev::Wheel: break;
      }
    }
    if (defer) {
      blocked.push_back(key);
      later.push_back(e);
      continue;
    }
    switch (e.type) {
      case Ev::TouchDown:
        if (Touch* t = findTouch(e.id)) {  // a repeated down: treat as a move
          t->deltaPosition = t->deltaPosition + (e.pos - t->position);
          t->position = e.pos;
          t->phase = TouchPhase::Moved;
        } else {
          touches_.push_back({e.id, e.pos, {}, TouchPhase::Began});
        }
        changed.push_back(key);
        break;
      case Ev::TouchMove:
        // A move after its finger lifted would turn the ended touch back into a moving one that
        // never ends.
        if (Touch* t = findTouch(e.id); t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
          t->deltaPosition = t->deltaPosition + (e.pos - t->position);
          t->position = e.pos;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case Ev::TouchUp:
      case Ev::TouchCancel:
        if (Touch* t = findTouch(e.id)) {
          t->deltaPosition = t->deltaPosition + (e.pos - t->position);
          t->position = e.pos;
          t->phase = e.type == Ev::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
          changed.push_back(key);
        }
        break;
      case Ev::MouseDown:
        if (!valid(e.id)) break;
        mousePresent_ = true;
        mousePos_ = e.pos;
        down_[e.id] = held_[e.id] = true;
        changed.push_back(key);
        break;
      case Ev::MouseMove:
        mousePresent_ = true;
        mousePos_ = e.pos;
        break;
      case Ev::MouseUp:
      case Ev::MouseCancel:
        if (!valid(e.id)) break;
        mousePos_ = e.pos;
        held_[e.id] = false;
        up_[e.id] = true;
        canceled_[e.id] = e.type == Ev::MouseCancel;
        changed.push_back(key);
        break;
      case Ev::KeyDown:
        if (e.id < 0 || e.id >= kKeyCount) break;
        keyDown_[e.id] = keyHeld_[e.id] = true;
        changed.push_back(key);
        break;
      case Ev::KeyUp:
        if (e.id < 0 || e.id >= kKeyCount) break;
        keyHeld_[e.id] = false;
        changed.push_back(key);
        break;
      case Ev::Wheel:
        mousePresent_ = true;
        mousePos_ = e.pos;
        scrollDelta_ += e.amount;
        break;
    }
  }
  queue_ = std::move(later);
}

}  // namespace hb::platform
