// Labels show their translation, follow a change of language on the next frame, and shrink
// to fit their box, saying so when even the smallest size spills out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MoFile.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"

namespace hb::platform {
namespace {

using ui::Anchor;

// Glyphs half as wide as the size, lines 1.2 sizes high, wrapping at spaces: sizes that are
// easy to reckon with. Remembers what it rasterized last.
class BlockFont : public FontRasterizer {
 public:
  std::shared_ptr<Texture> render(const std::string& utf8, const TextStyle& style) override {
    last = utf8;
    lastSize = style.pixelSize;
    Vec2 m = measure(utf8, style);
    return std::make_shared<Texture>(static_cast<int>(m.x), static_cast<int>(m.y));
  }
  Vec2 measure(const std::string& utf8, const TextStyle& style) override {
    const float glyph = style.pixelSize * 0.5f;
    float widest = 0, line = 0;
    int lines = 1;
    std::size_t start = 0;
    while (start <= utf8.size()) {
      std::size_t end = utf8.find(' ', start);
      const float word = static_cast<float>((end == std::string::npos ? utf8.size() : end) - start) * glyph;
      const float withWord = line == 0 ? word : line + glyph + word;
      if (style.wrapWidth > 0 && line > 0 && withWord > static_cast<float>(style.wrapWidth)) {
        ++lines;
        line = word;
      } else {
        line = withWord;
      }
      widest = std::max(widest, line);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return {widest, lines * style.pixelSize * 1.2f};
  }
  std::string last;
  int lastSize = 0;
};

class TextFitTest : public test::EngineFixture {
 protected:
  TextFitTest() {
    canvas = &ui::makeCanvas(engine);
    engine.services().provide<FontRasterizer>(&fonts);
    engine.services().provide<Translations>(&translations);
  }
  // A label at half scale (the 540 x 960 screen): reference sizes are twice the pixels.
  Text& label(const std::string& text, Vec2 size, bool wrap = false) {
    GameObject& g = ui::makeText(engine, *canvas, {.name = "Label", .text = text, .fontSize = 48, .wrap = wrap, .size = size});
    engine.step(HeadlessBackend::kStep);
    return *g.getComponent<Text>();
  }
  GameObject* canvas = nullptr;
  BlockFont fonts;
  Translations translations{[](const std::string& language) -> Outcome<std::vector<std::uint8_t>> {
                              if (language != "de") return Failure{"none", std::make_error_code(std::errc::no_such_file_or_directory)};
                              return test::moFile({{"Play", "Spielen"}, {"Watch  a  video", "Sieh dir ein Video an"},
                                                   {"Use it", "Diese Farbe für mein Bild nehmen und weitermalen"}});
                            },
                            {}};
};

TEST_F(TextFitTest, ALabelDrawsItsTranslationAndFollowsTheLanguageWhileItsTextStaysEnglish) {
  Text& t = label("Play", {400, 80});
  translations.choose("de");
  ASSERT_TRUE(t.texture(0.5f));
  EXPECT_EQ(fonts.last, "Spielen");
  EXPECT_EQ(t.text, "Play") << "the game's own comparisons and the dump read English";
  nlohmann::json dumped;
  t.dumpState(dumped);
  EXPECT_EQ(dumped["shown"], "Spielen");

  translations.choose("en");
  t.texture(0.5f);
  EXPECT_EQ(fonts.last, "Play") << "a change of language shows on the next draw";
}

TEST_F(TextFitTest, TextTooWideOrTooTallShrinksAndWhatCannotFitIsReported) {
  translations.choose("de");
  struct Case {
    const char* what;
    std::string text;
    Vec2 size;
    bool wrap;
    int drawnAt;  // pixels; the full size is 24 at half scale
    bool overflows;
  };
  const Case cases[] = {
      {"fits as it is", "Play", {400, 80}, false, 24, false},
      // "Sieh dir ein Video an": 21 glyphs of 12 px is 252 px in a 200 px box: 22 px is still
      // 231, 20 px gives 210, 18 px 189.
      {"one line too wide", "Watch  a  video", {400, 80}, false, 18, false},
      {"wrapped into more lines than its height holds", "Use it", {400, 40}, true, 15, true},
      {"wrapped, fits in its lines", "Use it", {400, 400}, true, 24, false},
  };
  for (const Case& c : cases) {
    Text& t = label(c.text, c.size, c.wrap);
    t.texture(0.5f);
    EXPECT_EQ(fonts.lastSize, c.drawnAt) << c.what;
    EXPECT_EQ(t.fit(fonts, t.shownText(), 0.5f).overflows, c.overflows) << c.what;
  }
  Text& fixed = label("Watch  a  video", {400, 80});
  fixed.shrinkToFit = false;
  fixed.texture(0.5f);
  EXPECT_EQ(fonts.lastSize, 24) << "a label that must keep its size is not shrunk";
}

}  // namespace
}  // namespace hb::platform
