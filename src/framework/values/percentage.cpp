/*
 * Turns percent text into a fraction and back: parsing divides by 100, printing multiplies by 100,
 * and text that does not parse leaves the fraction at 0 with the error flag set.
 */
#include "framework/values/percentage.h"

#include "engine/core/checked.h"
#include "engine/core/format.h"

namespace Tavrin {

Percentage::Percentage(std::string_view percentageString) {
  std::string_view number = percentageString;
  while (!number.empty() && number.back() == '%') number.remove_suffix(1);
  if (auto value = engine::ParseFloat(number)) {
    floatingNumber = *value / 100.0f;
  } else {
    errorParsed = true;
  }
}

bool Percentage::TryParse(std::string_view parse, Percentage& percentage) {
  // Replaces the whole target, so a failed parse also discards the fraction it held before.
  percentage = Percentage(parse);
  return !percentage.errorParsed;
}

std::string Percentage::ToString() const { return ToString("{0:0}%"); }

std::string Percentage::ToString(std::string_view format) const {
  return engine::FormatOrPattern(format, floatingNumber * 100.0f);
}

Percentage::operator int() const { return engine::ToIntSaturated(floatingNumber); }

}  // namespace Tavrin
