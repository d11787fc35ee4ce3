/*
 * Keeps at most one pending load and turns it into a scene switch. A valid request stores a
 * Pending in place of the one before; tick counts its frames once preparation is done, and
 * switchIfReady unloads the old scene and builds the new one. Callers of the async form follow the
 * load through the shared AsyncOperation, which outlives the Pending as long as they hold it.
 */
#include "platform/core/SceneManager.h"

#include <cassert>

#include "platform/core/Engine.h"

namespace hb::platform {

void SceneManager::registerScene(std::string name, Builder build, Prepare prepare) {
  assert(indexOf(name) < 0 && "SceneManager: scene registered twice");
  scenes_.push_back({std::move(name), std::move(build), std::move(prepare)});
}

// The index must already be in range, which the callers check. Preparation starts here, with the
// request, and not at the next tick.
std::unique_ptr<SceneManager::Pending> SceneManager::startLoad(int buildIndex, bool immediate) {
  auto pending = std::make_unique<Pending>(Pending{buildIndex, std::make_shared<AsyncOperation>(), 0, immediate});
  const Entry& entry = scenes_[static_cast<std::size_t>(buildIndex)];
  if (entry.prepare) pending->prepared = entry.prepare(engine_);
  return pending;
}

// Needs a pending load. switchIfReady asks as well as tick, so an immediate load, which tick
// skips, still waits for its preparation.
bool SceneManager::preparedNow() {
  if (pending_->prepared && !pending_->prepared()) return false;
  pending_->prepared = nullptr;
  return true;
}

int SceneManager::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::hasScene(const std::string& name) const { return indexOf(name) >= 0; }

const std::string& SceneManager::sceneNameAt(int buildIndex) const {
  static const std::string kNone;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return kNone;
  return scenes_[static_cast<std::size_t>(buildIndex)].name;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
  int index = indexOf(name);
  if (index < 0) {
    engine_.log().error("loadSceneAsync: no scene named " + name);
    auto op = std::make_shared<AsyncOperation>();
    return op;  // never completes, like a load that cannot start
  }
  return loadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  // A bad index returns before pending_ is touched, so a load already under way carries on.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    engine_.log().error("loadSceneAsync: no scene at build index " + std::to_string(buildIndex));
    return std::make_shared<AsyncOperation>();
  }
  // A newer request replaces an unfinished one; its operation simply never completes.
  pending_ = startLoad(buildIndex, false);
  return pending_->op;
}

void SceneManager::loadScene(const std::string& name) {
  int index = indexOf(name);
  if (index < 0) {
    engine_.log().error("loadScene: no scene named " + name);
    return;
  }
  pending_ = startLoad(index, true);
}

void SceneManager::tick() {
  if (!pending_ || pending_->immediate || !preparedNow()) return;
  // Progress rests at 0.9 for one whole frame before the switch, so a bar can show it.
  pending_->frames = std::min(pending_->frames + 1, kLoadFrames + 1);
  // With kLoadFrames at 3, frames 1, 2, 3 and 4 give 0.3, 0.6, 0.9 and 0.9. The count then stays
  // at 4 for as long as allowSceneActivation holds the switch back.
  pending_->op->progress = 0.9f * static_cast<float>(std::min(pending_->frames, kLoadFrames)) / kLoadFrames;
}

void SceneManager::switchIfReady() {
  if (!pending_ || !preparedNow()) return;
  bool ready = pending_->immediate || (pending_->frames > kLoadFrames && pending_->op->allowSceneActivation);
  if (!ready) return;
  // Taken out before the build, so a load requested by the builder lands in an empty pending_ and
  // is not lost when this switch ends.
  auto pending = std::move(pending_);
  const Entry& entry = scenes_[static_cast<std::size_t>(pending->buildIndex)];
  engine_.unloadScene(active_.id);
  // Set before the build, so activeScene() already describes the new scene while its objects are
  // made. Ids count up from 1, apart from the initial 0 and from kKeptSceneId.
  active_ = SceneInfo{entry.name, pending->buildIndex, nextId_++};
  engine_.buildScene(active_.id, entry.build);
  pending->op->progress = 1.0f;
  pending->op->isDone = true;
}

}  // namespace hb::platform
