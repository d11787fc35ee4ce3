// What the processor the program runs on can do, asked once: code with a faster build for newer
// processors picks it at run time, so one binary runs everywhere.
#pragma once

namespace hb::platform {

// AVX2 (eight 32-bit lanes a vector), on x86-64 built by GCC or Clang; false anywhere else.
inline bool hasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

}  // namespace hb::platform
