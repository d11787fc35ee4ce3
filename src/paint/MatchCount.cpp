#include "paint/MatchCount.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "paint/RegionReference.h"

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

// Eight pixels at once with the compiler's portable vector types, for any processor: a pixel is
// one 32-bit lane, whose masks are built from byte patterns so that byte order does not matter.
// The eight painted flags arrive as two 32-bit words, and lane k takes its flag by a shift of
// its own from its word, which keeps the widening in vector registers (a byte shuffle would be
// taken apart byte by byte where the processor has none).
std::int64_t countPortable(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* marks, std::size_t count,
                           std::uint8_t t) {
  constexpr int kPixels = 8;
  using U8xN = std::uint8_t __attribute__((vector_size(4 * kPixels)));
  using U32xN = std::uint32_t __attribute__((vector_size(4 * kPixels)));
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const std::uint8_t alphaBytes[4] = {0, 0, 0, 255};
  std::uint32_t alphaWord;
  std::memcpy(&alphaWord, alphaBytes, 4);
  U32xN alphaMask, zero;  // alphaMask is also opaque black
  for (int k = 0; k < kPixels; ++k) {
    alphaMask[k] = alphaWord;
    zero[k] = 0;
  }
  U8xN limit;
  for (int k = 0; k < 4 * kPixels; ++k) limit[k] = t;
  // Shifts: lane k's flag within its half of the eight flags.
  U32xN flagShift;
  for (int k = 0; k < kPixels; ++k) flagShift[k] = static_cast<std::uint32_t>(kLittle ? 8 * (k % 4) : 24 - 8 * (k % 4));

  U32xN acc = zero;
  std::size_t i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    std::uint32_t flagWords[2];
    std::memcpy(flagWords, marks + i, sizeof flagWords);
    const U32xN halves = {flagWords[0], flagWords[0], flagWords[0], flagWords[0],
                          flagWords[1], flagWords[1], flagWords[1], flagWords[1]};
    const U32xN flags = (halves >> flagShift) & 0xFFu;
    U8xN a, b;
    std::memcpy(&a, ref + 4 * i, sizeof a);
    std::memcpy(&b, work + 4 * i, sizeof b);
    // |a - b| per byte, and whether it is within the threshold (max(d, t) == t).
    const U8xN hi = (a > b) ? a : b, lo = (a > b) ? b : a;
    const U8xN diff = hi - lo;
    const U8xN within = ((diff > limit) ? diff : limit) == limit;
    U32xN withinWords, refWords;
    std::memcpy(&withinWords, &within, sizeof within);
    std::memcpy(&refWords, &a, sizeof a);
    const U32xN match = (withinWords | alphaMask) == ~zero;  // alpha is not compared
    const U32xN untested = ((refWords & alphaMask) == zero) | (refWords == alphaMask);
    const U32xN unpainted = flags == zero;
    acc -= match & ~(untested | unpainted);  // lanes are -1 where true
  }
  std::int64_t matched = 0;
  for (int k = 0; k < kPixels; ++k) matched += acc[k];
  return matched + countPlain(ref + 4 * i, work + 4 * i, marks + i, count - i, t);
}

#ifdef HB_MATCH_COUNT_AVX2
// With AVX2, eight pixels take eight instructions, so the count keeps up with reading its
// bytes. A pixel is one 32-bit lane (x86 is little-endian: alpha is its top byte), and the
// result is one sign bit a lane, collected into a bit mask where the painted flags join it:
//  - the working pixel's alpha is set to 255 before the difference, so the alpha byte of
//    |ref - work| is 255 - alpha, which is past a limit of 254 exactly when the reference is
//    transparent; red, green and blue are past theirs when they differ by more than t;
//  - what is left past the limits is a lane of at most 0x01FFFFFF, nonzero for a pixel that
//    does not match, so its negation has the sign bit of "no match", and subtracting it from
//    the opaque-black test (-1 or 0) keeps that bit set for opaque black too.
__attribute__((target("avx2"), always_inline)) inline unsigned missesAvx2(const std::uint8_t* ref, const std::uint8_t* work,
                                                                          __m256i limit) {
  const __m256i opaqueBlack = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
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
  const std::uint32_t limitWord = t | t << 8 | t << 16 | 254u << 24;
  const __m256i limit = _mm256_set1_epi32(static_cast<int>(limitWord));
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
    misses |= missesAvx2(ref + 4 * i, work + 4 * i, limit) | missesAvx2(ref + 4 * i + 32, work + 4 * i + 32, limit) << 8 |
              missesAvx2(ref + 4 * i + 64, work + 4 * i + 64, limit) << 16 |
              missesAvx2(ref + 4 * i + 96, work + 4 * i + 96, limit) << 24;
    matched += 32 - std::popcount(misses);
  }
  for (; i + 8 <= count; i += 8) {
    std::int64_t flagWord;
    std::memcpy(&flagWord, marks + i, sizeof flagWord);
    const __m128i flags = _mm_cvtsi64_si128(flagWord);
    const unsigned unpainted = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128()))) & 0xFFu;
    matched += 8 - std::popcount(unpainted | missesAvx2(ref + 4 * i, work + 4 * i, limit));
  }
  return matched + countPlain(ref + 4 * i, work + 4 * i, marks + i, count - i, t);
}
#endif

}  // namespace

std::span<const MatchCounter> matchCounters() {
  static const MatchCounter portable{"portable", countPortable}, plain{"plain", countPlain};
#ifdef HB_MATCH_COUNT_AVX2
  static const MatchCounter withAvx2[] = {{"avx2", countAvx2}, portable, plain};
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return withAvx2;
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
