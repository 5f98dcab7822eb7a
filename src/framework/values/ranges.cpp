#include "framework/values/ranges.h"

#include "engine/core/checked.h"
#include "engine/core/format.h"
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {
namespace {

// The range text shared by both kinds: the same tests, in this order, with their own open ends.
template <class T>
std::string RangeText(T min, T max, T openMin, T openMax) {
  if (min == max) return engine::ToText(min);
  if (min == openMin && max == openMax) return "~";
  if (max == openMax) return engine::ToText(min) + "~";
  if (min == openMin) return "~" + engine::ToText(max);
  return engine::ToText(min) + "~" + engine::ToText(max);
}

template <class T>
std::string RangeDescription(T min, T max, T openMin, T openMax) {
  std::string low = min == openMin ? std::string("Min") : engine::ToText(min);
  std::string high = max == openMax ? std::string("Max") : engine::ToText(max);
  return "Range from (" + low + ") to (" + high + ")";
}

}  // namespace

FloatRange::FloatRange(float min, float max) : min_(std::min(min, max)), max_(std::max(min, max)) {}

void FloatRange::ClampMin(float min) {
  min_ = std::max(min_, min);
  if (min_ > max_) max_ = min_;
}

void FloatRange::ClampMax(float max) {
  max_ = std::min(max_, max);
  if (max_ < min_) min_ = max_;
}

bool FloatRange::Overlap(const FloatRange& range) const {
  return InRange(range.max_) || InRange(range.min_) || (min_ >= range.min_ && max_ <= range.max_);
}

float FloatRange::GetRandomValue() const {
  float span = max_ - min_;
  if (std::isfinite(span)) return std::clamp(engine::Random::Range(min_, max_), min_, max_);
  // The span of a range wider than half the float range is infinite in floats; in doubles it is
  // not, so the draw stays finite and uniform.
  double value = double{min_} + (double{max_} - double{min_}) * double{engine::Random::Value()};
  return std::clamp(static_cast<float>(std::clamp(value, double{min_}, double{max_})), min_, max_);
}

std::string FloatRange::Serialize() const { return RangeText(min_, max_, kOpenMin, kOpenMax); }

std::string FloatRange::ToString() const { return RangeDescription(min_, max_, kOpenMin, kOpenMax); }

IntegerRange::IntegerRange(int32_t min, int32_t max) : min_(std::min(min, max)), max_(std::max(min, max)) {}

void IntegerRange::ClampMin(int32_t min) {
  min_ = std::max(min_, min);
  if (min_ > max_) max_ = min_;
}

void IntegerRange::ClampMax(int32_t max) {
  max_ = std::min(max_, max);
  if (max_ < min_) min_ = max_;
}

int32_t IntegerRange::Mean() const {
  // The sum in 64 bits cannot overflow; (sum + 1) >> 1 is the ceiling of sum / 2 for either sign,
  // and lies between the ends.
  int64_t sum = int64_t{min_} + int64_t{max_};
  return static_cast<int32_t>((sum + 1) >> 1);
}

int32_t IntegerRange::GetRandomValue() const {
  // The engine draws with the upper bound excluded; its bounds are 32-bit, so a range that ends
  // at the largest integer is drawn one lower and shifted back.
  if (max_ < kOpenMax) return engine::Random::Range(min_, max_ + 1);
  if (min_ > kOpenMin) return engine::Random::Range(min_ - 1, max_) + 1;
  return static_cast<int32_t>(static_cast<uint32_t>(engine::Random::NextBits() >> 32));
}

std::string IntegerRange::Serialize() const { return RangeText(min_, max_, kOpenMin, kOpenMax); }

std::string IntegerRange::ToString() const { return RangeDescription(min_, max_, kOpenMin, kOpenMax); }

FloatRange operator+(const FloatRange& a, const FloatRange& b) {
  return FloatRange(a.Min() + b.Min(), a.Max() + b.Max());
}
FloatRange operator+(const FloatRange& a, const IntegerRange& b) {
  return FloatRange(a.Min() + static_cast<float>(b.Min()), a.Max() + static_cast<float>(b.Max()));
}
FloatRange operator+(const FloatRange& a, float b) { return FloatRange(a.Min() + b, a.Max() + b); }
FloatRange operator-(const FloatRange& a, const FloatRange& b) {
  return FloatRange(a.Min() - b.Min(), a.Max() - b.Max());
}
FloatRange operator-(const FloatRange& a, const IntegerRange& b) {
  return FloatRange(a.Min() - static_cast<float>(b.Min()), a.Max() - static_cast<float>(b.Max()));
}
FloatRange operator-(const FloatRange& a, float b) { return FloatRange(a.Min() - b, a.Max() - b); }
FloatRange operator*(const FloatRange& a, float b) { return FloatRange(a.Min() * b, a.Max() * b); }

IntegerRange operator+(const IntegerRange& a, const IntegerRange& b) {
  return IntegerRange(engine::WrappingAdd(a.Min(), b.Min()), engine::WrappingAdd(a.Max(), b.Max()));
}
IntegerRange operator+(const IntegerRange& a, int32_t b) {
  return IntegerRange(engine::WrappingAdd(a.Min(), b), engine::WrappingAdd(a.Max(), b));
}
IntegerRange operator+(const IntegerRange& a, const FloatRange& b) {
  return IntegerRange(engine::ToIntSaturated(static_cast<float>(a.Min()) + b.Min()),
                      engine::ToIntSaturated(static_cast<float>(a.Max()) + b.Max()));
}
IntegerRange operator-(const IntegerRange& a, const IntegerRange& b) {
  return IntegerRange(engine::WrappingSub(a.Min(), b.Min()), engine::WrappingSub(a.Max(), b.Max()));
}
IntegerRange operator-(const IntegerRange& a, int32_t b) {
  return IntegerRange(engine::WrappingSub(a.Min(), b), engine::WrappingSub(a.Max(), b));
}
IntegerRange operator-(const IntegerRange& a, const FloatRange& b) {
  return IntegerRange(engine::ToIntSaturated(static_cast<float>(a.Min()) - b.Min()),
                      engine::ToIntSaturated(static_cast<float>(a.Max()) - b.Max()));
}

}  // namespace Tavrin
