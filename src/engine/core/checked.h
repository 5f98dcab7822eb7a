// Number conversions and integer arithmetic whose result is defined for every input. Tables and
// saves can hold NaN, infinities and values beyond the integer range, and plain C++ conversions and
// signed overflow are undefined for those; game code goes through these helpers instead.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Float to integer, truncating toward zero.
//
// Saturated: NaN gives 0 and a value beyond the range gives the nearest end, so an infinite
// cost stays the largest cost. This is the choice to make for new code.
//
// OrMin: NaN and every value beyond the range give the smallest integer, the CPU's "integer
// indefinite" result that the game's original runtime produces on x86 for such casts. Use it where
// a value must match what that runtime computed (a malformed integer cell reads as the smallest
// 32-bit integer, for instance).
constexpr int32_t ToIntSaturated(double value) {
  if (value != value) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

constexpr int32_t ToIntOrMin(double value) {
  if (value != value || value >= 2147483648.0 || value <= -2147483649.0) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

// -2^63 is a double; the next double below it is 2048 lower, so anything not below -2^63
// truncates into range.
constexpr int64_t ToInt64Saturated(double value) {
  if (value != value) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

constexpr int64_t ToInt64OrMin(double value) {
  if (value != value || value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(value);
}

// Two's complement arithmetic: the result wraps around as the game's unchecked
// integers do (2147483647 + 1 is -2147483648). Computed on unsigned values, where wrapping is
// defined; converting back to signed is modular since C++20.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrappingMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t WrappingNeg(int32_t a) { return WrappingSub(0, a); }

constexpr int64_t WrappingAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t WrappingSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t WrappingMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t WrappingNeg(int64_t a) { return WrappingSub(int64_t{0}, a); }

// Arithmetic that stops at the ends of the range instead of wrapping: counters and totals that
// must never turn negative by overflowing.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
  int64_t difference = int64_t{a} - int64_t{b};
  if (difference > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (difference < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(difference);
}
constexpr int32_t SaturatingMul(int32_t a, int32_t b) {
  int64_t product = int64_t{a} * int64_t{b};
  if (product > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (product < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(product);
}
constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}
constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return difference;
}

// Rounding to a whole number, kept as a floating value.
//
// Half to even ("banker's rounding") is the game's usual rounding: 0.5 and -0.5 give
// 0, 1.5 and 2.5 give 2. It does not depend on the floating-point environment's rounding mode.
inline double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  double part = magnitude - whole;  // exact: whole is at least half of magnitude, or zero
  if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::copysign(whole, value);
}
// Halves away from zero: 0.5 gives 1, -2.5 gives -3.
inline double RoundHalfAwayFromZero(double value) { return std::round(value); }

// Rounding to an integer. Every one saturates as ToIntSaturated does (NaN gives 0).
inline int32_t RoundToInt(double value) { return ToIntSaturated(RoundHalfEven(value)); }
inline int32_t RoundToIntAwayFromZero(double value) { return ToIntSaturated(std::round(value)); }
inline int32_t FloorToInt(double value) { return ToIntSaturated(std::floor(value)); }
inline int32_t CeilToInt(double value) { return ToIntSaturated(std::ceil(value)); }
inline int64_t RoundToInt64(double value) { return ToInt64Saturated(RoundHalfEven(value)); }
inline int64_t FloorToInt64(double value) { return ToInt64Saturated(std::floor(value)); }
inline int64_t CeilToInt64(double value) { return ToInt64Saturated(std::ceil(value)); }

// The value limited to [low, high], tested against low first as the game's helpers do.
// NaN stays NaN: it compares false both ways.
template <class T>
constexpr T Clamp(T value, T low, T high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
template <class T>
constexpr T Clamp01(T value) {
  return Clamp(value, T{0}, T{1});
}

}  // namespace engine
