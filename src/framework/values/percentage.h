// A fraction read from and written as a percent text: "50%" and "50" both hold 0.5, and 0.125
// prints as "13%". A text that is not a number holds 0 and remembers that it failed.
#pragma once

#include <string>
#include <string_view>

namespace Tavrin {

struct Percentage {
  float floatingNumber = 0;  // 1 is 100 %
  bool errorParsed = false;  // the text it was read from was not a number

  Percentage() = default;
  // Trailing '%' signs are dropped and the rest read as an invariant number.
  explicit Percentage(std::string_view percentageString);
  Percentage(float fraction) : floatingNumber(fraction) {}  // NOLINT: a fraction reads as a percentage
  Percentage(double fraction) : floatingNumber(static_cast<float>(fraction)) {}  // NOLINT
  Percentage(int fraction) : floatingNumber(static_cast<float>(fraction)) {}     // NOLINT: 1 is 100 %

  // Builds the percentage from the text in every case; true when the text read.
  static bool TryParse(std::string_view parse, Percentage& percentage);

  // The percent as a whole number, halves away from zero: "13%".
  std::string ToString() const;
  // The percent (not the fraction) through a composite format such as "{0:F1} %"; a malformed
  // format comes back unchanged.
  std::string ToString(std::string_view format) const;

  bool Invalid() const { return errorParsed; }

  operator float() const { return floatingNumber; }  // NOLINT: used wherever a fraction is
  // Truncated toward zero, saturating: 0.75 gives 0.
  explicit operator int() const;
};

}  // namespace Tavrin
