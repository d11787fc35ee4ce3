// One language's translations, read from a compiled gettext catalogue (the .mo format that
// msgfmt writes). The reader is our own so that every target, the browser's libc included, reads
// the same files the same way.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class Catalogue {
 public:
  // Every count and offset is checked against the file's size: a truncated or garbage file is
  // a Failure saying what is wrong, never a read outside `bytes`. Entries with an empty
  // translation are left out (msgfmt keeps them for fuzzy or untranslated messages).
  static Outcome<Catalogue> parse(std::span<const std::uint8_t> bytes);

  // The translation of `english`, or null when the catalogue has none.
  const std::string* find(std::string_view english) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
};

}  // namespace hb::platform
