/*
 * Plays effect clips and background music through the AudioSources on its own object, taken in
 * component order: index 0 for effects, 1 for music. start() collects them and begins the music,
 * playSound() and playBgSound() first ask the GameConfig switches, and update() holds the music
 * while an ad video is on screen.
 */
#include "effects/SoundManager.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "ads/AdsMediation.h"
#include "platform/core/GameObject.h"
#include "state/GameConfig.h"

namespace hb {

using platform::AudioSource;

namespace {
bool switchedOff(std::string_view key) { return GameConfig::getRegionProgress(key) == 1; }
}  // namespace

void SoundManager::awake() { instance = this; }

void SoundManager::start() {
  collectSources();
  playBgSound();
}

void SoundManager::update() {
  const bool video = AdsMediation::instance && AdsMediation::instance->isVideoOnScreen();
  AudioSource* music = allAudios.size() > 1 ? allAudios[1] : nullptr;
  if (video && music && music->isPlaying()) {
    music->pause();
    // Set only when this method did the pausing, so music that was already silent is not resumed
    // after the video.
    pausedForVideo_ = true;
  } else if (!video && pausedForVideo_) {
    pausedForVideo_ = false;
    // Where it stopped, unless the music was switched off meanwhile.
    if (music && !switchedOff(GameConfig::kMusicKey)) music->unPause();
  }
}

void SoundManager::collectSources() {
  allAudios.clear();
  for (auto& c : gameObject().components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) allAudios.push_back(s);
}

void SoundManager::onDestroy() {
  // Another instance may have taken over in its awake(); its registration must stay.
  if (instance == this) instance = nullptr;
}

AudioSource* SoundManager::source(std::size_t index) {
  if (allAudios.empty()) collectSources();  // asked before the object's first frame
  assert(index < allAudios.size() && "SoundManager needs two AudioSources on its object: 0 effects, 1 music");
  return index < allAudios.size() ? allAudios[index] : nullptr;
}

void SoundManager::playSound(int soundIndex) {
  bool allowed = false;
  // Clips 2 and 3 follow the music switch, the others up to kStar the sound switch.
  switch (soundIndex) {
    case 2:
    case 3: allowed = GameConfig::getRegionProgress(GameConfig::kMusicKey) == 0; break;
    default:
      allowed = soundIndex >= 0 && soundIndex <= kStar && GameConfig::getRegionProgress(GameConfig::kSoundKey) == 0;
      break;
  }
  if (!allowed) return;
  AudioSource* effects = source(0);
  auto index = static_cast<std::size_t>(soundIndex);
  // An index that passes the switches can still lie beyond the end of the clip list.
  if (!effects || index >= allClips.size()) return;
  effects->clip = allClips[index];
  effects->play();
}

void SoundManager::playBgSound() {
  if (switchedOff(GameConfig::kMusicKey)) return;
  if (AudioSource* music = source(1)) music->play();
}

void SoundManager::stopBgSound() {
  AudioSource* music = source(1);
  if (music && music->isPlaying()) music->pause();
}

void SoundManager::dumpState(nlohmann::json& out) const {
  auto& clips = out["allClips"] = nlohmann::json::array();
  // A null clip is written as an empty name, which keeps positions equal to clip indices.
  for (auto& c : allClips) clips.push_back(c ? c->name() : std::string());
  out["sources"] = allAudios.size();
  out["musicPlaying"] = allAudios.size() > 1 && allAudios[1]->isPlaying();
  out["pausedForVideo"] = pausedForVideo_;
}

}  // namespace hb
