// A bounded meter (stamina, charge, progress): a current value between a minimum and a maximum,
// with optional overflow past either bound, integer modes, partitions whose bounds come from
// formulas, and a policy for what the current value does when a bound moves.
#pragma once

#include "framework/values/percentage.h"

#include <functional>
#include <string>

namespace Tavrin {

class Gauge {
 public:
  // The lower or upper bound of partition `partition`, given the gauge's minimum or maximum.
  using PartitionFormula = std::function<float(float value, int partition)>;

  enum class ScalePolicy { Unchanged = 0, Additive = 1, Scale = 2 };
  enum class GaugeType { Default = 0, ForceCeilInteger = 1, ForceFloorInteger = 2, ForceRoundInteger = 3 };

  // Every partition spans the whole gauge.
  static float DefaultValueFormula(float value, int partition);

  // The larger argument is the maximum; the gauge starts full.
  Gauge(float max, float min);
  // The same with the bounds passed through the integer mode `type`.
  Gauge(int max, int min, GaugeType type);

  // The stored value as the integer mode shows it.
  float CurrentValue() const { return IntegerByType(currentValue_); }
  // Clamped to the bounds that do not overflow, mapped, stored; the partition follows.
  void SetCurrentValue(float value);

  float currentValue() const { return currentValue_; }  // as stored, before the mapping
  float maxValue() const { return maxValue_; }
  float minValue() const { return minValue_; }
  int partitions() const { return partitions_; }
  bool allowOverflowMax() const { return allowOverflowMax_; }
  bool allowOverflowMin() const { return allowOverflowMin_; }
  int currentPartition() const { return currentPartition_; }
  ScalePolicy scalePolicy() const { return scalePolicy_; }
  GaugeType gaugeType() const { return gaugeType_; }

  void SetOverflow(bool minOverflow, bool maxOverflow);
  // An empty formula stands for the default one.
  void SetPartitions(int totalPartitions, PartitionFormula minValueFormula, PartitionFormula maxValueFormula);
  // These store the setting only; the current value is not mapped again.
  void SetScalePolicy(ScalePolicy policy) { scalePolicy_ = policy; }
  void SetGaugeType(GaugeType type) { gaugeType_ = type; }

  // Floor, ceiling or half-to-even rounding by the integer mode; Default leaves the value.
  float IntegerByType(float value) const;

  void ChangeMaxValue(float newValue);
  void ChangeMinValue(float newValue);
  // The last partition whose [lower, upper) holds the stored value; unchanged when none does.
  void UpdateCurrentPartition();

  // Where the current value sits between the bounds, 0 to 1; 0 when the bounds are equal.
  float GetProportion() const;
  // The same within the current partition; 0 when its bounds are equal.
  float GetPartitionalGaugeProgress() const;
  float GetPartitionalCurrentValue() const;

  bool IsFull() const { return CurrentValue() >= maxValue_; }
  bool IsEmpty() const { return CurrentValue() <= minValue_; }
  void RefillAll() { SetCurrentValue(maxValue_); }
  void ConsumeAll() { SetCurrentValue(minValue_); }
  void RefillByPortion(float portion) { SetCurrentValue(CurrentValue() + (maxValue_ - minValue_) * portion); }
  void ConsumeByPortion(float portion) {
    SetCurrentValue(CurrentValue() - (maxValue_ - minValue_) * portion);
  }
  float Capacity() const { return maxValue_ - minValue_; }

  // "7.5 / 10"
  std::string ToString() const;
  Percentage ToPercentage() const { return Percentage(GetProportion()); }
  std::string ToPercentageString() const { return ToPercentage().ToString(); }

 private:
  float currentValue_ = 0;
  float maxValue_ = 0;
  float minValue_ = 0;
  int partitions_ = 1;
  bool allowOverflowMax_ = false;
  bool allowOverflowMin_ = false;
  int currentPartition_ = 0;
  PartitionFormula minValueFormula_ = DefaultValueFormula;
  PartitionFormula maxValueFormula_ = DefaultValueFormula;
  ScalePolicy scalePolicy_ = ScalePolicy::Unchanged;
  GaugeType gaugeType_ = GaugeType::Default;
};

}  // namespace Tavrin
