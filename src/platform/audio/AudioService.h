// Sound for the game: short effects on one channel (a new effect cuts the one playing) and one
// looping music source. The SDL_mixer implementation lives in the SDL backend; the silent one
// here serves headless runs and machines without an audio device. Both keep a journal of what
// was asked for, so state dumps and tests can see which sounds the game played.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

// A loaded sound. Implementations derive from it to hold their decoded data.
class AudioClip {
 public:
  explicit AudioClip(std::filesystem::path path) : path_(std::move(path)), name_(path_.stem().string()) {}
  virtual ~AudioClip() = default;
  const std::filesystem::path& path() const { return path_; }
  // The file name without folder and extension ("click" for Sounds/click.wav).
  const std::string& name() const { return name_; }

 private:
  std::filesystem::path path_;
  std::string name_;
};

struct AudioEvent {
  enum class Kind { Effect, MusicPlay, MusicPause, MusicResume, MusicStop };
  Kind kind;
  std::string clip;  // empty for pause/resume/stop
  double time = 0;   // engine time when it happened (set through setClock)
};
const char* audioEventKindName(AudioEvent::Kind kind);

class AudioService {
 public:
  virtual ~AudioService() = default;

  // WAV or OGG by file path. Null (with a log line from the implementation) when the file is
  // missing or cannot be decoded; playing nothing is then the caller's safe default.
  virtual std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& path) = 0;

  // Plays once on the effects channel, cutting whatever effect is playing.
  void playEffect(const AudioClip& clip);
  // Starts `clip` looping on the music source (restarting it when it already plays).
  void playMusic(const AudioClip& clip);
  void pauseMusic();
  void resumeMusic();
  void stopMusic();
  // True while music is started and not paused or stopped.
  bool isMusicPlaying() const { return musicState_ == MusicState::Playing; }
  bool isMusicPaused() const { return musicState_ == MusicState::Paused; }

  // 0..1, applied to later and current sounds.
  virtual void setEffectsVolume(float volume) = 0;
  virtual void setMusicVolume(float volume) = 0;

  // False for the silent implementation.
  virtual bool hasDevice() const = 0;

  const std::vector<AudioEvent>& journal() const { return journal_; }
  void clearJournal() { journal_.clear(); }
  // The time stamped on journal entries; the program points it at the engine clock.
  void setClock(const double* now) { clock_ = now; }
  // Where load failures are reported (the program passes the engine log).
  void setLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

 protected:
  virtual void startEffect(const AudioClip& clip) = 0;
  virtual void startMusic(const AudioClip& clip) = 0;
  virtual void pauseMusicNow() = 0;
  virtual void resumeMusicNow() = 0;
  virtual void stopMusicNow() = 0;
  void log(std::string_view line) const {
    if (log_) log_(line);
  }

 private:
  enum class MusicState { Stopped, Playing, Paused };
  void record(AudioEvent::Kind kind, std::string clip);

  std::vector<AudioEvent> journal_;
  MusicState musicState_ = MusicState::Stopped;
  const double* clock_ = nullptr;
  std::function<void(std::string_view)> log_;
  static constexpr std::size_t kMaxJournal = 10000;  // a long session keeps the newest
};

// Plays nothing, records everything. Clips "load" when their file exists, so a missing sound
// is noticed in headless runs too.
class SilentAudio final : public AudioService {
 public:
  std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& path) override;
  void setEffectsVolume(float) override {}
  void setMusicVolume(float) override {}
  bool hasDevice() const override { return false; }

 protected:
  void startEffect(const AudioClip&) override {}
  void startMusic(const AudioClip&) override {}
  void pauseMusicNow() override {}
  void resumeMusicNow() override {}
  void stopMusicNow() override {}
};

}  // namespace hb::platform
