// The player's language: codes from locale names and browser tags, the order the environment
// gives them in, and what the game shows when a catalogue is missing, broken or not asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MoFile.h"
#include "platform/text/Language.h"
#include "platform/text/Translations.h"

namespace hb::platform {
namespace {

// Follows a language from raw locale text to the words shown. The first two tests check the plain
// functions that reduce locale names to codes and gather them into an ordered list without
// repeats. The fixture's tests then hand such a list to Translations, whose reader and log
// callbacks record into the fixture, so both the result and the catalogues tried on the way can be
// checked. An empty choice walks the system's list, while a named one is tried by itself and falls
// back to English.
TEST(Language, CodesComeFromLocaleNamesAndBrowserTags) {
  // C and POSIX count as English; text that yields no code, such as one letter or a whole word,
  // gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"fr_CA", "fr"},  {"es-419", "es"}, {"sr@latin", "sr"}, {"EN-us", "en"},
      {"C", "en"},           {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", ""},          {"../x", ""},
      {"d", ""},             {"deutsch", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(languageCodeOf(locale), code) << locale;
}

TEST(Language, TheEnvironmentListsLanguageFirstThenTheFirstSetLocaleVariable) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> languages;
  };
  // In the first row fr_CA and fr both become fr and are listed once, then LANG adds es after de.
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides in the third row.
  const Case cases[] = {
      {{{"LANGUAGE", "fr_CA:fr:de"}, {"LANG", "es_ES.UTF-8"}}, {"fr", "de", "es"}},
      {{{"LC_ALL", "de_AT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, {"de"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, {"fr"}},
      {{{"LANGUAGE", ""}, {"LANG", "C.UTF-8"}}, {"en"}},
      {{{"LANGUAGE", "de::de_DE"}, {"LANG", "de_DE.UTF-8"}}, {"de"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Like the real getenv, this gives null for an absent variable but an empty string for one set
    // to nothing.
    auto getenv = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(languagesFromEnvironment(getenv), c.languages);
  }
  EXPECT_EQ(languagesFromList("de-DE,de,en-US,en", ','), (std::vector<std::string>{"de", "en"}));
}

// A catalogue store with German, a broken French file and nothing else.
class TranslationsTest : public ::testing::Test {
 protected:
  // Both callbacks capture this, so the returned object must not outlive the fixture.
  Translations make(std::vector<std::string> system) {
    auto read = [this](const std::string& language) -> Outcome<std::vector<std::uint8_t>> {
      asked.push_back(language);
      if (language == "de") return german();
      if (language == "fr") return std::vector<std::uint8_t>{'n', 'o', 'p', 'e'};
      return Failure{"no such file", std::make_error_code(std::errc::no_such_file_or_directory)};
    };
    return Translations(read, std::move(system), [this](std::string_view line) { log.emplace_back(line); });
  }
  static std::vector<std::uint8_t> german() { return test::moFile({{"Play", "Spielen"}}); }
  std::vector<std::string> asked, log;
};

TEST_F(TranslationsTest, TheSystemsFirstLanguageWithACatalogueWinsAndMissingOnesAreQuiet) {
  Translations t = make({"it", "de", "fr"});
  t.choose("");
  EXPECT_EQ(t.language(), "de");
  EXPECT_EQ(t.translate("Play"), "Spielen");
  EXPECT_EQ(t.translate("Pictures"), "Pictures") << "a text the catalogue lacks stays English";
  // The search stops at de, so the broken fr file is not read.
  EXPECT_EQ(asked, (std::vector<std::string>{"it", "de"}));
  EXPECT_TRUE(log.empty()) << "a language the game does not ship is no error";

  // The reader has no catalogue for en, yet en wins over the later de.
  t = make({"it", "en", "de"});
  t.choose("");
  EXPECT_EQ(t.language(), "en") << "English before German in the system's list";
  EXPECT_EQ(t.translate("Play"), "Play");
}

TEST_F(TranslationsTest, AChosenLanguageOverridesTheSystemAndABadOneShowsEnglishWithALogLine) {
  Translations t = make({"de"});
  t.choose("fr_FR");
  // The choice is kept as fr although its file is broken, and English is shown, not the system's
  // de.
  EXPECT_EQ(t.choice(), "fr");
  EXPECT_EQ(t.language(), "en");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\"fr\""), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("showing English"), std::string::npos) << log[0];

  t.choose("nl");
  EXPECT_EQ(t.language(), "en");
  // The log adds up over the test: one line for fr, one for nl.
  EXPECT_EQ(log.size(), 2u) << "a language asked for by name is reported when missing";

  t.choose("de");
  EXPECT_EQ(t.translate("Play"), "Spielen");
  t.choose("en");
  EXPECT_EQ(t.translate("Play"), "Play") << "English needs no catalogue";

  t.choose("../../etc");
  EXPECT_EQ(t.choice(), "");
  EXPECT_EQ(t.language(), "de") << "a stored choice that is no language follows the system";
}

}  // namespace
}  // namespace hb::platform
