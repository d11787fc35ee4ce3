// The language the game speaks, as an engine service: the player's choice (or the system's
// languages when they chose none) and the catalogue that goes with it. English texts are the
// keys and the fallback, so a missing catalogue or entry shows the English text.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Outcome.h"
#include "platform/text/Catalogue.h"

// Marks an English text for the catalogue's extraction where it is written down (a description
// default, a constant); whatever shows it translates it then. Global, as gettext's marker is.
constexpr const char* N_(const char* english) { return english; }

namespace hb::platform {

class Engine;

class Translations {
 public:
  static constexpr std::string_view kEnglish = "en";
  // The bytes of the compiled catalogue of a language ("de"); a Failure whose code is
  // no_such_file_or_directory means the game has none for it.
  using CatalogueReader = std::function<Outcome<std::vector<std::uint8_t>>(const std::string& language)>;

  // Where a language's catalogue lies among the assets: "locale/de/LC_MESSAGES/huebrush.mo".
  static std::string catalogueAsset(std::string_view language);

  Translations(CatalogueReader read, std::vector<std::string> systemLanguages, LogSink log = {});

  // "" follows the system's languages (the first one with a catalogue, English otherwise);
  // a language code or locale name ("de", "fr_CA") asks for that language. A catalogue that cannot be read is logged and English shown.
  void choose(std::string_view choice);
  const std::string& choice() const { return choice_; }
  // The language shown: "en" or a code whose catalogue is loaded.
  const std::string& language() const { return language_; }
  const std::vector<std::string>& systemLanguages() const { return system_; }

  // What to show for `english`: its translation, or `english` itself.
  std::string translate(std::string_view english) const;

 private:
  bool use(const std::string& code, bool quietWhenMissing);

  CatalogueReader read_;
  std::vector<std::string> system_;
  LogSink log_;
  std::string choice_;
  std::string language_{kEnglish};
  std::optional<Catalogue> catalogue_;
};

// The text to show for `english` in the engine's language; English where the program set up
// no translations (bare tests).
std::string tr(const Engine& engine, std::string_view english);
// The same for a text with one "%s" in it, which `value` fills (a name, a number) after the
// translation, so a language may place it where its sentence needs it.
std::string trWith(const Engine& engine, std::string_view english, std::string_view value);

}  // namespace hb::platform
