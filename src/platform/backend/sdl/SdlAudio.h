// AudioService on SDL2_mixer: channel 0 is the effects channel (a new effect replaces the one
// playing), the music stream loops the music clip.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioService.h"

namespace hb::platform {

class MixerAudio final : public AudioService {
 public:
  // Null with `error` set when there is no audio device (the program then uses SilentAudio).
  static std::unique_ptr<MixerAudio> open(std::string& error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& path) override;
  void setEffectsVolume(float volume) override;
  void setMusicVolume(float volume) override;
  bool hasDevice() const override { return true; }

 protected:
  void startEffect(const AudioClip& clip) override;
  void startMusic(const AudioClip& clip) override;
  void pauseMusicNow() override;
  void resumeMusicNow() override;
  void stopMusicNow() override;

 private:
  MixerAudio() = default;
};

}  // namespace hb::platform
