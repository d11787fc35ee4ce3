// The sound manager against the recording audio service: which switch lets which effect play,
// the music following its switch, and the GameSounds template with the baked clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "effects/SoundManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "scenes/GameSoundsTemplate.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

using platform::AudioClip;
using platform::AudioEvent;
using platform::AudioSource;
using platform::GameObject;

class SoundFixture : public test::EngineFixture {
 protected:
  SoundFixture() : prefs(platform::Prefs::inMemory()) {
    GameConfig::restoreInitialState();
    GameConfig::bind(prefs, "/tmp/unused");
    engine.services().provide<platform::AudioService>(&audio);
  }
  ~SoundFixture() override { GameConfig::unbind(); }

  // The sound object as the template lays it out, with clips that need no files.
  SoundManager& makeSounds() {
    GameObject& go = engine.createObject("GameSounds");
    auto& sounds = go.addComponent<SoundManager>();
    for (const char* n : {"click", "effect", "success", "failure", "choose", "drop", "clear", "undo", "hint", "star"})
      sounds.allClips.push_back(std::make_shared<AudioClip>(std::string(n) + ".wav"));
    go.addComponent<AudioSource>();
    auto& music = go.addComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>("music.wav");
    music.loop = true;
    return sounds;
  }
  void setSwitches(int sound, int music) {
    GameConfig::setRegionProgress(GameConfig::kSoundKey, sound);
    GameConfig::setRegionProgress(GameConfig::kMusicKey, music);
  }
  // What the service was asked to do, as "effect:click", "music:music", "musicPause:".
  std::vector<std::string> journal() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.journal()) out.push_back(std::string(platform::audioEventKindName(e.kind)) + ":" + e.clip);
    return out;
  }
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.journal())
      if (e.kind == AudioEvent::Kind::Effect) out.push_back(e.clip);
    return out;
  }

  platform::Prefs prefs;
  platform::SilentAudio audio;
};

struct SwitchCase {
  int sound, music, index;
  const char* played;  // nullptr: silent
};

TEST_F(SoundFixture, EachEffectFollowsItsOwnSwitch) {
  const SwitchCase cases[] = {
      {0, 0, 0, "click"},   {0, 0, 1, "effect"},  {0, 0, 2, "success"}, {0, 0, 3, "failure"},
      // Clicks silent, jingles still play: they follow the music switch.
      {1, 0, 0, nullptr},   {1, 0, 1, nullptr},   {1, 0, 2, "success"}, {1, 0, 3, "failure"},
      // Music off: clicks play, jingles do not.
      {0, 1, 0, "click"},   {0, 1, 1, "effect"},  {0, 1, 2, nullptr},   {0, 1, 3, nullptr},
      {1, 1, 0, nullptr},   {1, 1, 2, nullptr},
      // Only 0 counts as "on"; a stray stored value silences the effect.
      {2, 0, 0, nullptr},   {0, 2, 2, nullptr},
      // The answers to a touch are sounds, not music.
      {0, 0, 4, "choose"},  {0, 1, 5, "drop"},    {0, 0, 6, "clear"},   {0, 0, 7, "undo"},
      {0, 0, 8, "hint"},    {0, 1, 9, "star"},    {1, 0, 4, nullptr},   {1, 0, 9, nullptr},
      // No such effect.
      {0, 0, -1, nullptr},  {0, 0, 10, nullptr},
  };
  SoundManager& sounds = makeSounds();
  backend.frames(1);
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE("sound=" + std::to_string(c.sound) + " music=" + std::to_string(c.music) +
                 " index=" + std::to_string(c.index));
    setSwitches(c.sound, c.music);
    audio.clearJournal();
    sounds.playSound(c.index);
    if (c.played) EXPECT_EQ(effects(), std::vector<std::string>{c.played});
    else EXPECT_TRUE(audio.journal().empty()) << journal().front();
  }
}

TEST_F(SoundFixture, MusicStartsWithTheObjectAndFollowsTheSwitch) {
  setSwitches(0, 0);
  SoundManager& sounds = makeSounds();
  EXPECT_EQ(SoundManager::instance, &sounds) << "reachable as soon as the object is built";
  backend.frames(1);
  EXPECT_EQ(journal(), std::vector<std::string>{"music:music"});
  EXPECT_TRUE(audio.isMusicPlaying());

  sounds.stopBgSound();  // the player switches the music off
  EXPECT_TRUE(audio.isMusicPaused());
  sounds.stopBgSound();  // already paused: nothing more to do
  sounds.playBgSound();  // and on again
  EXPECT_EQ(journal(), (std::vector<std::string>{"music:music", "musicPause:", "music:music"}));
  EXPECT_TRUE(audio.isMusicPlaying());

  // Effects on source 0 never touch the music on source 1.
  sounds.playSound(0);
  EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(SoundFixture, MusicSwitchedOffStaysSilentAtStart) {
  setSwitches(0, 1);
  SoundManager& sounds = makeSounds();
  backend.frames(1);
  sounds.playBgSound();
  EXPECT_TRUE(audio.journal().empty()) << journal().front();
}

TEST_F(SoundFixture, ASecondClickCutsTheFirst) {
  setSwitches(0, 1);
  SoundManager& sounds = makeSounds();
  backend.frames(1);
  auto* effectsSource = sounds.gameObject().getComponent<AudioSource>();
  sounds.playSound(0);
  backend.frames(1);
  sounds.playSound(0);
  EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));
  EXPECT_TRUE(effectsSource->isPlaying());
  EXPECT_EQ(effectsSource->clip->name(), "click");
}

TEST_F(SoundFixture, InstanceGoesWithItsObject) {
  SoundManager& sounds = makeSounds();
  ASSERT_EQ(SoundManager::instance, &sounds);
  engine.destroy(sounds.gameObject());
  backend.frames(1);
  EXPECT_EQ(SoundManager::instance, nullptr);
}

// The template with the baked sounds: the persistent object of the menu's first start.
TEST_F(SoundFixture, GameSoundsTemplateLoadsTheBakedClips) {
  ASSERT_FALSE(test::assetDir().empty()) << "run through ctest (HB_ASSET_DIR)";
  platform::Resources resources(test::assetDir());
  engine.services().provide<platform::Resources>(&resources);
  setSwitches(0, 0);

  GameObject& go = engine.instantiate(makeGameSoundsTemplate());
  engine.dontDestroyOnLoad(go);
  backend.frames(1);
  EXPECT_EQ(go.name, "GameSounds");
  ASSERT_EQ(SoundManager::instance, go.getComponent<SoundManager>());
  SoundManager::instance->playSound(0);
  SoundManager::instance->playSound(2);
  SoundManager::instance->playSound(3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"music:music", "effect:click", "effect:success", "effect:failure"}));
  // The click is a short one-shot: its length is read from the file, and it ends.
  auto* effectsSource = go.getComponent<AudioSource>();
  SoundManager::instance->playSound(0);
  EXPECT_TRUE(effectsSource->isPlaying());
  double length = platform::wavDurationSeconds(effectsSource->clip->path());
  ASSERT_GT(length, 0.0);
  backend.seconds(static_cast<float>(length) + 0.05f);
  EXPECT_FALSE(effectsSource->isPlaying());
}

TEST(WavDuration, RejectsWhatIsNotAWavFile) {
  test::TempDir dir;
  EXPECT_LT(platform::wavDurationSeconds(dir.path() + "/missing.wav"), 0);
  std::string junk = dir.path() + "/junk.wav";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("RIFF\x04\0\0\0WAVEdata", f);  // truncated in the chunk header
  std::fclose(f);
  EXPECT_LT(platform::wavDurationSeconds(junk), 0);
}

}  // namespace
}  // namespace hb
