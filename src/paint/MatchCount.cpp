#include "paint/MatchCount.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "paint/RegionReference.h"
#include "platform/core/Processor.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HB_MATCH_COUNT_AVX2 1
#include <immintrin.h>
#endif

namespace hb {

namespace {

// The rule, one pixel at a time: CompareThreshold on each of the three channels of a painted,
// tested pixel. Paper that no stamp has touched never matches, however close its white is to
// the reference. The wide builds count their last few pixels with it.
std::int64_t countPlain(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                        std::uint8_t t) {
  auto within = [t](std::uint8_t x, std::uint8_t y) { return (x > y ? x - y : y - x) <= t; };
  std::int64_t matched = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* c = ref + 4 * i;
    const std::uint8_t* w = work + 4 * i;
    matched += marks[i] && RegionReference::tested(c) && within(c[0], w[0]) && within(c[1], w[1]) && within(c[2], w[2]);
  }
  return matched;
}

// The wide builds test the three channels and the reference's transparency in one difference:
//  - the working pixel's alpha is set to 255 first, so the alpha byte of |ref - work| is
//    255 - alpha, which is past a limit of 254 exactly when the reference is transparent;
//    red, green and blue are past theirs when they differ by more than t;
//  - what lies past the limits, max(d, limit) - limit, is then a pixel of zeros exactly when
//    the channels match and the reference is not transparent, which one comparison of the
//    whole pixel finds; opaque black and the painted flag are tested beside it.
// The limits a byte, and the alpha to set, for four pixels.
struct MatchLimits {
  std::uint8_t limit[16], alpha[16];
  explicit MatchLimits(std::uint8_t t) {
    for (int k = 0; k < 16; ++k) {
      limit[k] = k % 4 == 3 ? 254 : t;
      alpha[k] = k % 4 == 3 ? 255 : 0;
    }
  }
};

// Four pixels at once with the compiler's portable vector types, for any processor (the width
// of SSE2, NEON and WebAssembly's vectors): a pixel is one 32-bit lane, whose masks are built
// from byte patterns so that byte order does not matter. Only what each of them does in one
// instruction is used: byte max and min, subtraction, bit operations and lane equality. (A byte
// compare that is not a max or min, a shift by lane or a shuffle is taken apart byte by byte on
// SSE2: a loop with them rated a picture there 35 times slower than this.) The four painted
// flags arrive as one word in every lane, and lane k keeps byte k of it.
std::int64_t countPortable(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                           std::uint8_t t) {
  constexpr int kPixels = 4;
  using U8xN = std::uint8_t __attribute__((vector_size(4 * kPixels)));
  using U32xN = std::uint32_t __attribute__((vector_size(4 * kPixels)));
  const MatchLimits bytes(t);
  U8xN limit, alpha;
  std::memcpy(&limit, bytes.limit, sizeof limit);
  std::memcpy(&alpha, bytes.alpha, sizeof alpha);
  U32xN opaqueBlack, flagByte;
  std::memcpy(&opaqueBlack, bytes.alpha, sizeof opaqueBlack);
  std::uint8_t flagBytes[4 * kPixels] = {};
  for (int k = 0; k < kPixels; ++k) flagBytes[4 * k + k] = 0xFF;
  std::memcpy(&flagByte, flagBytes, sizeof flagByte);
  const U32xN zero = {};

  U32xN acc = zero;
  std::size_t i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    std::uint32_t flagWord;
    std::memcpy(&flagWord, marks + i, sizeof flagWord);
    U8xN a, b;
    std::memcpy(&a, ref + 4 * i, sizeof a);
    std::memcpy(&b, work + 4 * i, sizeof b);
    b |= alpha;
    const U8xN hi = a > b ? a : b, lo = a > b ? b : a;
    const U8xN diff = hi - lo;
    const U8xN past = (diff > limit ? diff : limit) - limit;
    U32xN pastWords, refWords;
    std::memcpy(&pastWords, &past, sizeof past);
    std::memcpy(&refWords, &a, sizeof a);
    const U32xN unpainted = ((zero + flagWord) & flagByte) == zero;
    acc -= (pastWords == zero) & ~((refWords == opaqueBlack) | unpainted);  // lanes are -1 where true
  }
  std::int64_t matched = 0;
  for (int k = 0; k < kPixels; ++k) matched += acc[k];
  return matched + countPlain(ref + 4 * i, work + 4 * i, marks + i, count - i, t);
}

#ifdef HB_MATCH_COUNT_AVX2
// With AVX2, eight pixels take eight instructions, so the count keeps up with reading its
// bytes. A pixel is one 32-bit lane (x86 is little-endian: alpha is its top byte), and the
// result is one sign bit a lane, collected into a bit mask where the painted flags join it.
// What lies past the limits (a saturating subtraction here) is a lane of at most 0x01FFFFFF,
// nonzero for a pixel that does not match, so its negation has the sign bit of "no match", and
// subtracting it from the opaque-black test (-1 or 0) keeps that bit set for opaque black too.
__attribute__((target("avx2"), always_inline)) inline unsigned missesAvx2(const std::uint8_t* ref, const std::uint8_t* work,
                                                                          __m256i limit, __m256i opaqueBlack) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ref));
  const __m256i b = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(work)), opaqueBlack);
  const __m256i diff = _mm256_or_si256(_mm256_subs_epu8(a, b), _mm256_subs_epu8(b, a));
  const __m256i past = _mm256_subs_epu8(diff, limit);
  const __m256i miss = _mm256_sub_epi32(_mm256_cmpeq_epi32(a, opaqueBlack), past);
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(miss)));
}

// Thirty-two pixels a round: their flags are one load, compared with zero into a mask of the
// unpainted, which the four groups' misses join before one population count. Each round asks
// for the lines of the round kAhead pixels on (kept inside the stretch): the count takes three
// streams at once, which the processor's own prefetching does not keep ahead of from memory
// (a picture beyond the cache rated a quarter slower than its plain read).
__attribute__((target("avx2,popcnt"))) std::int64_t countAvx2(const std::uint8_t* ref, const std::uint8_t* work,
                                                              const std::uint8_t* marks, std::size_t count, std::uint8_t t) {
  const MatchLimits bytes(t);
  const __m256i limit = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.limit)));
  const __m256i opaqueBlack = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.alpha)));
  constexpr std::size_t kAhead = 1024;
  std::int64_t matched = 0;
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const std::size_t ahead = std::min(i + kAhead, count - 32);
    _mm_prefetch(reinterpret_cast<const char*>(ref + 4 * ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(ref + 4 * ahead + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(work + 4 * ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(work + 4 * ahead + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(marks + ahead), _MM_HINT_T0);
    const __m256i flags = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(marks + i));
    std::uint32_t misses = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(flags, _mm256_setzero_si256())));
    const std::uint8_t *r = ref + 4 * i, *w = work + 4 * i;
    misses |= missesAvx2(r, w, limit, opaqueBlack) | missesAvx2(r + 32, w + 32, limit, opaqueBlack) << 8 |
              missesAvx2(r + 64, w + 64, limit, opaqueBlack) << 16 | missesAvx2(r + 96, w + 96, limit, opaqueBlack) << 24;
    matched += 32 - std::popcount(misses);
  }
  for (; i + 8 <= count; i += 8) {
    std::int64_t flagWord;
    std::memcpy(&flagWord, marks + i, sizeof flagWord);
    const __m128i flags = _mm_cvtsi64_si128(flagWord);
    const unsigned unpainted = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128()))) & 0xFFu;
    matched += 8 - std::popcount(unpainted | missesAvx2(ref + 4 * i, work + 4 * i, limit, opaqueBlack));
  }
  // GCC 12 puts no vzeroupper in this function, so the upper halves of the vector registers
  // stayed in use after it, and while they were, the program's SSE code ran four times slower
  // on this machine (the portable count's benchmark showed it).
  _mm256_zeroupper();
  return matched + countPlain(ref + 4 * i, work + 4 * i, marks + i, count - i, t);
}
#endif

}  // namespace

std::span<const MatchCounter> matchCounters() {
  static const MatchCounter portable{"portable", countPortable}, plain{"plain", countPlain};
#ifdef HB_MATCH_COUNT_AVX2
  static const MatchCounter withAvx2[] = {{"avx2", countAvx2}, portable, plain};
  if (platform::hasAvx2() && __builtin_cpu_supports("popcnt")) return withAvx2;
#endif
  static const MatchCounter without[] = {portable, plain};
  return without;
}

std::int64_t countMatches(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                          std::uint8_t t) {
  static const auto best = matchCounters().front().count;
  return best(ref, work, marks, count, t);
}

}  // namespace hb
