// Decimal text of floating-point numbers that never follows the locale: stored values and script
// arguments must read the same on a German phone. (Not std::from_chars/to_chars for floats: the
// web toolchain's standard library has only their integer forms.)
#pragma once
#include <string>
#include <string_view>

namespace hb::platform {

// Parses all of `text` as a decimal or scientific number ("0.5", "-2", "1e-3", also "inf" and
// "nan" as std::from_chars does). False, with `out` unchanged, when any character is left over,
// the text is empty, or the value is out of float's range.
bool parseFloatText(std::string_view text, float& out);

// `value` with at most `significantDigits` significant digits, shortest form ("%g"-like:
// "0.5", "1e-07", "12.25").
std::string formatFloatText(float value, int significantDigits);

}  // namespace hb::platform
