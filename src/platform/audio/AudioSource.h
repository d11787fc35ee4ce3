// A sound player on an object. A looping source drives the audio service's music stream (there
// is one: a second looping source that plays takes the music over); a one-shot source plays on
// the effects channel, where a new effect cuts whatever effect is playing.
#pragma once
#include <memory>
#include <string_view>

#include "platform/audio/AudioService.h"
#include "platform/core/Component.h"

namespace hb::platform {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  // Starts the clip when the object awakes (the music of a persistent sound object).
  bool playOnAwake = false;

  // Starts the clip from its beginning; restarts it when it already plays. Nothing happens
  // without a clip or without an audio service (headless set-ups that provide none).
  void play();
  // Music: pauses the stream, keeping the place. Effects cannot pause on a shared channel; a
  // one-shot source just stops counting itself as playing.
  void pause();
  // Music: continues a paused stream where it stopped.
  void unPause();
  void stop();
  // Music: started by this source and neither paused nor stopped since. One-shot: started by
  // this source, not cut off by a later effect, and within the clip's length when that is known
  // from the file (a clip whose length cannot be read counts as playing until it is cut off).
  bool isPlaying() const;

  void awake() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "AudioSource"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  AudioService* service() const;

  bool playing_ = false;
  double startedAt_ = 0;
  double length_ = -1;  // seconds, < 0 unknown
  long effectTicket_ = 0;
};

// The length in seconds of a PCM WAV file from its header, or a negative value when the file is
// not one that can be read that way.
double wavDurationSeconds(const std::filesystem::path& file);

}  // namespace hb::platform
