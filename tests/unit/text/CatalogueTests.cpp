// The .mo reader: both byte orders, the header and plural entries, and files that are cut short
// or garbage, which must fail with a reason and never read outside the bytes they are given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MoFile.h"
#include "platform/text/Catalogue.h"

namespace hb::platform {
namespace {

using test::moFile;
using Entries = test::MoEntries;

const Entries kGerman = {{"", "Content-Type: text/plain; charset=UTF-8\nLanguage: de\n"},
                         {"Play", "Spielen"},
                         {"Watch  a  video", "Video  ansehen"},
                         {"Untranslated", ""},
                         {std::string("One star\0%s stars", 17), std::string("Ein Stern\0%s Sterne", 19)}};

TEST(Catalogue, ReadsEitherByteOrderSkippingTheHeaderAndEmptyTranslations) {
  for (bool bigEndian : {false, true}) {
    auto c = Catalogue::parse(moFile(kGerman, bigEndian));
    ASSERT_TRUE(c) << c.error();
    ASSERT_NE(c->find("Play"), nullptr);
    EXPECT_EQ(*c->find("Play"), "Spielen");
    EXPECT_EQ(*c->find("Watch  a  video"), "Video  ansehen") << "spaces are part of the text";
    EXPECT_EQ(c->find(""), nullptr) << "the header is no text of the game";
    EXPECT_EQ(c->find("Untranslated"), nullptr) << "an empty translation falls back to English";
    ASSERT_NE(c->find("One star"), nullptr);
    EXPECT_EQ(*c->find("One star"), "Ein Stern");
    EXPECT_EQ(c->size(), 3u);
  }
}

TEST(Catalogue, EveryCutOfAFileAndWrongHeadersFailWithAReason) {
  const std::vector<std::uint8_t> whole = moFile(kGerman);
  // The strings of the last entry end the file, so every shorter cut loses something the
  // tables point at (the final NUL excepted).
  for (std::size_t n = 0; n + 1 < whole.size(); ++n) {
    auto c = Catalogue::parse(std::span(whole.data(), n));
    ASSERT_FALSE(c) << "a file cut at " << n << " of " << whole.size() << " bytes was read";
    EXPECT_NE(c.error().find("not a usable catalogue"), std::string::npos);
  }

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> hugeCount = moFile(kGerman);
  hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xff;
  std::vector<std::uint8_t> wildOffset = moFile(kGerman);
  wildOffset[28 + 8 + 4 + 3] = 0x7f;  // the second original's offset, far past the end
  std::vector<std::uint8_t> newRevision = moFile(kGerman);
  newRevision[6] = 2;
  const Case cases[] = {
      {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0}, "magic"},
      {"a count beyond the file", hugeCount, "runs past the end"},
      {"an offset beyond the file", wildOffset, "string 1 runs past the end"},
      {"a later format", newRevision, "revision 2"},
      {"another charset", moFile({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Play", "Spielen"}}), "iso-8859-1"},
  };
  for (const Case& c : cases) {
    auto parsed = Catalogue::parse(c.bytes);
    ASSERT_FALSE(parsed) << c.what;
    EXPECT_NE(parsed.error().find(c.reason), std::string::npos) << c.what << ": " << parsed.error();
  }
}

}  // namespace
}  // namespace hb::platform
