// Sound synthesis from note recipes (assets-src/sounds/*.json) into 16-bit PCM WAV files.
#pragma once

#include <filesystem>

namespace hb::bake {

// Reads one recipe and writes the WAV; throws std::runtime_error naming the recipe on bad input.
void synthesizeRecipe(const std::filesystem::path& recipe, const std::filesystem::path& wav);

}  // namespace hb::bake
