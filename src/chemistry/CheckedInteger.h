#pragma once
// Exact whole numbers for the reaction balancer: 128-bit integers whose every step is checked.
// A step whose result would not fit throws ExactOverflow instead of wrapping around, so a
// balance is either exact or refused, never wrong. (The values stay within +-(2^127 - 1); the
// one value without a negative counterpart is never made.)

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace torvane {

__extension__ using Int128 = __int128;
__extension__ using UnsignedInt128 = unsigned __int128;

class ExactOverflow : public std::overflow_error {
 public:
  ExactOverflow() : std::overflow_error("whole number too large") {}
};

inline constexpr Int128 kInt128Max = static_cast<Int128>(~static_cast<UnsignedInt128>(0) >> 1);

inline Int128 CheckedAdd(Int128 a, Int128 b) {
  if ((b > 0 && a > kInt128Max - b) || (b < 0 && a < -kInt128Max - b)) throw ExactOverflow();
  return a + b;
}

inline Int128 CheckedNegate(Int128 a) {
  return -a;  // every value kept is within +-kInt128Max
}

inline Int128 CheckedSubtract(Int128 a, Int128 b) {
  return CheckedAdd(a, CheckedNegate(b));
}

inline Int128 Magnitude(Int128 a) {
  return a < 0 ? -a : a;
}

// Checked by division rather than by the compiler's overflow built-ins, whose 128-bit forms
// need a runtime library that not every toolchain links.
inline Int128 CheckedMultiply(Int128 a, Int128 b) {
  if (a == 0 || b == 0) return 0;
  if (Magnitude(a) > kInt128Max / Magnitude(b)) throw ExactOverflow();
  return a * b;
}

inline Int128 Gcd(Int128 a, Int128 b) {
  a = Magnitude(a);
  b = Magnitude(b);
  while (b != 0) {
    const Int128 rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

// Least common multiple of two positive numbers.
inline Int128 CheckedLcm(Int128 a, Int128 b) {
  return CheckedMultiply(a / Gcd(a, b), b);
}

inline bool FitsInt64(Int128 a) {
  return a <= std::numeric_limits<std::int64_t>::max() &&
         a >= -static_cast<Int128>(std::numeric_limits<std::int64_t>::max());
}

inline std::int64_t ToInt64(Int128 a) {
  if (!FitsInt64(a)) throw ExactOverflow();
  return static_cast<std::int64_t>(a);
}

}  // namespace torvane
