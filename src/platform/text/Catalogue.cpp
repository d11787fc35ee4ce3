#include "platform/text/Catalogue.h"

#include <optional>

namespace hb::platform {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;  // magic, revision, count, two table offsets, hash size and offset

Failure broken(const std::string& why) {
  return Failure{"not a usable catalogue: " + why, std::make_error_code(std::errc::illegal_byte_sequence)};
}

// Reads the file's 32-bit words in the byte order its magic number announced.
struct Words {
  std::span<const std::uint8_t> bytes;
  bool bigEndian = false;

  std::uint32_t at(std::size_t offset) const {
    const std::uint8_t* p = bytes.data() + offset;
    return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]
                     : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
  }
  // String `index` of the table at `table`: a (length, offset) pair pointing into the file.
  std::optional<std::string_view> string(std::uint32_t table, std::uint32_t index) const {
    const std::size_t entry = std::size_t{table} + std::size_t{index} * 8;
    const std::size_t length = at(entry), offset = at(entry + 4);
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
  }
};

// Plural entries hold their forms one after another, split by NUL; this game looks only at the
// first (singular) one on both sides.
std::string_view firstForm(std::string_view s) { return s.substr(0, s.find('\0')); }

// The charset named by the header's Content-Type line, "" when it names none.
std::string charsetOf(std::string_view header) {
  constexpr std::string_view kKey = "charset=";
  const std::size_t at = header.find(kKey);
  if (at == std::string_view::npos) return {};
  std::string_view rest = header.substr(at + kKey.size());
  rest = rest.substr(0, rest.find_first_of(" ;\n"));
  std::string lower;
  for (char ch : rest) lower.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  return lower;
}

}  // namespace

Outcome<Catalogue> Catalogue::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes) return broken("only " + std::to_string(bytes.size()) + " bytes");
  Words words{bytes};
  const std::uint32_t magic = words.at(0);
  if (magic == kSwappedMagic) words.bigEndian = true;
  else if (magic != kMagic) return broken("wrong magic number");
  const std::uint32_t major = words.at(4) >> 16;
  if (major > 1) return broken("unknown format revision " + std::to_string(major));

  const std::uint32_t count = words.at(8), originals = words.at(12), translations = words.at(16);
  const std::size_t tableBytes = std::size_t{count} * 8;
  for (std::uint32_t table : {originals, translations})
    if (table > bytes.size() || tableBytes > bytes.size() - table)
      return broken("a table of " + std::to_string(count) + " strings runs past the end of the file");

  Catalogue c;
  c.entries_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto english = words.string(originals, i), translated = words.string(translations, i);
    if (!english || !translated) return broken("string " + std::to_string(i) + " runs past the end of the file");
    // The entry for the empty message is the catalogue's header, not a text of the game.
    if (english->empty()) {
      const std::string charset = charsetOf(*translated);
      if (!charset.empty() && charset != "utf-8") return broken("its texts are in " + charset + ", the game shows UTF-8");
      continue;
    }
    if (translated->empty()) continue;
    c.entries_.emplace(firstForm(*english), firstForm(*translated));
  }
  return c;
}

const std::string* Catalogue::find(std::string_view english) const {
  auto it = entries_.find(english);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace hb::platform
