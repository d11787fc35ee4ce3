/*
 * Turns each SDL event into calls on the engine's input object, after converting its position to
 * canvas pixels measured from the bottom left. handle does this as events arrive, while tick moves
 * the wheel's pinch on by one step per frame, so a pinch spans several frames after the event that
 * began it. The sizes given to setSizes feed every conversion and the finger spacing of both
 * gestures. Pinch and pan are never active together: starting a pan ends the pinch, and the wheel
 * is ignored during a pan.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace hb::platform {

// Sizes below 1 become 1, since windowToEngine divides by the window size and a minimized window
// may report zero.
void SdlInputTranslator::setSizes(int windowW, int windowH, int canvasW, int canvasH) {
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  canvasW_ = std::max(1, canvasW);
  canvasH_ = std::max(1, canvasH);
}

// With an 800x600 window on a 1600x1200 canvas both scales are 2, so window point (100, 50)
// becomes (200, 1200 - 100) = (200, 1100).
Vec2 SdlInputTranslator::windowToEngine(float x, float y) const {
  const float sx = static_cast<float>(canvasW_) / static_cast<float>(windowW_);
  const float sy = static_cast<float>(canvasH_) / static_cast<float>(windowH_);
  return {x * sx, static_cast<float>(canvasH_) - y * sy};
}

Vec2 SdlInputTranslator::normalizedToEngine(float x, float y) const {
  return {x * static_cast<float>(canvasW_), static_cast<float>(canvasH_) * (1.0f - y)};
}

// Returns -1 for an unknown finger unless create is set. Ids are reused: with 0 and 1 down,
// lifting 0 gives the next finger 0 again, while 1 keeps its id.
int SdlInputTranslator::fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  auto key = std::pair{touch, finger};
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id not in use, as phones number fingers.
  auto inUse = [&](int candidate) {
    for (auto& [k, v] : fingers_)
      if (v == candidate) return true;
    return false;
  };
  int id = 0;
  while (inUse(id)) ++id;
  fingers_[key] = id;
  return id;
}

void SdlInputTranslator::releaseFinger(SDL_TouchID touch, SDL_FingerID finger) {
  if (auto it = fingers_.find({touch, finger}); it != fingers_.end()) {
    // The position goes first, because its key is read through the iterator that the next line
    // invalidates.
    fingerPos_.erase(it->second);
    fingers_.erase(it);
  }
}

// Half the distance between the pan's two fingers: on a 1000x600 canvas each sits 30 pixels from
// the cursor. It stays constant during a drag, so the gesture moves without zooming.
float SdlInputTranslator::panHalfSpread() const { return 0.05f * static_cast<float>(std::min(canvasW_, canvasH_)); }

void SdlInputTranslator::pinchFingers(Vec2& a, Vec2& b) const {
  a = pinch_.centre - Vec2{pinch_.spread * 0.5f, 0};
  b = pinch_.centre + Vec2{pinch_.spread * 0.5f, 0};
}

void SdlInputTranslator::wheel(float notches, Vec2 cursor) {
  if (notches == 0 || pan_.active) return;
  // The notches themselves scroll views under the cursor; the pinch below zooms the picture.
  input_.mouseWheel(notches, cursor);
  // The fingers of a pinch stay where they landed; a notch with the cursor elsewhere starts a
  // new pinch there, so the zoom stays about the cursor.
  if (pinch_.active && std::hypot(cursor.x - pinch_.centre.x, cursor.y - pinch_.centre.y) > 4.0f) endPinch();
  if (!pinch_.active) {
    pinch_ = {};
    pinch_.active = true;
    pinch_.justStarted = true;
    pinch_.centre = cursor;
    // Spread and target start equal, so the fingers land at rest; on a 1000x600 canvas they are
    // 120 pixels apart.
    pinch_.spread = pinch_.target = 0.2f * static_cast<float>(std::min(canvasW_, canvasH_));
    Vec2 a, b;
    pinchFingers(a, b);
    input_.touchDown(kPinchFingerA, a);
    input_.touchDown(kPinchFingerB, b);
  }
  // Further notches while the fingers are down keep the same gesture going.
  const float minSpread = 8.0f, maxSpread = 4.0f * static_cast<float>(std::max(canvasW_, canvasH_));
  // Notches multiply the target, not the current spread, so quick ones add up even before the
  // fingers have moved: from 120, two single notches give 138, then 158.7. A negative notch
  // divides by the same factor. The clamp keeps the fingers from meeting or spreading without
  // bound.
  pinch_.target = std::clamp(pinch_.target * std::pow(kWheelZoomStep, notches), minSpread, maxSpread);
  pinch_.framesToTarget = kPinchMoveFrames;
  pinch_.idleFrames = 0;
}

// The fingers lift where they last were, so the state is reset only after pinchFingers has read
// it.
void SdlInputTranslator::endPinch() {
  if (!pinch_.active) return;
  Vec2 a, b;
  pinchFingers(a, b);
  input_.touchUp(kPinchFingerA, a);
  input_.touchUp(kPinchFingerB, b);
  pinch_ = {};
}

void SdlInputTranslator::endPan(Vec2 cursor) {
  if (!pan_.active) return;
  const float h = panHalfSpread();
  pan_.active = false;
  input_.touchUp(kPanFingerA, cursor - Vec2{h, 0});
  input_.touchUp(kPanFingerB, cursor + Vec2{h, 0});
}

// Positions are cleared only after the cancels have used them. Forgetting the finger ids as well
// means a later motion or release of such a finger finds no id and is ignored until it lands
// again.
void SdlInputTranslator::releaseAll() {
  endPinch();
  endPan(pan_.cursor);
  for (int b = 0; b < 3; ++b)
    if (buttonHeld_[b]) {
      buttonHeld_[b] = false;
      input_.mouseCancel(b, cursor_);
    }
  for (auto& [id, pos] : fingerPos_) input_.touchCancel(id, pos);
  fingerPos_.clear();
  fingers_.clear();
}

void SdlInputTranslator::tick() {
  if (!pinch_.active) return;
  if (pinch_.justStarted) {  // the fingers' first frame shows them landing, not moving
    pinch_.justStarted = false;
    return;
  }
  if (pinch_.framesToTarget > 0) {
    // Dividing what is left by the frames left gives equal steps: 120 to 138 in 4 frames moves 4.5
    // each time, and the last division is by 1, so it lands on the target. A notch arriving midway
    // restarts the count from the current spread.
    pinch_.spread += (pinch_.target - pinch_.spread) / static_cast<float>(pinch_.framesToTarget);
    --pinch_.framesToTarget;
    Vec2 a, b;
    pinchFingers(a, b);
    input_.touchMove(kPinchFingerA, a);
    input_.touchMove(kPinchFingerB, b);
    return;
  }
  if (++pinch_.idleFrames >= kPinchHoldFrames) endPinch();
}

bool SdlInputTranslator::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // fingers arrive as touches
      Vec2 p = windowToEngine(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      cursor_ = p;
      input_.mouseMove(p);
      // A right button that is no longer held lost its release (it went up outside the window
      // with nothing capturing the mouse): the pan ends instead of following a free cursor.
      if (pan_.active && !(e.motion.state & SDL_BUTTON_RMASK)) endPan(pan_.cursor);
      if (pan_.active) {
        pan_.cursor = p;
        const float h = panHalfSpread();
        input_.touchMove(kPanFingerA, p - Vec2{h, 0});
        input_.touchMove(kPanFingerB, p + Vec2{h, 0});
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = windowToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) return false;
      cursor_ = p;
      // Remembered so that releaseAll knows which buttons to cancel.
      buttonHeld_[button] = down;
      if (down) input_.mouseDown(button, p);
      else input_.mouseUp(button, p);
      // The right button acts twice: the engine gets it as mouse button 1 above, and it also
      // drives the pan here.
      if (button == 1) {
        if (down && !pan_.active) {
          const float h = panHalfSpread();
          endPinch();
          pan_.active = true;
          pan_.cursor = p;
          input_.touchDown(kPanFingerA, p - Vec2{h, 0});
          input_.touchDown(kPanFingerB, p + Vec2{h, 0});
        } else if (!down) {
          endPan(p);
        }
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float notches = e.wheel.preciseY;
      // A flipped direction means SDL reports the values with opposite sign; negating them makes a
      // notch mean the same on either setting.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      wheel(notches, windowToEngine(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse is already the mouse
      Vec2 p = normalizedToEngine(e.tfinger.x, e.tfinger.y);
      // Only a landing finger may get a new id; motion and release must find an existing one.
      int id = fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return false;  // a finger that went down before we looked
      if (e.type != SDL_FINGERUP) fingerPos_[id] = p;
      if (e.type == SDL_FINGERDOWN) {
        input_.touchDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input_.touchMove(id, p);
      } else {
        input_.touchUp(id, p);
        // The id is freed after the engine has seen the release, so it cannot pass to another
        // finger while still down.
        releaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      Key k;
      if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
        k = Key::Back;
      } else if (sc == SDL_SCANCODE_Z && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 &&
                 (e.key.keysym.mod & KMOD_SHIFT) == 0) {
        k = Key::Undo;  // Ctrl+Shift+Z is redo elsewhere, which the game does not have
      } else if (sc == SDL_SCANCODE_Z && e.type == SDL_KEYUP) {
        k = Key::Undo;  // the release may come after the modifier's
      } else {
        return false;
      }
      if (e.type == SDL_KEYDOWN) {
        // Auto-repeats are dropped but still count as handled, so a held key gives one keyDown.
        if (!e.key.repeat) input_.keyDown(k);
      } else {
        input_.keyUp(k);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      releaseAll();
      return true;
    default:
      return false;
  }
}

}  // namespace hb::platform
