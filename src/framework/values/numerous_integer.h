// A large number, such as an idle counter far past the float range: a one-digit mantissa and a
// decimal exponent, carryingValue × 10^digit. Results are always normalised: the mantissa's
// magnitude lies in [1, 10), or the number is 0 with exponent 0. Infinities and NaN (a division by
// zero, a product past the largest exponent) are kept in the mantissa with exponent 0.
#pragma once

#include <cstdint>
#include <string>

namespace Tavrin {

struct NumerousInteger {
  enum class Notation { Normal = 0, Scientific = 1, Alphabetic = 2 };

  float carryingValue = 0;  // the mantissa
  int32_t digit = 0;        // the decimal exponent

  NumerousInteger() = default;
  explicit NumerousInteger(float value);
  // The value times 10^digitScientific.
  NumerousInteger(float value, int32_t digitScientific);
  // The value times the power that the letter names (see AlphabeticToScientific): 2.5 and 'K' is 2500.
  NumerousInteger(float value, char digitAlphabetic);

  // 'K' 3, 'M' 6, 'B' 9, 'T' 12; 'a' to 'z' give 0 to 25; any other character 0.
  static int32_t AlphabeticToScientific(char ch);
  // Splits a float into a mantissa of magnitude [1, 10) (the result) and a decimal exponent.
  // Zero gives 0 and 0; infinities and NaN give themselves and 0.
  static float FormatToOneDigit(float input, int32_t& eOutput);

  // Normalises the fields again in place, for a value whose fields were set by hand.
  void Convert();

  // Scientific with forTMP: "1.500x10e3". Scientific without it: "1.5E3". Normal: plain decimal
  // ("1500", "0.25") while the exponent lies in [-6, 20], else the scientific form. Alphabetic:
  // the thousands letters of AlphabeticToScientific ("150", "1.5K", "25M", "999B", "1T") up to the
  // T group, else the scientific form. Non-finite values read "NaN", "Infinity", "-Infinity".
  std::string ToString(Notation notation, bool forTMP) const;
  std::string ToString() const { return ToString(Notation::Scientific, false); }

  bool operator==(const NumerousInteger&) const = default;
};

// Exact up to the float mantissa: operands are aligned on the larger exponent, so numbers of
// very different size add as the larger one. Exponents that pass the 32-bit range give an
// infinity (too large) or 0 (too small).
NumerousInteger operator+(const NumerousInteger& a, const NumerousInteger& b);
NumerousInteger operator-(const NumerousInteger& a, const NumerousInteger& b);
NumerousInteger operator*(const NumerousInteger& a, const NumerousInteger& b);
NumerousInteger operator/(const NumerousInteger& a, const NumerousInteger& b);
NumerousInteger operator-(const NumerousInteger& a);

}  // namespace Tavrin
