#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace hb::platform {

namespace {

constexpr int kEffectsChannel = 0;

// A clip decodes its effect data the first time it is played as an effect, and opens its music
// stream the first time it is played as music (SDL_mixer streams music from the file and decodes
// effects whole): the music loop, never an effect, would otherwise sit decoded in memory for the
// whole run, 12 MiB at the device's rate. Freeing a clip whose music plays halts it first
// (Mix_FreeMusic does), so a clip may go at any time.
class MixerClip final : public AudioClip {
 public:
  explicit MixerClip(std::filesystem::path path) : AudioClip(std::move(path)) {}
  ~MixerClip() override {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
  }
  // Null when the file does not decode; `failed` tells whether this call found that out.
  Mix_Chunk* chunk(bool& failed) const {
    failed = false;
    if (!chunk_ && !broken_) {
      chunk_ = Mix_LoadWAV(path().c_str());
      failed = broken_ = chunk_ == nullptr;
    }
    return chunk_;
  }
  Mix_Music* music() const {
    if (!music_) music_ = Mix_LoadMUS(path().c_str());
    return music_;
  }

 private:
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool broken_ = false;
  mutable Mix_Music* music_ = nullptr;
};

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(4);
  Mix_ReserveChannels(1);  // channel 0 is never handed out to "any free channel" plays
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> MixerAudio::loadClip(const std::filesystem::path& path) {
  // Only opened here, so that a missing or unreadable file is reported where it is named.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    log("audio: cannot load " + path.string() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_RWclose(file);
  return std::make_shared<MixerClip>(path);
}

void MixerAudio::startEffect(const AudioClip& clip) {
  auto* c = dynamic_cast<const MixerClip*>(&clip);
  bool failed = false;
  Mix_Chunk* chunk = c ? c->chunk(failed) : nullptr;
  if (failed) log("audio: cannot decode " + clip.path().string() + ": " + Mix_GetError());
  if (!chunk) return;
  Mix_PlayChannel(kEffectsChannel, chunk, 0);  // replaces what the channel was playing
}

void MixerAudio::startMusic(const AudioClip& clip) {
  auto* c = dynamic_cast<const MixerClip*>(&clip);
  Mix_Music* music = c ? c->music() : nullptr;
  if (!music) {
    log("audio: cannot stream " + clip.path().string() + ": " + Mix_GetError());
    return;
  }
  Mix_PlayMusic(music, -1);
}

void MixerAudio::pauseMusicNow() { Mix_PauseMusic(); }
void MixerAudio::resumeMusicNow() { Mix_ResumeMusic(); }
void MixerAudio::stopMusicNow() { Mix_HaltMusic(); }

void MixerAudio::setEffectsVolume(float volume) { Mix_Volume(kEffectsChannel, mixVolume(volume)); }
void MixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

}  // namespace hb::platform
