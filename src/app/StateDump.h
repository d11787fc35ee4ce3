// The JSON snapshot written by the script command `dump`: scene, frame and time, the object
// tree, the state of every component that reports one, and every registered dump section
// (GameConfig, preferences, sounds, log, and whatever services and the game add).
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/DumpSections.h"
#include "platform/core/Engine.h"

namespace hb::platform {
class AudioService;
class Prefs;
}  // namespace hb::platform

namespace hb::app {

// Top-level members the dump writes itself; sections with these names are not written.
inline constexpr const char* kReservedDumpKeys[] = {"scene", "frame", "framesDrawn", "time", "screen", "objects", "components"};

nlohmann::json buildStateDump(platform::Engine& engine, const platform::DumpSections* sections);

// The sections the program itself contributes: "GameConfig", "preferences", "sounds", "log".
// The pointers must outlive the registry's use (null ones are left out).
void addProgramDumpSections(platform::DumpSections& sections, platform::Engine& engine, const platform::Prefs* prefs,
                            const platform::AudioService* audio);

}  // namespace hb::app
