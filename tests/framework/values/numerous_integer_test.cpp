// Large numbers stay normalised through construction and arithmetic, survive exponents far
// apart and past the 32-bit range, and write every notation.
#include "framework/values/numerous_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Tavrin::NumerousInteger;
using Notation = Tavrin::NumerousInteger::Notation;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Checks mantissa and exponent apart, so a pair of the right size that isn't normalised fails: 15
// with exponent 2 equals 1.5 with exponent 3 but is not accepted. EXPECT_FLOAT_EQ takes equal
// infinities as equal but no NaN, which is why the NaN results are tested with std::isnan.
void ExpectNumber(const NumerousInteger& n, float mantissa, int32_t digit) {
  EXPECT_FLOAT_EQ(n.carryingValue, mantissa) << n.ToString();
  EXPECT_EQ(n.digit, digit) << n.ToString();
}

TEST(NumerousIntegerTest, ConstructionNormalises) {
  ExpectNumber(NumerousInteger(1500), 1.5f, 3);
  // The letter's exponent is added to the number's own: -2500 is -2.5 with exponent 3, and K adds
  // 3 more.
  ExpectNumber(NumerousInteger(-2500, 'K'), -2.5f, 6);
  ExpectNumber(NumerousInteger(0), 0, 0);
  // Zero drops the exponent it was given, so it has a single form with exponent 0.
  ExpectNumber(NumerousInteger(0, 40), 0, 0);
  ExpectNumber(NumerousInteger(-0.0f), 0, 0);
  ExpectNumber(NumerousInteger(0.00125f), 1.25f, -3);
  ExpectNumber(NumerousInteger(25, 100), 2.5f, 101);
  ExpectNumber(NumerousInteger(7, 'c'), 7, 2);
  ExpectNumber(NumerousInteger(std::numeric_limits<float>::max()), 3.4028235f, 38);
  // The smallest denormal float lies below the range of normal floats, yet it too must come out
  // with one leading digit.
  ExpectNumber(NumerousInteger(std::numeric_limits<float>::denorm_min()), 1.4012985f, -45);

  // Writing the fields directly doesn't normalise them; Convert has to follow. 1234 with exponent
  // -1 is 123.4, hence 1.234 with exponent 2.
  NumerousInteger byHand;
  byHand.carryingValue = 1234;
  byHand.digit = -1;
  byHand.Convert();
  ExpectNumber(byHand, 1.234f, 2);

  // The 99 shows that the exponent is overwritten and not added to.
  int32_t exponent = 99;
  EXPECT_FLOAT_EQ(NumerousInteger::FormatToOneDigit(-0.5f, exponent), -5);
  EXPECT_EQ(exponent, -1);
}

TEST(NumerousIntegerTest, InfinitiesAndNaNNormaliseToThemselves) {
  int32_t exponent = 5;
  // No scaling by ten brings an infinity or a NaN to one leading digit, so they are returned as
  // they are, with exponent 0.
  EXPECT_EQ(NumerousInteger::FormatToOneDigit(kInfinity, exponent), kInfinity);
  EXPECT_EQ(exponent, 0);
  EXPECT_TRUE(std::isnan(NumerousInteger::FormatToOneDigit(std::nanf(""), exponent)));
  ExpectNumber(NumerousInteger(-kInfinity, 12), -kInfinity, 0);
  // The words stand alone in the text, with no exponent or letter behind them.
  EXPECT_EQ(NumerousInteger(kInfinity).ToString(Notation::Alphabetic, false), "Infinity");
  EXPECT_EQ(NumerousInteger(std::nanf("")).ToString(Notation::Scientific, true), "NaN");
}

TEST(NumerousIntegerTest, AlphabeticLetters) {
  struct Case {
    char letter;
    int32_t exponent;
  };
  // Case matters: K is 3 but k is 10, because small letters count up from a = 0 to z = 25. A
  // character without a meaning gives 0, the same answer as a.
  const Case cases[] = {{'K', 3}, {'M', 6},  {'B', 9}, {'T', 12}, {'a', 0},
                        {'c', 2}, {'z', 25}, {'Q', 0}, {'k', 10}, {'1', 0}};
  for (const auto& c : cases)
    EXPECT_EQ(NumerousInteger::AlphabeticToScientific(c.letter), c.exponent) << c.letter;
}

// Each row gives the operands, the operator and the normalised result. Sums bring both operands to
// one exponent first; products and quotients combine the exponents and then normalise.
TEST(NumerousIntegerTest, ArithmeticAlignsExponentsAndStaysNormalised) {
  struct Case {
    NumerousInteger a, b;
    char op;
    float mantissa;
    int32_t digit;
  };
  // 5 × 4 = 20 with exponent 3 + 2 = 5 becomes 2 with exponent 6, and 1 / 4 = 0.25 with exponent 3
  // - 1 = 2 becomes 2.5 with exponent 1. In the row with exponents of two thousand million either
  // way, their difference of 4000000000 doesn't fit 32 bits; a wrapped difference could pick the
  // wrong operand as the larger.
  const Case cases[] = {
      {NumerousInteger(1500), NumerousInteger(2500), '+', 4, 3},
      {NumerousInteger(9, 3), NumerousInteger(2, 3), '+', 1.1f, 4},    // carries into the next decade
      {NumerousInteger(1, 6), NumerousInteger(5, 3), '+', 1.005f, 6},  // exponents apart
      {NumerousInteger(5, 3), NumerousInteger(1, 6), '+', 1.005f, 6},  // either order
      {NumerousInteger(1, 20), NumerousInteger(1, 0), '+', 1, 20},     // too small to count
      {NumerousInteger(1, 2000000000), NumerousInteger(-9, -2000000000), '+', 1, 2000000000},
      {NumerousInteger(1500), NumerousInteger(-1500), '+', 0, 0},  // cancels to zero
      {NumerousInteger(0), NumerousInteger(3, 7), '+', 3, 7},
      {NumerousInteger(1, 3), NumerousInteger(1, 2), '-', 9, 2},   // borrows a decade
      {NumerousInteger(2, 3), NumerousInteger(5, 3), '-', -3, 3},  // sign turns
      {NumerousInteger(-4, 5), NumerousInteger(-4, 5), '-', 0, 0},
      {NumerousInteger(5, 3), NumerousInteger(4, 2), '*', 2, 6},
      {NumerousInteger(-2, 10), NumerousInteger(3, -4), '*', -6, 6},
      {NumerousInteger(0), NumerousInteger(3, 40), '*', 0, 0},
      {NumerousInteger(1, 3), NumerousInteger(4, 1), '/', 2.5f, 1},
      {NumerousInteger(-9, 9), NumerousInteger(3, 9), '/', -3, 0},
      {NumerousInteger(1, 0), NumerousInteger(2, 100), '/', 5, -101},
  };
  for (const auto& c : cases) {
    // Division is the last branch, so a row with a mistyped operator would be divided.
    NumerousInteger result = c.op == '+'   ? c.a + c.b
                             : c.op == '-' ? c.a - c.b
                             : c.op == '*' ? c.a * c.b
                                           : c.a / c.b;
    // Failures inside ExpectNumber point at the helper's lines, so the trace adds which operands
    // were at work.
    SCOPED_TRACE(c.a.ToString() + " " + c.op + " " + c.b.ToString());
    ExpectNumber(result, c.mantissa, c.digit);
  }
}

TEST(NumerousIntegerTest, ExponentsPastTheRangeAndDivisionByZeroHaveDefinedResults) {
  NumerousInteger huge(5, 2147483000);
  // The exponents add up to 4294966000, past the 32-bit maximum of 2147483647, and the result
  // becomes an infinity with the product's sign.
  ExpectNumber(huge * huge, kInfinity, 0);
  ExpectNumber(-huge * huge, -kInfinity, 0);
  NumerousInteger tiny(5, -2147483000);
  // Past the lower end the result is plain zero, not a number with a wrapped exponent.
  ExpectNumber(tiny * tiny, 0, 0);
  // 9 + 9 = 18 needs one more decade, and the exponent is already at its maximum. Normalising
  // after a sum can therefore overflow too.
  ExpectNumber(NumerousInteger(9, 2147483647) + NumerousInteger(9, 2147483647), kInfinity, 0);
  ExpectNumber(NumerousInteger(3) / NumerousInteger(0), kInfinity, 0);
  ExpectNumber(NumerousInteger(-3) / NumerousInteger(0), -kInfinity, 0);
  EXPECT_TRUE(std::isnan((NumerousInteger(0) / NumerousInteger(0)).carryingValue));
  // Infinity carries exponent 0, so comparing exponents alone would take it for far smaller than 5
  // with exponent 300 and lose it.
  ExpectNumber(NumerousInteger(kInfinity) + NumerousInteger(5, 300), kInfinity, 0);
  EXPECT_TRUE(std::isnan((NumerousInteger(kInfinity) - NumerousInteger(kInfinity)).carryingValue));
}

TEST(NumerousIntegerTest, TextForms) {
  struct Case {
    NumerousInteger n;
    const char* tmp;
    const char* scientific;
    const char* normal;
    const char* alphabetic;
  };
  // Letters serve from a thousand up to below 10 to the 15th, with one to three digits before the
  // point: 2.5 with exponent 7 is 25M. Normal turns to the scientific form at exponents 21 and -7.
  // The first column has three fixed decimals, so 9.9996 rounds to 10.000 and must be written as
  // 1.000 with the next exponent, while the other columns keep the digits.
  const Case cases[] = {
      {NumerousInteger(1500), "1.500x10e3", "1.5E3", "1500", "1.5K"},
      {NumerousInteger(-2500, 'K'), "-2.500x10e6", "-2.5E6", "-2500000", "-2.5M"},
      {NumerousInteger(0), "0.000x10e0", "0E0", "0", "0"},
      {NumerousInteger(150), "1.500x10e2", "1.5E2", "150", "150"},
      {NumerousInteger(25, 'M'), "2.500x10e7", "2.5E7", "25000000", "25M"},
      {NumerousInteger(999, 'B'), "9.990x10e11", "9.99E11", "999000000000", "999B"},
      {NumerousInteger(1, 'T'), "1.000x10e12", "1E12", "1000000000000", "1T"},
      {NumerousInteger(4, 15), "4.000x10e15", "4E15", "4000000000000000", "4E15"},
      {NumerousInteger(0.25f), "2.500x10e-1", "2.5E-1", "0.25", "0.25"},
      {NumerousInteger(1.5f, -6), "1.500x10e-6", "1.5E-6", "0.0000015", "0.0000015"},
      {NumerousInteger(1.5f, -7), "1.500x10e-7", "1.5E-7", "1.5E-7", "1.5E-7"},
      {NumerousInteger(1.5f, 21), "1.500x10e21", "1.5E21", "1.5E21", "1.5E21"},
      {NumerousInteger(1.2345678f, 2), "1.235x10e2", "1.234568E2", "123.4568", "123.4568"},
      {NumerousInteger(9.9996f, 3), "1.000x10e4", "9.9996E3", "9999.6",
       "9.9996K"},  // rounds into the next decade
  };
  for (const auto& c : cases) {
    // Under Scientific the second argument chooses between the first two text columns; a call
    // without arguments gives the second.
    EXPECT_EQ(c.n.ToString(Notation::Scientific, true), c.tmp);
    EXPECT_EQ(c.n.ToString(), c.scientific);
    EXPECT_EQ(c.n.ToString(Notation::Scientific, false), c.scientific);
    EXPECT_EQ(c.n.ToString(Notation::Normal, false), c.normal);
    EXPECT_EQ(c.n.ToString(Notation::Alphabetic, true), c.alphabetic);
  }
}

}  // namespace
