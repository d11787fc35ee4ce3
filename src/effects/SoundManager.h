// The game's music and sound effects. One instance lives on the persistent "GameSounds" object
// for the whole process, so the music runs on across scene changes; everyone else reaches it
// through `instance` and asks for effects by number:
//   0 click (every button and tile), 1 spare effect, 2 success jingle, 3 failure jingle, and the
//   answers to a child's touch: 4 a colour chosen, 5 a drop into the bowl, 6 the bowl cleared,
//   7 a step undone, 8 a hint given, 9 a result star.
// The player's switches are the preferences "music" and "sound" (1 = off), read on every call.
// Clicks and the answers follow the sound switch; the jingles count as music and follow the
// music switch.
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

  // The effect numbers beyond the first four.
  static constexpr int kColorChosen = 4;
  static constexpr int kDrop = 5;
  static constexpr int kBowlCleared = 6;
  static constexpr int kUndo = 7;
  static constexpr int kHint = 8;
  static constexpr int kStar = 9;

  // The live sound manager; null until its object has awoken and again after it is destroyed.
  static inline SoundManager* instance = nullptr;

  // Plays one effect on source 0 when its switch allows it, cutting any effect still playing.
  // Numbers outside 0..9 play nothing.
  void playSound(int soundIndex);
  // Starts the music on source 1 unless the music switch is off.
  void playBgSound();
  // Pauses the music if it is playing.
  void stopBgSound();

  // `instance` is set in awake, so the manager answers as soon as the template that builds it
  // returns; the sources are taken at start (or at the first call before it).
  void awake() override;
  void start() override;
  // The music waits under a rewarded video and comes back when it goes.
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "SoundManager"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  void collectSources();
  platform::AudioSource* source(std::size_t index);

  // The audio sources on this object in component order: 0 effects, 1 music.
  std::vector<platform::AudioSource*> allAudios;
  // The music was playing when a video covered the screen, and is to come back after it.
  bool pausedForVideo_ = false;
};

}  // namespace hb
