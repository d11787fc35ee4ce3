// Quoting outside text (a script word, a file's key) inside an error message, without letting a
// megabyte-long word or stray control bytes through to the terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hb::platform {

// Longest part of a word an error message shows; enough to recognise any word of ours.
inline constexpr std::size_t kMaxQuotedChars = 80;

// "word" in double quotes; past kMaxQuotedChars the word is cut (never inside a UTF-8
// character) and "..." plus the number of bytes left out follows. Control bytes show as '?'.
inline std::string quoteWord(std::string_view word) {
  std::size_t keep = word.size();
  if (keep > kMaxQuotedChars) {
    keep = kMaxQuotedChars;
    while (keep > 0 && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out = "\"";
  for (char c : word.substr(0, keep)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  out += '"';
  if (keep < word.size()) out += "... (" + std::to_string(word.size() - keep) + " more bytes)";
  return out;
}

}  // namespace hb::platform
