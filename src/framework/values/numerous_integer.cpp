/*
 * Does arithmetic and text formatting on mantissa and exponent pairs, with one normalising
 * function behind both. The fields are public and may hold any pair, so the binary operators
 * normalise their operands first, then work on mantissas in double and exponents in 64 bits.
 * ToString normalises a copy and deals with non-finite values before it picks a notation, so the
 * text helpers can count on a mantissa that is 0 or has a magnitude in [1, 10).
 */
#include "framework/values/numerous_integer.h"

#include "engine/core/format.h"

#include <cmath>
#include <limits>

namespace Tavrin {
namespace {

// Float keeps a little over 7 decimal digits: an operand 9 or more decades smaller changes less
// than half a unit in the last place of the larger one.
constexpr int64_t kNegligibleDecades = 9;

// Normalises mantissa × 10^exponent. The decades are counted in double, so that a float input
// is split without the rounding of repeated float division; a mantissa that rounds up to 10 as a
// float moves to the next decade.
NumerousInteger Make(double mantissa, int64_t exponent) {
  NumerousInteger result;
  // Must come before the loops: dividing infinity by 10 leaves infinity, so the first loop would
  // never end.
  if (!std::isfinite(mantissa)) {
    result.carryingValue = static_cast<float>(mantissa);
    return result;
  }
  // Zero has no leading digit, and multiplying it by 10 in the second loop would never reach 1.
  if (mantissa == 0) return result;
  double sign = mantissa < 0 ? -1.0 : 1.0;
  double m = std::fabs(mantissa);
  int64_t e = 0;
  while (m >= 10) {
    m /= 10;
    ++e;
  }
  while (m < 1) {
    m *= 10;
    --e;
  }
  auto f = static_cast<float>(m);
  if (f >= 10) {
    f = 1;
    ++e;
  }
  // Summed in 64 bits, so an exponent past the 32-bit range is seen below instead of wrapping.
  int64_t total = exponent + e;
  if (total > std::numeric_limits<int32_t>::max()) {
    result.carryingValue = static_cast<float>(sign * std::numeric_limits<double>::infinity());
    return result;
  }
  if (total < std::numeric_limits<int32_t>::min()) return result;  // too small to tell from 0
  result.carryingValue = static_cast<float>(sign * f);
  result.digit = static_cast<int32_t>(total);
  return result;
}

NumerousInteger Normalised(const NumerousInteger& value) { return Make(value.carryingValue, value.digit); }

// The mantissa's significant digits without point or sign ("15" for 1.5) and the sign.
std::string MantissaDigits(float mantissa) {
  std::string text = engine::ToText(std::fabs(mantissa));
  std::string digits;
  for (char c : text) {
    if (c != '.') digits += c;
  }
  return digits;
}

std::string ScientificPlain(const NumerousInteger& n) {
  return engine::ToText(n.carryingValue) + "E" + std::to_string(n.digit);
}

std::string NormalText(const NumerousInteger& n) {
  if (n.carryingValue == 0) return "0";
  // Outside this range the zero padding below would grow with the exponent, up to billions of
  // characters.
  if (n.digit < -6 || n.digit > 20) return ScientificPlain(n);
  std::string digits = MantissaDigits(n.carryingValue);
  std::string sign = n.carryingValue < 0 ? "-" : "";
  // Places the point by comparing whole with the digit count. 1.5E3 has digits "15" and whole 4,
  // so two zeros follow: "1500". 1.234E1 has whole 2 and splits into "12.34". 2.5E-3 has whole -2,
  // so two zeros go after the point: "0.0025".
  auto whole = static_cast<int64_t>(n.digit) + 1;  // digits before the point
  auto count = static_cast<int64_t>(digits.size());
  if (whole >= count) return sign + digits + std::string(static_cast<size_t>(whole - count), '0');
  if (whole > 0)
    return sign + digits.substr(0, static_cast<size_t>(whole)) + "." +
           digits.substr(static_cast<size_t>(whole));
  return sign + "0." + std::string(static_cast<size_t>(-whole), '0') + digits;
}

std::string AlphabeticText(const NumerousInteger& n) {
  static constexpr char kLetters[] = {'K', 'M', 'B', 'T'};
  if (n.digit < 3) return NormalText(n);
  // T is the last letter and covers exponents 12 to 14; from 15 on, the group would index past the
  // array.
  if (n.digit >= 15) return ScientificPlain(n);
  // 2.5E7 gives group 2, hence 'M', and remainder 1, which scales the mantissa to 25: "25M".
  int group = n.digit / 3;
  auto scaled = static_cast<float>(double{n.carryingValue} * std::pow(10.0, n.digit % 3));
  return engine::ToText(scaled) + kLetters[group - 1];
}

}  // namespace

NumerousInteger::NumerousInteger(float value) : NumerousInteger(value, int32_t{0}) {}

NumerousInteger::NumerousInteger(float value, int32_t digitScientific) {
  *this = Make(value, digitScientific);
}

NumerousInteger::NumerousInteger(float value, char digitAlphabetic)
    : NumerousInteger(value, AlphabeticToScientific(digitAlphabetic)) {}

int32_t NumerousInteger::AlphabeticToScientific(char ch) {
  // Case matters: 'K' gives 3, while 'k' falls through to the letter range and gives 10.
  switch (ch) {
    case 'K': return 3;
    case 'M': return 6;
    case 'B': return 9;
    case 'T': return 12;
    default: break;
  }
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  return 0;
}

float NumerousInteger::FormatToOneDigit(float input, int32_t& eOutput) {
  NumerousInteger split = Make(input, 0);
  eOutput = split.digit;
  return split.carryingValue;
}

void NumerousInteger::Convert() { *this = Normalised(*this); }

std::string NumerousInteger::ToString(Notation notation, bool forTMP) const {
  NumerousInteger n = Normalised(*this);
  // Infinity and NaN have no decimal digits for the notations to lay out, so they leave here as
  // text.
  if (!std::isfinite(n.carryingValue)) return engine::ToText(n.carryingValue);
  switch (notation) {
    case Notation::Scientific: {
      if (!forTMP) return ScientificPlain(n);
      // Three decimals may round the mantissa up to 10 (9.9996); that reads as the next decade.
      int64_t exponent = n.digit;
      // The exponent is held in 64 bits, so the step to the next decade cannot overflow even at
      // the largest 32-bit value.
      float mantissa = n.carryingValue;
      if (std::fabs(std::round(double{mantissa} * 1000.0)) >= 10000.0) {
        mantissa = mantissa < 0 ? -1.0f : 1.0f;
        ++exponent;
      }
      return *engine::FormatFloat(mantissa, "0.000") + "x10e" + std::to_string(exponent);
    }
    case Notation::Normal: return NormalText(n);
    case Notation::Alphabetic: return AlphabeticText(n);
  }
  return ScientificPlain(n);
}

NumerousInteger operator+(const NumerousInteger& a, const NumerousInteger& b) {
  NumerousInteger x = Normalised(a);
  NumerousInteger y = Normalised(b);
  // A non-finite operand decides the sum whatever the other's exponent, so the mantissas are added
  // as they are; opposite infinities give NaN.
  if (!std::isfinite(x.carryingValue) || !std::isfinite(y.carryingValue)) {
    return Make(double{x.carryingValue} + double{y.carryingValue}, 0);
  }
  // Zero carries exponent 0, which says nothing about size. Without these two returns it would
  // count as far larger than, say, 1E-20, and the gap test would return the zero.
  if (x.carryingValue == 0) return y;
  if (y.carryingValue == 0) return x;
  int64_t gap = int64_t{x.digit} - int64_t{y.digit};
  if (gap >= kNegligibleDecades) return x;
  if (gap <= -kNegligibleDecades) return y;
  int64_t top = gap >= 0 ? x.digit : y.digit;
  // 1.5E3 + 2.5E2 aligns on 3 and sums 1.5 + 0.25 to 1.75E3. Cancelling can leave a small
  // mantissa, as 1.5E3 - 1.25E3 leaves 0.25, which Make turns into 2.5E2.
  double sum = double{x.carryingValue} * std::pow(10.0, static_cast<double>(x.digit - top)) +
               double{y.carryingValue} * std::pow(10.0, static_cast<double>(y.digit - top));
  return Make(sum, top);
}

NumerousInteger operator-(const NumerousInteger& a) {
  NumerousInteger negated = a;
  negated.carryingValue = -negated.carryingValue;
  return negated;
}

NumerousInteger operator-(const NumerousInteger& a, const NumerousInteger& b) { return a + (-b); }

NumerousInteger operator*(const NumerousInteger& a, const NumerousInteger& b) {
  NumerousInteger x = Normalised(a);
  NumerousInteger y = Normalised(b);
  // The product of two finite non-zero mantissas lies below 100, so Make shifts it by at most one
  // decade: 5E3 × 4E2 gives 20 with exponent 5, then 2E6.
  return Make(double{x.carryingValue} * double{y.carryingValue}, int64_t{x.digit} + int64_t{y.digit});
}

NumerousInteger operator/(const NumerousInteger& a, const NumerousInteger& b) {
  NumerousInteger x = Normalised(a);
  NumerousInteger y = Normalised(b);
  // 1E3 / 4E1 gives 0.25 with exponent 2, then 2.5E1. Normalising drops the sign of a zero
  // divisor, so the dividend's sign decides the infinity; 0 / 0 gives NaN.
  return Make(double{x.carryingValue} / double{y.carryingValue}, int64_t{x.digit} - int64_t{y.digit});
}

}  // namespace Tavrin
