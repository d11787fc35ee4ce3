// Checks that every label holds its text in each language the game ships: the game font, the
// baked catalogues, and the labels of whatever scenes the engine holds, active or not.
#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/backend/sdl/SdlFont.h"
#include "platform/storage/FileIo.h"
#include "platform/text/Translations.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace hb::test {

// The languages the baked assets have a catalogue for, and English.
inline std::vector<std::string> shippedLanguages() {
  std::vector<std::string> out = {"en"};
  std::error_code ec;
  for (const auto& dir : std::filesystem::directory_iterator(std::filesystem::path(assetDir()) / "locale", ec))
    out.push_back(dir.path().filename().string());
  std::sort(out.begin() + 1, out.end());
  return out;
}

// Translations read from the baked assets, as the program reads them.
inline std::unique_ptr<platform::Translations> bakedTranslations() {
  return std::make_unique<platform::Translations>(
      [](const std::string& language) {
        return platform::readFile(std::filesystem::path(assetDir()) / platform::Translations::catalogueAsset(language));
      },
      std::vector<std::string>{});
}

inline std::unique_ptr<platform::TtfFontRasterizer> openGameFont() {
  std::string error;
  std::filesystem::path font = platform::findGameFont(assetDir());
  return font.empty() ? nullptr : platform::TtfFontRasterizer::open(font, error);
}

inline std::string pathOf(const platform::GameObject& g) {
  const platform::GameObject* up = g.parent();
  return up ? pathOf(*up) + "/" + g.name : g.name;
}

// The game font and the baked catalogues, handed to an engine; then, for each shipped language,
// the labels of whatever scenes the engine holds (active or not) that spill out of their boxes
// even at their smallest size, on the reference layout (scale 1) and on the fixtures' half-size
// screen.
class LanguageLayoutCheck {
 public:
  // A label that shows passing messages (a toast), and the messages it shows.
  struct Messages {
    platform::Text* label = nullptr;
    std::vector<std::string> texts;
  };

  explicit LanguageLayoutCheck(platform::Engine& engine) : engine_(engine) {
    engine.services().provide<platform::FontRasterizer>(fonts_.get());
    engine.services().provide<platform::Translations>(translations_.get());
  }

  // "de: Canvas/parentsPanel/ParentsCard/Title: Für  Eltern" for each label or message that
  // spills in a language; the labels that show messages are left as they were.
  std::vector<std::string> spilling(const std::vector<Messages>& messages = {}) {
    if (!fonts_) return {"no game font in " + assetDir()};
    std::vector<std::string> out;
    const std::vector<std::string> languages = shippedLanguages();
    if (languages.size() < 4) out.push_back("catalogues for only " + std::to_string(languages.size()) + " languages");
    for (const std::string& language : languages) {
      translations_->choose(language);
      if (translations_->language() != language) out.push_back(language + ": the catalogue cannot be read");
      for (platform::Text* t : engine_.findObjectsOfType<platform::Text>(true))
        if (!t->text.empty()) check(language, *t, out);
      for (const Messages& m : messages) {
        const std::string kept = m.label->text;
        for (const std::string& text : m.texts) {
          m.label->text = text;
          check(language, *m.label, out);
        }
        m.label->text = kept;
      }
    }
    translations_->choose("en");
    return out;
  }

 private:
  void check(const std::string& language, const platform::Text& t, std::vector<std::string>& out) {
    const std::string shown = t.shownText();
    for (float scale : {1.0f, 0.5f})
      if (t.fit(*fonts_, shown, scale).overflows) {
        out.push_back(language + ": " + pathOf(t.gameObject()) + ": " + shown);
        return;
      }
  }

  platform::Engine& engine_;
  std::unique_ptr<platform::TtfFontRasterizer> fonts_ = openGameFont();
  std::unique_ptr<platform::Translations> translations_ = bakedTranslations();
};

}  // namespace hb::test
