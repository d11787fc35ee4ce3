#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace hb::platform {

namespace {

constexpr int kEffectsChannel = 0;

// A clip decodes its effect data at load; the music stream is opened on first use as music
// (SDL_mixer streams music from the file and decodes effects whole). Freeing a clip whose
// music plays halts it first (Mix_FreeMusic does), so a clip may go at any time.
class MixerClip final : public AudioClip {
 public:
  MixerClip(std::filesystem::path path, Mix_Chunk* chunk) : AudioClip(std::move(path)), chunk_(chunk) {}
  ~MixerClip() override {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
  }
  Mix_Chunk* chunk() const { return chunk_; }
  Mix_Music* music() const {
    if (!music_) music_ = Mix_LoadMUS(path().c_str());
    return music_;
  }

 private:
  Mix_Chunk* chunk_;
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
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log("audio: cannot load " + path.string() + ": " + Mix_GetError());
    return nullptr;
  }
  return std::make_shared<MixerClip>(path, chunk);
}

void MixerAudio::startEffect(const AudioClip& clip) {
  auto* c = dynamic_cast<const MixerClip*>(&clip);
  if (!c || !c->chunk()) return;
  Mix_PlayChannel(kEffectsChannel, c->chunk(), 0);  // replaces what the channel was playing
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
