// The rating's count: how many pixels of a stretch are painted and match the reference colouring,
// one pixel at a time as the rule reads and in the wide builds that rate a whole picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace hb {

// How many of `count` pixels have been painted (`marks` nonzero), are tested in the reference
// `ref` (neither transparent nor opaque black) and match the working image `work` within `t` on
// red, green and blue. Pixels are four bytes (red, green, blue, alpha), flags one byte. Runs the
// fastest build this processor has.
std::int64_t countMatches(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                          std::uint8_t t);

// One build of the count; each gives the same number for every input.
struct MatchCounter {
  const char* name;
  std::int64_t (*count)(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                        std::uint8_t t);
};

// The builds this processor can run, countMatches's choice first, the plain rule last (so tests
// can hold each to the rule).
std::span<const MatchCounter> matchCounters();

}  // namespace hb
