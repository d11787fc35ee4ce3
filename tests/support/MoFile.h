// Compiled gettext catalogues for tests, laid out as msgfmt lays them out: the header, the
// table of English texts, the table of translations, then the strings, each ended by a NUL.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hb::test {

using MoEntries = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::uint8_t> moFile(const MoEntries& entries, bool bigEndian = false) {
  std::vector<std::uint8_t> out;
  auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
  };
  const auto n = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  for (std::uint32_t w : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(w);
  std::uint32_t at = translations + 8 * n;
  std::string strings;
  for (bool translated : {false, true})
    for (const auto& [english, text] : entries) {
      const std::string& s = translated ? text : english;
      word(static_cast<std::uint32_t>(s.size()));
      word(at + static_cast<std::uint32_t>(strings.size()));
      strings += s;
      strings.push_back('\0');
    }
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

}  // namespace hb::test
