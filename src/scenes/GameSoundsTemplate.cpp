/*
 * Returns a recipe for the sound object: nothing is created or loaded until the template is called
 * with an engine, and each call builds a new object with its own sources.
 */
#include "scenes/GameSoundsTemplate.h"

#include "effects/SoundManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Resources.h"

namespace hb {

using namespace platform;

platform::Template makeGameSoundsTemplate(GameSoundsDesc desc) {
  return [desc = std::move(desc)](Engine& engine, Transform* parent) -> GameObject& {
    auto* resources = engine.services().get<Resources>();
    auto* audio = engine.services().get<AudioService>();
    auto load = [&](const std::string& path) -> std::shared_ptr<AudioClip> {
      if (!resources || !audio) return nullptr;
      std::filesystem::path file = resources->resolvePath(path);
      return file.empty() ? nullptr : audio->loadClip(file);
    };

    GameObject& go = engine.createObject(desc.name, parent);
    auto& sounds = go.addComponent<SoundManager>();
    // A clip that failed to load is still pushed, as null, so the others keep their effect
    // numbers: without entry 1, the success jingle is still entry 2.
    for (const std::string& path : desc.effects) sounds.allClips.push_back(load(path));
    // Component order is the manager's source numbering: the effects first, the music second.
    go.addComponent<AudioSource>();
    auto& music = go.addComponent<AudioSource>();
    music.clip = load(desc.music);
    music.loop = true;
    return go;
  };
}

}  // namespace hb
