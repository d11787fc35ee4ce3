/*
 * Puts one shared front before every audio backend: a request is written to the journal, the music
 * state is updated, and then the backend's own hook does the work. Pausing, resuming and stopping
 * test the state first, so a request that would change nothing leaves no entry and never reaches
 * the hook.
 */
#include "platform/audio/AudioService.h"

#include <system_error>

namespace hb::platform {

const char* audioEventKindName(AudioEvent::Kind kind) {
  switch (kind) {
    case AudioEvent::Kind::Effect: return "effect";
    case AudioEvent::Kind::MusicPlay: return "music";
    case AudioEvent::Kind::MusicPause: return "musicPause";
    case AudioEvent::Kind::MusicResume: return "musicResume";
    case AudioEvent::Kind::MusicStop: return "musicStop";
  }
  return "?";
}

void AudioService::record(AudioEvent::Kind kind, std::string clip) {
  // At 10000 entries the oldest 1000 go in one step, so the costly shift of the rest happens once
  // per 1000 records.
  if (journal_.size() >= kMaxJournal) journal_.erase(journal_.begin(), journal_.begin() + kMaxJournal / 10);
  journal_.push_back({kind, std::move(clip), clock_ ? *clock_ : 0.0});
}

void AudioService::playEffect(const AudioClip& clip) {
  record(AudioEvent::Kind::Effect, clip.name());
  startEffect(clip);
}

void AudioService::playMusic(const AudioClip& clip) {
  record(AudioEvent::Kind::MusicPlay, clip.name());
  musicState_ = MusicState::Playing;
  startMusic(clip);
}

void AudioService::pauseMusic() {
  if (musicState_ != MusicState::Playing) return;
  record(AudioEvent::Kind::MusicPause, {});
  musicState_ = MusicState::Paused;
  pauseMusicNow();
}

void AudioService::resumeMusic() {
  if (musicState_ != MusicState::Paused) return;
  record(AudioEvent::Kind::MusicResume, {});
  musicState_ = MusicState::Playing;
  resumeMusicNow();
}

void AudioService::stopMusic() {
  if (musicState_ == MusicState::Stopped) return;
  record(AudioEvent::Kind::MusicStop, {});
  musicState_ = MusicState::Stopped;
  stopMusicNow();
}

std::shared_ptr<AudioClip> SilentAudio::loadClip(const std::filesystem::path& path) {
  std::error_code ec;
  // The error code form reports a failed lookup as false instead of throwing, so it ends in null
  // too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    log("audio: no sound file at " + path.string());
    return nullptr;
  }
  return std::make_shared<AudioClip>(path);
}

}  // namespace hb::platform
