// Closed intervals of floats and of integers: note windows of song time, settings bounds, and the
// "1~5" range text that tables and settings write. Ends are always in order after construction.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace Tavrin {

class IntegerRange;

class FloatRange {
 public:
  // The open ends: these values stand for "no lower bound" and "no upper bound" in the texts.
  static constexpr float kOpenMin = std::numeric_limits<float>::lowest();
  static constexpr float kOpenMax = std::numeric_limits<float>::max();

  explicit FloatRange(float value) : min_(value), max_(value) {}
  // The smaller argument becomes the minimum.
  FloatRange(float min, float max);

  float Min() const { return min_; }
  float Max() const { return max_; }

  // Raises the minimum to at least `min`, pulling the maximum along when it passes it.
  void ClampMin(float min);
  // Lowers the maximum to at most `max`, pulling the minimum along when it passes it.
  void ClampMax(float max);

  bool InRange(float val) const { return min_ <= val && val <= max_; }
  bool InRange(const FloatRange& range) const { return range.min_ >= min_ && range.max_ <= max_; }
  // True when the two share at least one point, shared ends included.
  bool Overlap(const FloatRange& range) const;

  float Mean() const { return (max_ + min_) * 0.5f; }
  float GetRangeSize() const { return max_ - min_; }
  // Uniform over [min, max], both ends included; finite even for the fully open range.
  float GetRandomValue() const;

  // "3", "~", "3~", "~7" or "1~5".
  std::string Serialize() const;
  // "Range from (1) to (5)", open ends as "Min" and "Max".
  std::string ToString() const;

  bool operator==(const FloatRange&) const = default;

 private:
  float min_;
  float max_;
};

class IntegerRange {
 public:
  static constexpr int32_t kOpenMin = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kOpenMax = std::numeric_limits<int32_t>::max();

  IntegerRange(int32_t min, int32_t max);

  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  void ClampMin(int32_t min);
  void ClampMax(int32_t max);

  bool InRange(int32_t val) const { return min_ <= val && val <= max_; }
  // Half the sum of the ends, rounded up: [1, 4] gives 3, [-3, 0] gives -1. Exact for every
  // range, however far apart its ends are.
  int32_t Mean() const;
  // How many integers the range holds. 64-bit, because the fully open range holds 2^32.
  int64_t GetRangeSize() const { return int64_t{max_} - int64_t{min_} + 1; }
  // Uniform over [min, max], both ends included.
  int32_t GetRandomValue() const;

  std::string Serialize() const;
  std::string ToString() const;

  bool operator==(const IntegerRange&) const = default;

 private:
  int32_t min_;
  int32_t max_;
};

// Arithmetic end by end. Every result goes through the two-value constructor, so a negative
// factor swaps the ends back into order. Integer ends wrap around as 32-bit two's complement
// does; integer ends computed from floats are truncated toward zero and saturate at the integer
// range (NaN gives 0).
FloatRange operator+(const FloatRange& a, const FloatRange& b);
FloatRange operator+(const FloatRange& a, const IntegerRange& b);
FloatRange operator+(const FloatRange& a, float b);
FloatRange operator-(const FloatRange& a, const FloatRange& b);
FloatRange operator-(const FloatRange& a, const IntegerRange& b);
FloatRange operator-(const FloatRange& a, float b);
FloatRange operator*(const FloatRange& a, float b);

IntegerRange operator+(const IntegerRange& a, const IntegerRange& b);
IntegerRange operator+(const IntegerRange& a, int32_t b);
IntegerRange operator+(const IntegerRange& a, const FloatRange& b);
IntegerRange operator-(const IntegerRange& a, const IntegerRange& b);
IntegerRange operator-(const IntegerRange& a, int32_t b);
IntegerRange operator-(const IntegerRange& a, const FloatRange& b);

}  // namespace Tavrin
