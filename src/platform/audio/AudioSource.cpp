#include "platform/audio/AudioSource.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace hb::platform {

namespace {

// Which one-shot start holds each service's effects channel. Tickets only grow, so a source
// whose ticket is no longer the channel's was cut off by a later effect.
std::map<const AudioService*, long>& effectChannelOwners() {
  static std::map<const AudioService*, long> owners;
  return owners;
}
long nextEffectTicket() {
  static long ticket = 0;
  return ++ticket;
}

std::uint32_t readLe32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

double wavDurationSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return -1;
  if (std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  // Walk the chunks: "fmt " gives the byte rate, "data" the sound's size. Chunks are padded to
  // an even length; a handful of chunks is all a sound file has, so the walk is bounded.
  for (int chunk = 0; chunk < 64; ++chunk) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return -1;
    std::string_view id(reinterpret_cast<char*>(head), 4);
    std::uint32_t size = readLe32(head + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return -1;
      byteRate = readLe32(fmt + 8);
      in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1u)), std::ios::cur);
    } else if (id == "data") {
      return byteRate > 0 ? static_cast<double>(size) / byteRate : -1;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
    if (!in) return -1;
  }
  return -1;
}

AudioService* AudioSource::service() const { return engine().services().get<AudioService>(); }

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::onDestroy() {
  // A looping source takes its music with it; an effect is short and may finish on its own.
  if (loop && isPlaying()) stop();
}

void AudioSource::play() {
  AudioService* audio = service();
  if (!clip || !audio) return;
  playing_ = true;
  startedAt_ = engine().time().time;
  if (loop) {
    audio->playMusic(*clip);
    return;
  }
  length_ = wavDurationSeconds(clip->path());
  effectTicket_ = nextEffectTicket();
  effectChannelOwners()[audio] = effectTicket_;
  audio->playEffect(*clip);
}

void AudioSource::pause() {
  if (!playing_) return;
  if (loop) {
    if (AudioService* audio = service()) audio->pauseMusic();
    return;  // still ours: unPause() continues it
  }
  playing_ = false;
}

void AudioSource::unPause() {
  if (!playing_ || !loop) return;
  if (AudioService* audio = service(); audio && audio->isMusicPaused()) audio->resumeMusic();
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  if (loop)
    if (AudioService* audio = service()) audio->stopMusic();
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  AudioService* audio = service();
  if (!audio) return false;
  if (loop) return audio->isMusicPlaying();
  auto it = effectChannelOwners().find(audio);
  if (it == effectChannelOwners().end() || it->second != effectTicket_) return false;
  return length_ < 0 || engine().time().time - startedAt_ < length_;
}

void AudioSource::dumpState(nlohmann::json& out) const {
  out["clip"] = clip ? clip->name() : std::string();
  out["loop"] = loop;
  out["isPlaying"] = isPlaying();
}

}  // namespace hb::platform
