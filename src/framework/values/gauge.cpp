/*
 * Stores a value measured against two bounds and caches the index of the partition it falls in.
 * SetCurrentValue clamps, maps by the integer mode and stores, then has that index worked out
 * again; new formulas and moved bounds end in the same search. The whole-gauge proportion reads
 * the mapped value, while the partition readers combine the stored value with the formulas at the
 * cached index.
 */
#include "framework/values/gauge.h"

#include "engine/core/checked.h"
#include "engine/core/format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavrin {

float Gauge::DefaultValueFormula(float value, int /*partition*/) { return value; }

Gauge::Gauge(float max, float min) : maxValue_(std::max(max, min)), minValue_(std::min(max, min)) {
  // Set directly, so no partition search runs here and the index begins at 0.
  currentValue_ = maxValue_;
}

Gauge::Gauge(int max, int min, GaugeType type) : gaugeType_(type) {
  maxValue_ = IntegerByType(static_cast<float>(std::max(max, min)));
  minValue_ = IntegerByType(static_cast<float>(std::min(max, min)));
  currentValue_ = maxValue_;
}

void Gauge::SetCurrentValue(float value) {
  if (!allowOverflowMin_ && value < minValue_) value = minValue_;
  if (!allowOverflowMax_ && value > maxValue_) value = maxValue_;
  currentValue_ = IntegerByType(value);
  UpdateCurrentPartition();
}

void Gauge::SetOverflow(bool minOverflow, bool maxOverflow) {
  allowOverflowMin_ = minOverflow;
  allowOverflowMax_ = maxOverflow;
}

void Gauge::SetPartitions(int totalPartitions, PartitionFormula minValueFormula,
                          PartitionFormula maxValueFormula) {
  partitions_ = totalPartitions;
  // Calling an empty std::function throws, so the default takes its place before the search calls
  // both formulas unchecked.
  minValueFormula_ = minValueFormula ? std::move(minValueFormula) : PartitionFormula(DefaultValueFormula);
  maxValueFormula_ = maxValueFormula ? std::move(maxValueFormula) : PartitionFormula(DefaultValueFormula);
  UpdateCurrentPartition();
}

// Ceiling and floor follow the number line, so -2.5 becomes -2 or -3; half-to-even takes 2.5 to 2
// and 3.5 to 4.
float Gauge::IntegerByType(float value) const {
  switch (gaugeType_) {
    case GaugeType::ForceCeilInteger: return std::ceil(value);
    case GaugeType::ForceFloorInteger: return std::floor(value);
    case GaugeType::ForceRoundInteger: return static_cast<float>(engine::RoundHalfEven(value));
    case GaugeType::Default: break;
  }
  return value;
}

void Gauge::ChangeMaxValue(float newValue) {
  switch (scalePolicy_) {
    case ScalePolicy::Additive: SetCurrentValue((newValue - maxValue_) + CurrentValue()); break;
    case ScalePolicy::Scale:
      // Needs the old maximum, which is why the field is assigned later: a stored 4 with the
      // maximum going from 10 to 15 is multiplied by 1.5 and becomes 6. A maximum of 0 would
      // divide by zero, so the value then stays.
      if (maxValue_ != 0) currentValue_ *= 1 + (newValue - maxValue_) / maxValue_;
      break;
    case ScalePolicy::Unchanged: break;
  }
  maxValue_ = newValue;
  UpdateCurrentPartition();
}

void Gauge::ChangeMinValue(float newValue) {
  switch (scalePolicy_) {
    case ScalePolicy::Additive: SetCurrentValue((newValue - minValue_) + CurrentValue()); break;
    case ScalePolicy::Scale:
      if (minValue_ != 0) currentValue_ *= 1 + (newValue - minValue_) / minValue_;
      break;
    case ScalePolicy::Unchanged: break;
  }
  minValue_ = newValue;
  UpdateCurrentPartition();
}

void Gauge::UpdateCurrentPartition() {
  for (int p = 0; p < partitions_; ++p) {
    float lo = minValueFormula_(minValue_, p);
    float hi = maxValueFormula_(maxValue_, p);
    if (lo <= currentValue_ && currentValue_ < hi) currentPartition_ = p;
  }
}

// With bounds 2 and 10, a value of 4 gives 2 / 8 = 0.25. Overflow can carry the result below 0 or
// above 1.
float Gauge::GetProportion() const {
  if (maxValue_ == minValue_) return 0;
  return (CurrentValue() - minValue_) / (maxValue_ - minValue_);
}

float Gauge::GetPartitionalGaugeProgress() const {
  float lo = minValueFormula_(minValue_, currentPartition_);
  float hi = maxValueFormula_(maxValue_, currentPartition_);
  if (hi == lo) return 0;
  return (currentValue_ - lo) / (hi - lo);
}

float Gauge::GetPartitionalCurrentValue() const {
  return currentValue_ - minValueFormula_(minValue_, currentPartition_);
}

std::string Gauge::ToString() const {
  return engine::ToText(currentValue_) + " / " + engine::ToText(maxValue_);
}

}  // namespace Tavrin
