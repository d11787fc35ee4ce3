// Which language the player reads: language codes from locale names and from the system's list
// of preferred languages.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

// The language part of a locale or browser language tag, lower case: "de_DE.UTF-8" -> "de",
// "fr_CA" -> "fr", "es-419" -> "es", "sr@latin" -> "sr". "C" and "POSIX" are English ("en");
// an empty or unreadable name gives "".
std::string languageCodeOf(std::string_view locale);

// The codes of a list of locale names or language tags ("de_AT:de:en", "fr-CA,fr,en-US"), in
// order, without the unreadable ones and repeats.
std::vector<std::string> languagesFromList(std::string_view list, char separator);

// The player's languages from the environment as gettext reads it: every entry of LANGUAGE
// (a colon-separated list) in order, then the first set one of LC_ALL, LC_MESSAGES and LANG.
// Codes only, first choice first, no repeats.
std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace hb::platform
