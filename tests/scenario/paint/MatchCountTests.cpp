// The rating's count in each build this processor runs, held to the rule pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "paint/MatchCount.h"

namespace hb::test {
namespace {

// Random pixels crowded at the edges the builds must tell apart: channels exactly on the
// threshold and one past it, each way; transparent and opaque black references and the
// near-misses beside them (alpha 1 and 254, black with alpha 254, a black whose red is 1);
// flags 0 and nonzero values other than 1.
struct Stretch {
  std::vector<std::uint8_t> ref, work, marks;
};

Stretch randomStretch(std::mt19937& rng, std::size_t pixels, int t) {
  Stretch s{std::vector<std::uint8_t>(4 * pixels), std::vector<std::uint8_t>(4 * pixels), std::vector<std::uint8_t>(pixels)};
  auto byte = [&rng] { return static_cast<std::uint8_t>(rng() & 0xFF); };
  for (std::size_t i = 0; i < pixels; ++i) {
    std::uint8_t* c = &s.ref[4 * i];
    for (int k = 0; k < 4; ++k) c[k] = byte();
    switch (rng() % 8) {
      case 0: c[3] = 0; break;
      case 1: c[0] = c[1] = c[2] = 0, c[3] = 255; break;
      case 2: c[0] = c[1] = c[2] = 0, c[3] = rng() % 2 ? 254 : 1; break;
      case 3: c[0] = 1, c[1] = c[2] = 0, c[3] = 255; break;
      case 4: c[3] = rng() % 2 ? 1 : 255; break;
      default: break;
    }
    std::uint8_t* w = &s.work[4 * i];
    for (int k = 0; k < 3; ++k) {
      const int steps[] = {0, t, t + 1, -t, -t - 1, static_cast<int>(rng() % 511) - 255};
      const int v = c[k] + steps[rng() % 6];
      w[k] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    w[3] = byte();
    const std::uint8_t flags[] = {0, 0, 1, 1, 1, 2, 255};
    s.marks[i] = flags[rng() % 7];
  }
  return s;
}

std::int64_t ruleCount(const Stretch& s, std::size_t from, std::size_t count, int t) {
  std::int64_t matched = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const std::uint8_t* c = &s.ref[4 * i];
    const std::uint8_t* w = &s.work[4 * i];
    const bool tested = c[3] != 0 && !(c[3] == 255 && c[0] == 0 && c[1] == 0 && c[2] == 0);
    bool within = true;
    for (int k = 0; k < 3; ++k) within = within && std::abs(c[k] - w[k]) <= t;
    matched += s.marks[i] != 0 && tested && within;
  }
  return matched;
}

TEST(MatchCount, EveryBuildCountsWhatTheRuleCountsAtEverySizeOffsetAndThreshold) {
  const auto counters = matchCounters();
  ASSERT_GE(counters.size(), 2u);
  EXPECT_STREQ(counters.back().name, "plain");
  std::mt19937 rng(16);
  // Sizes about the wide builds' rounds of 4, 8 and 32 pixels and their look-ahead of 1024,
  // starting off their alignment.
  const std::size_t sizes[] = {0, 1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 65, 100, 1027, 4099};
  for (const int t : {0, 1, 7, 127, 128, 200, 254, 255})
    for (const std::size_t n : sizes)
      for (const std::size_t from : {0u, 1u, 3u}) {
        const Stretch s = randomStretch(rng, from + n, t);
        const std::int64_t expected = ruleCount(s, from, n, t);
        if (n > 1000) {
          ASSERT_GT(expected, static_cast<std::int64_t>(n / 20)) << "the stretch has matches to count";
        }
        for (const MatchCounter& c : counters)
          EXPECT_EQ(c.count(s.ref.data() + 4 * from, s.work.data() + 4 * from, s.marks.data() + from, n,
                            static_cast<std::uint8_t>(t)),
                    expected)
              << c.name << ": " << n << " pixels from " << from << ", threshold " << t;
      }
}

}  // namespace
}  // namespace hb::test
