// The "Unlock Requirement" cell that several tables share: what is asked and how much of it. Each
// table's own requirement derives from it and adds the rule by which it is met.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace Aerivale {

template <class Requirement>
struct RequirementCell {
  std::string requireObject;
  int32_t amount = 0;

  RequirementCell() = default;
  // A negative amount asks for nothing.
  RequirementCell(std::string requireObject, int32_t amount)
      : requireObject(std::move(requireObject)), amount(std::max(amount, 0)) {}

  // The requirement that asks for nothing.
  static const Requirement Empty;

  std::string ToString() const { return "Require: " + requireObject + " Amount: " + std::to_string(amount); }
};

template <class Requirement>
inline const Requirement RequirementCell<Requirement>::Empty{};

}  // namespace Aerivale
