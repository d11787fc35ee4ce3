// The game's music and sound effects. One instance lives on the persistent "GameSounds" object
// for the whole process, so the music runs on across scene changes; everyone else reaches it
// through `instance` and asks for effects by number:
//   0 click (every button, tile and result star), 1 spare effect, 2 success jingle,
//   3 failure jingle.
// The player's switches are the preferences "music" and "sound" (1 = off), read on every call.
// Clicks follow the sound switch; the jingles count as music and follow the music switch.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace hb {

class SoundManager : public platform::Component {
 public:
  // The effects by number (set by the GameSounds template).
  std::vector<std::shared_ptr<platform::AudioClip>> allClips;

  // The live sound manager; null until its object has awoken and again after it is destroyed.
  static inline SoundManager* instance = nullptr;

  // Plays one effect on source 0 when its switch allows it, cutting any effect still playing.
  // Numbers outside 0..3 play nothing.
  void playSound(int soundIndex);
  // Starts the music on source 1 unless the music switch is off.
  void playBgSound();
  // Pauses the music if it is playing.
  void stopBgSound();

  // `instance` is set in awake, so the manager answers as soon as the template that builds it
  // returns; the sources are taken at start (or at the first call before it).
  void awake() override;
  void start() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "SoundManager"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  void collectSources();
  platform::AudioSource* source(std::size_t index);

  // The audio sources on this object in component order: 0 effects, 1 music.
  std::vector<platform::AudioSource*> allAudios;
};

}  // namespace hb
