// The tween library: moves and scales objects over time along named curves, with a delay,
// endless ping-pong loops and a call by name on a given object when a tween completes.
#pragma once
#include <string>
#include <vector>

#include "platform/core/DecorationClock.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hb::platform {

class GameObject;
class Log;

enum class Ease { linear, easeOutExpo, easeOutBounce, easeOutBack, spring };
enum class Loop { none, pingPong };

// Value of a curve at t in 0..1; every curve gives exactly 0 at 0 and 1 at 1.
float evaluateEase(Ease ease, float t);

struct TweenDesc {
  float time = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::easeOutExpo;  // the library's default curve
  Loop loop = Loop::none;
  std::string onComplete;          // method called by name when the tween ends
  ObjectRef onCompleteTarget;      // the object that receives it (the tweened object if empty)
  // Only decorates (an endless pulse): moves on the decoration clock's frames and rests with it.
  bool decoration = false;
};

class Tweens {
 public:
  using Id = long;
  Id moveTo(GameObject& target, Vec3 worldPosition, TweenDesc desc = {});
  Id moveLocalTo(GameObject& target, Vec3 localPosition, TweenDesc desc = {});
  Id scaleTo(GameObject& target, Vec3 scale, TweenDesc desc = {});
  void stop(Id id);
  void stopAll(const GameObject& target);
  bool isTweening(const GameObject& target) const;
  // Moves every tween by `dt`, and the decorating ones on the decoration clock's frames only.
  void advance(float dt, DecorationClock& decoration, Log& log);
  std::size_t count() const { return tweens_.size(); }
  // Tweens that are not decoration: while one runs, every frame moves something.
  bool anyPlain() const;

 private:
  enum class Property { worldPosition, localPosition, scale };
  struct Entry {
    Id id;
    ObjectRef target;
    const GameObject* key;
    Property property;
    Vec3 from, to;
    TweenDesc desc;
    float waited = 0, elapsed = 0;
    bool begun = false, forward = true, finished = false;
  };
  Id add(GameObject& target, Property p, Vec3 to, TweenDesc desc);
  static Vec3 read(GameObject& g, Property p);
  static void write(GameObject& g, Property p, Vec3 v);
  std::vector<Entry> tweens_;
  Id nextId_ = 1;
};

}  // namespace hb::platform
