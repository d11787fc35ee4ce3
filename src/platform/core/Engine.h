// The engine: owns every object, the frame loop and the engine services (time, input, log,
// random, scenes, routines, calls by name, tweens). One frame, in order:
//   input -> start/update -> routines -> tweens -> calls by name -> render -> end-of-frame
//   routines -> deferred destruction -> scene switch.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"

namespace hb::platform {

// Draws a finished frame; the SDL backend implements it, tests may leave it out. Returns
// whether it drew: a frame that would look exactly like the one on screen is not drawn.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual bool renderFrame(Engine& engine) = 0;
};

struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
};

// A template builds an object tree and returns its root.
using Template = std::function<GameObject&(Engine&, Transform* parent)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  Tweens& tweens() { return tweens_; }
  // Decoration's own pace and rest (see DecorationClock).
  DecorationClock& decoration() { return decoration_; }
  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }
  Services& services() { return services_; }
  const Services& services() const { return services_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Objects. A new object joins the active scene; its components awake when the call that
  // built it (scene build, instantiate) returns, or at once when added outside of a build.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  GameObject& instantiate(const Template& tpl, Transform* parent = nullptr);
  void destroy(GameObject& object);
  // Keeps a root object alive across scene changes.
  void dontDestroyOnLoad(GameObject& object);

  GameObject* find(std::string_view name) const;  // an active object by name
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> rootObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (GameObject* o : objectsWith<T>())
      if (!o->isDestroying() && (includeInactive || o->activeInHierarchy())) return o->getComponent<T>();
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* o : objectsWith<T>())
      if (!o->isDestroying() && (includeInactive || o->activeInHierarchy()))
        o->template forEachComponent<T>([&](T& t) { out.push_back(&t); });
    return out;
  }

  // The frame loop.
  void step(float dt);
  void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  // Frames the renderer actually drew, and whether the last step drew one.
  long framesDrawn() const { return framesDrawn_; }
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  // Game seconds from now during which no frame can differ unless input arrives: 0 when the
  // next frame has work already (a tween runs, a routine waits for a frame or a condition, a
  // scene loads, a finger or button is held, an object has yet to start), else the time to the
  // earliest timed routine or call by name; infinity when nothing is scheduled. A program with
  // a window may wait that long when its last frame drew nothing.
  double secondsUntilDue() const;
  // Called at the start of every frame, before input (file-request completions, audio).
  void addFrameStartHook(std::function<void()> hook) { frameStartHooks_.push_back(std::move(hook)); }
  // Runs once the frame's input is in and before any component reads it (an overlay that owns
  // the screen answers its keys here). The id removes it again.
  int addInputHook(std::function<void()> hook) {
    inputHooks_.push_back({++lastHookId_, std::move(hook)});
    return lastHookId_;
  }
  void removeInputHook(int id) {
    std::erase_if(inputHooks_, [id](const auto& h) { return h.first == id; });
  }
  // Asks the program to end after this frame, or, where a quit handler is set, calls it instead
  // (in the browser quitting leaves the page; the program goes on in case the page stays).
  void quit() {
    if (quitHandler_) quitHandler_();
    else quitRequested_ = true;
  }
  bool quitRequested() const { return quitRequested_; }
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

  // Counts changes of the object tree's shape, order or activation (re-parenting, sibling
  // order, setActive), for what objects and canvases remember about the tree.
  std::uint64_t treeVersion() const { return treeVersion_; }
  void noteTreeChanged() { ++treeVersion_; }
  // A component was added or removed somewhere (or an object freed): the lists of objects by
  // component type are made again when next asked.
  void noteComponentsChanged() { ++componentsVersion_; }
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // Used by GameObject, Component and SceneManager.
  void onComponentAdded(Component& c);
  // Before a component is freed (GameObject::removeComponent).
  void onComponentRemoved(Component& c);
  void onActivated(GameObject& g);
  void onDeactivated(GameObject& g);
  void unloadScene(int sceneId);
  void buildScene(int sceneId, const std::function<void(Engine&)>& build);

 private:
  // The objects that have a component of type T, in creation order (destroyed ones until they
  // are freed): the frame's searches (canvases, colliders, cameras) visit these instead of
  // every object.
  struct ObjectsByType {
    const void* type;
    std::uint64_t version;
    std::vector<GameObject*> objects;
  };
  template <class T>
  const std::vector<GameObject*>& objectsWith() const {
    const void* key = &typeid(T);
    auto it = std::find_if(objectsByType_.begin(), objectsByType_.end(),
                           [key](const ObjectsByType& e) { return e.type == key; });
    if (it == objectsByType_.end()) it = objectsByType_.insert(objectsByType_.end(), {key, 0, {}});
    if (it->version != componentsVersion_) {
      it->objects.clear();
      for (auto& o : objects_)
        if (o->getComponent<T>()) it->objects.push_back(o.get());
      it->version = componentsVersion_;
    }
    return it->objects;
  }

  void awakePending();
  void awakeTree(GameObject& g);
  void runStartsAndUpdates();
  void destroyNow(GameObject& g);
  void flushDestroyed();

  Time time_;
  Input input_;
  Log log_;
  Random random_;
  SceneManager scenes_;
  Tweens tweens_;
  DecorationClock decoration_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  Services services_;
  Screen screen_;
  FrameRenderer* renderer_ = nullptr;
  std::vector<std::function<void()>> frameStartHooks_;
  std::function<void()> quitHandler_;
  std::vector<std::pair<int, std::function<void()>>> inputHooks_;
  int lastHookId_ = 0;
  std::uint64_t treeVersion_ = 1;  // before objects_: they ask it until they are gone
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t componentsVersion_ = 1;
  mutable std::vector<ObjectsByType> objectsByType_;
  std::vector<Ref<Component>> awakeQueue_;
  std::vector<Component*> updateSnapshot_;  // this frame's start/update phase; kept for its memory
  bool updating_ = false;
  int building_ = 0;
  bool anyDestroyed_ = false;
  bool quitRequested_ = false;
  bool firstFrame_ = true;
  long framesDrawn_ = 0;
  bool lastFrameDrawn_ = false;
};

}  // namespace hb::platform
