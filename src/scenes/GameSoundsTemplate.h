// The persistent sound object "GameSounds": the sound manager with its effect clips, an effects
// source and the looping music source. The menu instantiates it once per process.
#pragma once
#include <array>
#include <string>

#include "platform/core/Engine.h"

namespace hb {

// What the editor would hold for the sound object. Paths are relative to the asset root.
struct GameSoundsDesc {
  std::string name = "GameSounds";
  // By effect number: 0 click, 1 spare effect, 2 success jingle, 3 failure jingle, 4 colour
  // chosen, 5 drop into the bowl, 6 bowl cleared, 7 undo, 8 hint, 9 result star.
  std::array<std::string, 10> effects = {"Sounds/click.wav",   "Sounds/effect.wav", "Sounds/success.wav",
                                         "Sounds/failure.wav", "Sounds/choose.wav", "Sounds/drop.wav",
                                         "Sounds/clear.wav",   "Sounds/undo.wav",   "Sounds/hint.wav",
                                         "Sounds/star.wav"};
  std::string music = "Sounds/music.wav";
};

// Clips load through the engine's Resources and AudioService; when either is missing (or a file
// is), that clip stays empty and simply plays nothing.
platform::Template makeGameSoundsTemplate(GameSoundsDesc desc = {});

}  // namespace hb
