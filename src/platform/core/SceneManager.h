// Scenes registered by name and build index, each a function that builds its objects. Loading
// is asynchronous: progress climbs to 0.9 over a few frames, then the old scene's objects
// (except kept ones) are destroyed and the new scene is built at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb::platform {

class Engine;

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int id = 0;  // distinct for every load, so objects know which load they belong to
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  // Starts what a scene needs before it can be built (assets fetched on demand) and answers
  // whether that is done; a load waits for it before its progress climbs.
  using Prepare = std::function<std::function<bool()>(Engine&)>;
  static constexpr int kKeptSceneId = -1;  // objects kept across scene changes
  static constexpr int kLoadFrames = 3;    // frames an async load takes to reach 0.9

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // Scenes get build indices in the order they are registered.
  void registerScene(std::string name, Builder build, Prepare prepare = {});
  bool hasScene(const std::string& name) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
  const std::string& sceneNameAt(int buildIndex) const;

  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  // Loads at the end of this frame, without the progress frames.
  void loadScene(const std::string& name);
  const SceneInfo& activeScene() const { return active_; }
  bool isLoading() const { return pending_ != nullptr; }

  // Engine hooks.
  void tick();             // frame start: advance the pending load's progress
  void switchIfReady();    // frame end: swap scenes when the load is ready

 private:
  struct Entry {
    std::string name;
    Builder build;
    Prepare prepare;
  };
  struct Pending {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;
    int frames = 0;
    bool immediate = false;
    std::function<bool()> prepared;  // null once ready (or when there is nothing to prepare)
  };
  std::unique_ptr<Pending> startLoad(int buildIndex, bool immediate);
  // Whether the pending load's preparation is done (asked until it is, then no more).
  bool preparedNow();
  int indexOf(const std::string& name) const;

  Engine& engine_;
  std::vector<Entry> scenes_;
  SceneInfo active_;
  std::unique_ptr<Pending> pending_;
  int nextId_ = 1;
};

}  // namespace hb::platform
