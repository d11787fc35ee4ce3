/*
 * Plays parsed commands by queuing input in the engine and stepping the host's frames so that the
 * game sees it. ScriptRunner::run handles the commands in order: gestures and waits are built on
 * frames and stepFrame, while tap and hold first look up a single visible object by name. Script
 * positions count down from the top and pass through toEngine before they reach the input. A false
 * from stepFrame travels back up through the helpers to run, which then stops with `quit` set,
 * whereas a failed command stops it with a message.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ui/Canvas.h"
#include "platform/core/Quote.h"
#include "platform/ui/RectTransform.h"

namespace hb::app {

using platform::GameObject;
using platform::Vec2;

namespace {
constexpr float kFrameStep = 1.0f / 60.0f;

// Rounds to the nearest frame at 60 a second, so 0.25 s gives 15. The minimum of 1 makes a gesture
// of 0 seconds still move once, and keeps its division by the frame count valid.
int framesFor(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / kFrameStep))); }

std::string rectText(const platform::Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return s.str();
}
}  // namespace

std::string objectPath(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Flips y, as the engine counts it up from the bottom: with a height of 960, y 100 becomes 860.
// The height is read at each call, so a resized screen is followed.
Vec2 ScriptRunner::toEngine(Vec2 topLeft) {
  return {topLeft.x, static_cast<float>(host_.engine().screen().height) - topLeft.y};
}

// Picks the lowest ids not in use. While a script holds finger 0 down, a pinch gets 1 and 2. A
// touch that has ended or been canceled may still be listed, but its id counts as free.
std::vector<int> ScriptRunner::freeFingers(std::size_t count) {
  const auto& touches = host_.engine().input().touches();
  auto held = [&](int id) {
    return std::any_of(touches.begin(), touches.end(), [&](const platform::Touch& t) {
      return t.fingerId == id && t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled;
    });
  };
  std::vector<int> out;
  for (int id = kGestureFingerA; out.size() < count; ++id)
    if (!held(id)) out.push_back(id);
  return out;
}

// Stops at the first frame that reports closing. With n = 0 it runs nothing and returns true.
bool ScriptRunner::frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!host_.stepFrame()) return false;
  return true;
}

bool ScriptRunner::waitSeconds(float s) {
  // Counted in engine time, so a window's real frames and headless fixed steps agree.
  auto& time = host_.engine().time();
  const double end = time.time + static_cast<double>(s);
  const long startFrame = time.frameCount;
  // The 1e-4 slack keeps rounding in the summed steps from costing an extra frame: 0.5 s in steps
  // of 1/60 takes 30. The second test makes a positive wait run at least one frame, however short
  // it is, while a wait of 0 runs none.
  while (time.time < end - 1e-4 || (s > 0 && time.frameCount == startFrame))
    if (!host_.stepFrame()) return false;
  return true;
}

// The three lists must have the same length, one entry a finger. Press and release get a frame of
// their own around the moves, so 0.5 s takes 1 + 30 + 1 frames.
bool ScriptRunner::gesture(std::vector<int> fingers, std::vector<Vec2> from, std::vector<Vec2> to, float seconds) {
  auto& input = host_.engine().input();
  for (std::size_t f = 0; f < fingers.size(); ++f) input.touchDown(fingers[f], toEngine(from[f]));
  if (!frames(1)) return false;
  const int n = framesFor(seconds);
  for (int i = 1; i <= n; ++i) {
    // `i` starts at 1 because the press already showed the start point. It ends at n, where t is
    // exactly 1, so the fingers reach `to` before they lift.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    for (std::size_t f = 0; f < fingers.size(); ++f) input.touchMove(fingers[f], toEngine(from[f] + (to[f] - from[f]) * t));
    if (!frames(1)) return false;
  }
  for (std::size_t f = 0; f < fingers.size(); ++f) input.touchUp(fingers[f], toEngine(to[f]));
  return frames(1);
}

namespace {

// The part of `r` (top-left screen pixels) left visible by the clipping masks above `o`, as a
// scroll view shows it; an empty rectangle when it is scrolled wholly out of view.
platform::Rect clippedByMasks(const GameObject& o, platform::Rect r) {
  // The walk starts at the parent, so a mask on the object itself does not clip it. Nested masks
  // each cut the rectangle further.
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (!p->getComponent<platform::RectMask2D>()) continue;
    const auto* mask = p->getComponent<platform::RectTransform>();
    if (!mask) continue;
    const platform::Rect m = mask->screenRectTopLeft();
    const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
    const float x1 = std::min(r.xMax(), m.xMax()), y1 = std::min(r.yMax(), m.yMax());
    // The clamp to 0 covers rectangles that do not meet. For a button from y 80 to 180 in a mask
    // from 0 to 100, the height left is 20.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return r;
}

}  // namespace

// Names must match exactly, and an empty tag matches every tag. Each candidate that passes this
// first test leaves a note, also when it is a hit, so that a failed tap can list what it found and
// why it was ruled out.
ScriptRunner::TapMatch ScriptRunner::findTapTarget(const std::string& name, const std::string& tag) {
  TapMatch m;
  auto& engine = host_.engine();
  const auto& screen = engine.screen();
  for (const auto& owned : engine.allObjects()) {
    GameObject& o = *owned;
    if (o.isDestroying() || o.name != name || (!tag.empty() && o.tag != tag)) continue;
    const std::string path = objectPath(o);
    auto* rt = o.getComponent<platform::RectTransform>();
    if (!rt) {
      m.notes.push_back(path + ": not a UI object");
      continue;
    }
    if (!o.activeInHierarchy()) {
      m.notes.push_back(path + ": inactive");
      continue;
    }
    if (!rt->canvas()) {
      m.notes.push_back(path + ": not under a canvas");
      continue;
    }
    bool faded = false;
    // The object's own group counts as well as those above it, but a disabled group hides nothing.
    for (const GameObject* p = &o; p; p = p->parent())
      if (auto* g = p->getComponent<platform::CanvasGroup>(); g && g->enabled && g->alpha <= 0) faded = true;
    if (faded) {
      m.notes.push_back(path + ": hidden by a canvas group with alpha 0");
      continue;
    }
    const platform::Rect r = clippedByMasks(o, rt->screenRectTopLeft());
    // Partly on screen is enough. A rectangle that only touches an edge, or that the masks cut to
    // zero size, does not count.
    const bool onScreen = r.w > 0 && r.h > 0 && r.xMax() > 0 && r.yMax() > 0 && r.x < static_cast<float>(screen.width) &&
                          r.y < static_cast<float>(screen.height);
    if (!onScreen) {
      m.notes.push_back(path + ": off screen or scrolled out of view at " + rectText(r));
      continue;
    }
    // `hits` and `visible` grow together, so the same index means the same object in both.
    m.hits.push_back(&o);
    m.visible.push_back(r);
    m.notes.push_back(path + ": at " + rectText(r));
  }
  return m;
}

ScriptResult ScriptRunner::fail(const ScriptCommand& c, std::string message) {
  ScriptResult r;
  r.ok = false;
  r.line = c.line;
  r.message = std::move(message);
  return r;
}

ScriptResult ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  using K = ScriptCommand::Kind;
  using P = ScriptCommand::Phase;
  auto& input = host_.engine().input();
  for (const ScriptCommand& c : commands) {
    bool alive = true;
    switch (c.kind) {
      case K::Wait: alive = waitSeconds(c.seconds); break;
      case K::Frames: alive = frames(c.id); break;
      case K::Touch: {
        // Each single input command takes one frame, so a script reads like the frames it makes.
        const Vec2 p = toEngine(c.a);
        if (c.phase == P::Down) input.touchDown(c.id, p);
        else if (c.phase == P::Move) input.touchMove(c.id, p);
        else input.touchUp(c.id, p);
        alive = frames(1);
        break;
      }
      case K::Mouse: {
        const Vec2 p = toEngine(c.a);
        // Script clicks use button 0.
        if (c.phase == P::Down) input.mouseDown(0, p);
        else if (c.phase == P::Move) input.mouseMove(p);
        else input.mouseUp(0, p);
        alive = frames(1);
        break;
      }
      case K::Wheel:
        input.mouseWheel(c.b.x, toEngine(c.a));
        alive = frames(1);
        break;
      case K::Stroke: alive = gesture(freeFingers(1), {c.a}, {c.b}, c.seconds); break;
      case K::Pinch: {
        // The fingers lie on a horizontal line through the centre. With CX 270, D0 100 and D1 300
        // they go from x 220 and 320 to x 120 and 420.
        const Vec2 half0{c.b.x * 0.5f, 0}, half1{c.b.y * 0.5f, 0};
        alive = gesture(freeFingers(2), {c.a - half0, c.a + half0}, {c.a - half1, c.a + half1}, c.seconds);
        break;
      }
      case K::Pan: {
        // Both fingers move by the same delta, so their distance stays at kPanSpread: around x 270
        // they start at 210 and 330.
        const Vec2 half{kPanSpread * 0.5f, 0};
        alive = gesture(freeFingers(2), {c.a - half, c.a + half}, {c.a - half + c.b, c.a + half + c.b}, c.seconds);
        break;
      }
      case K::Tap:
      case K::Hold: {
        TapMatch m = findTapTarget(c.text, c.tag);
        const std::string what = platform::quoteWord(c.tag.empty() ? c.text : c.tag + ":" + c.text);
        const std::string verb = c.kind == K::Hold ? "hold " : "tap ";
        // Several matches fail just like none, since picking one would make the script depend on
        // the order of the objects.
        if (m.hits.size() != 1) {
          std::string msg = m.hits.empty() ? verb + what + ": no active, visible UI object matches"
                                           : verb + what + ": " + std::to_string(m.hits.size()) + " objects match";
          if (m.notes.empty()) msg += " (no object has that name)";
          for (const auto& n : m.notes) msg += "\n  " + n;
          return fail(c, msg);
        }
        // This is the centre of the part the masks leave visible, not of the whole object: a
        // button showing only y 80 to 100 is pressed at y 90. The finger lifts at the same point,
        // even if the object has moved by then.
        const Vec2 centre = m.visible.front().center();
        const int finger = freeFingers(1).front();
        input.touchDown(finger, toEngine(centre));
        alive = c.kind == K::Hold ? waitSeconds(c.seconds) : frames(1);
        if (!alive) break;
        input.touchUp(finger, toEngine(centre));
        alive = frames(1);
        break;
      }
      case K::Key:
        input.keyDown(static_cast<platform::Key>(c.id));
        input.keyUp(static_cast<platform::Key>(c.id));
        alive = frames(2);  // the press shows in one frame, the release in the next
        break;
      case K::Screenshot:
      // Writing a file steps no frame, so it records the state left by the command before it.
      case K::Dump: {
        std::string error;
        bool ok = c.kind == K::Dump ? host_.writeDump(c.text, error) : host_.writeScreenshot(c.text, error);
        if (!ok) return fail(c, (c.kind == K::Dump ? "dump: " : "screenshot: ") + error);
        break;
      }
    }
    if (!alive) {
      // Closing is not a failure: `ok` stays true, and `line` tells which command was running at
      // the time.
      ScriptResult r;
      r.quit = true;
      r.line = c.line;
      return r;
    }
  }
  return {};
}

}  // namespace hb::app
