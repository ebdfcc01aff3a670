// Free-layout number editing: the 15-column float forms, values in text fields, and the
// rounding core under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "common/edit/float_digits.h"
#include "common/edit/free.h"

namespace {

std::string float_text(float v) {
  std::array<char, 15> out;
  EXPECT_EQ(io::free_float_text(v, out), 15);
  return {out.data(), out.size()};
}

struct FloatCase {
  float value;
  const char* expected;
};

TEST(FreeFloatText, Forms) {
  const FloatCase cases[] = {
      {0.0f, "  0.0000000E+00"},
      {-0.0f, " -0.0000000E+00"},
      {0.1f, "  0.1000000    "},
      {std::nextafter(0.1f, 0.0f), "  9.9999994E-02"},
      {9999999.0f, "   9999999.    "},
      {-9999999.0f, "  -9999999.    "},
      {10000000.0f, "  1.0000000E+07"},
      {-1.0e-30f, " -1.0000000E-30"},
      {1.0e32f, "  1.0000000E+32"},
      {-1.0e32f, " -1.0000000E+32"},
      {52.5f, "   52.50000    "},
      {0.5f, "  0.5000000    "},
      {1.0f, "   1.000000    "},
      {1.5f, "   1.500000    "},
      {-3.25f, "  -3.250000    "},
      {123456789.0f, "  1.2345679E+08"},
      // The exponent is that of the 7-digit rounding; the digits scale the exact value.
      {0.01f, "  1.0000000E-02"},
      {0.03f, "  2.9999999E-02"},
      {std::nextafter(1.0f, 0.0f), "  0.9999999    "},
      // Exact ties go to the even digit.
      {1234.5625f, "   1234.562    "},
      {4.1015625f, "   4.101562    "},
      {0.000244140625f, "  2.4414062E-04"},
      {0.000732421875f, "  7.3242188E-04"},
      {std::numeric_limits<float>::max(), "  3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "  1.4012985E-45"},
      {std::numeric_limits<float>::infinity(), "       Infinity"},
      {-std::numeric_limits<float>::infinity(), "      -Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "            NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(float_text(c.value), c.expected) << "value " << c.value;
  }
}

// The 15-column text worked from the layout's rule, with the C library's correctly
// rounded conversion of the exact value (ties to even) as the source of the digits.
// The 7-digit rounding decides the form and the exponent; the fixed form shows those 7
// digits, the exponent form the 8-digit rounding, or 1.0000000 when the 7-digit rounding
// carried into the next power of ten and the 8-digit one did not.
struct Rounded {
  std::string digits;  // the significant digits, without the point
  int exponent = 0;    // power of ten of the first digit
};

Rounded rounded(float value, int significant) {
  std::array<char, 48> buf;
  std::snprintf(buf.data(), buf.size(), "%.*E", significant - 1, std::fabs(double(value)));
  const std::string text(buf.data());
  const auto e = text.find('E');
  Rounded r;
  for (char c : text.substr(0, e)) {
    if (c != '.') r.digits += c;
  }
  r.exponent = std::atoi(text.c_str() + e + 1);
  return r;
}

std::string right_justified(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

std::string expected_text(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  const Rounded seven = rounded(value, 7);
  if (seven.exponent >= -1 && seven.exponent <= 6) {
    const auto before = static_cast<std::size_t>(seven.exponent + 1);  // 0 below 1
    const std::string whole = before == 0 ? "0" : seven.digits.substr(0, before);
    return right_justified(sign + whole + "." + seven.digits.substr(before), 11) + "    ";
  }
  const Rounded eight = rounded(value, 8);
  const std::string mantissa = eight.exponent == seven.exponent ? eight.digits : "10000000";
  const int power = std::abs(seven.exponent);  // a float's takes two digits
  const std::string exponent = std::string(seven.exponent < 0 ? "E-" : "E+") +
                               (power < 10 ? "0" : "") + std::to_string(power);
  return right_justified(sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + exponent, 15);
}

// Compares each value and its negative with the worked text; a handful of mismatches
// is shown, not thousands.
class AgainstWorkedText {
 public:
  void check(float value) {
    for (float v : {value, -value}) {
      const std::string got = float_text(v);
      const std::string want = expected_text(v);
      if (got == want) continue;
      if (++mismatches_ <= 10) {
        ADD_FAILURE() << "value " << std::hexfloat << v << " (" << std::scientific << double(v)
                      << "): got [" << got << "], want [" << want << "]";
      }
    }
  }
  ~AgainstWorkedText() { EXPECT_EQ(mismatches_, 0); }

 private:
  int mismatches_ = 0;
};

bool ordinary(float v) { return std::isfinite(v) && v != 0.0f; }

TEST(FreeFloatDigits, WorkedTextAgreesWithTheDocumentedExamples) {
  const FloatCase cases[] = {
      {52.5f, "   52.50000    "},        {0.5f, "  0.5000000    "},
      {1.0f, "   1.000000    "},         {-3.25f, "  -3.250000    "},
      {9999999.0f, "   9999999.    "},   {10000000.0f, "  1.0000000E+07"},
      {0.1f, "  0.1000000    "},         {std::nextafter(0.1f, 0.0f), "  9.9999994E-02"},
      {123456789.0f, "  1.2345679E+08"}, {0.01f, "  1.0000000E-02"},
      {-1.0e32f, " -1.0000000E+32"},     {-1.0e-30f, " -1.0000000E-30"},
  };
  for (const auto& c : cases) EXPECT_EQ(expected_text(c.value), c.expected) << c.value;
}

TEST(FreeFloatDigits, RandomFloatsOverTheWholeRange) {
  AgainstWorkedText oracle;
  std::mt19937 bits(20240611u);
  for (int k = 0; k < 100000; ++k) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (ordinary(v)) oracle.check(v);
  }
}

TEST(FreeFloatDigits, RandomFloatsAroundTheFixedForm) {
  // Binary exponents from 2^-5 to 2^24 reach past both ends of 0.1 to 10 000 000.
  AgainstWorkedText oracle;
  std::mt19937 bits(7u);
  for (int k = 0; k < 100000; ++k) {
    const auto mantissa = static_cast<std::uint32_t>(bits()) & 0x7FFFFFu;
    const auto power = static_cast<std::uint32_t>(bits() % 30) + 127u - 5u;
    oracle.check(std::bit_cast<float>(power << 23 | mantissa));
  }
}

TEST(FreeFloatDigits, FloatsAroundEveryPowerOfTen) {
  // Just below a power of ten the 7-digit rounding carries into the next power while the
  // 8-digit one may not: the exponent form then shows 1.0000000.
  AgainstWorkedText oracle;
  int carried = 0;
  for (int power = -45; power <= 38; ++power) {
    const std::string text = "1e" + std::to_string(power);
    const float nearest = std::strtof(text.c_str(), nullptr);
    float v = nearest;
    for (int k = 0; k < 24 && ordinary(v); ++k, v = std::nextafter(v, 0.0f)) {
      oracle.check(v);
      if (rounded(v, 7).exponent != rounded(v, 8).exponent) ++carried;
    }
    v = nearest;
    for (int k = 0; k < 4 && ordinary(v); ++k) oracle.check(v = std::nextafter(v, 1.0e38f));
  }
  EXPECT_GT(carried, 10) << "the values should include carries of the 7-digit rounding";
}

TEST(FreeFloatDigits, LimitsOfTheForms) {
  AgainstWorkedText oracle;
  const float min_normal = std::numeric_limits<float>::min();
  // The ends of the fixed form, exact ties of its last digit, the ends of the float range.
  for (float v :
       {0.1f, 1.0f, 9999999.0f, 10000000.0f, 1234566.5f, 1234567.5f,
        std::numeric_limits<float>::max(), min_normal, std::numeric_limits<float>::denorm_min()}) {
    for (float w : {std::nextafter(v, 0.0f), v, std::nextafter(v, 1.0e38f)}) {
      if (ordinary(w)) oracle.check(w);
    }
  }
}

TEST(FreeFloatDigits, ExactTiesGoToTheEvenDigit) {
  // M / 2^k (M odd, below 2^24, k <= 12) is exactly the decimal M * 5^k / 10^k. With 8
  // digits in M * 5^k it ends in a 5 just behind the 7th digit: a tie of the 7-digit
  // rounding; with 9 digits a tie of the 8-digit one. Half of them differ between ties to
  // even and ties away from zero: those whose digit before the 5 is even.
  AgainstWorkedText oracle;
  int fixed_form_even = 0;
  int exponent_form_even = 0;
  std::uint64_t five_to_k = 1;
  for (int k = 1; k <= 12; ++k) {
    five_to_k *= 5;
    const std::uint64_t low = (10000000 + five_to_k - 1) / five_to_k;
    const std::uint64_t high = std::min<std::uint64_t>(1u << 24, 1000000000 / five_to_k + 1);
    const std::uint64_t stride = 2 * std::max<std::uint64_t>(1, (high - low) / 6000);
    for (std::uint64_t m = low | 1; m < high; m += stride) {
      const std::uint64_t exact = m * five_to_k;
      if (exact < 10000000 || exact >= 1000000000) continue;
      const float v = std::ldexp(static_cast<float>(m), -k);
      oracle.check(v);
      const bool even_before_five = (exact / 10) % 2 == 0;
      if (!even_before_five) continue;
      if (exact < 100000000 && v >= 0.1f) ++fixed_form_even;
      if (exact >= 100000000 && v < 0.1f) ++exponent_form_even;
    }
  }
  EXPECT_GT(fixed_form_even, 100);
  EXPECT_GT(exponent_form_even, 10);
}

TEST(FreeToField, ValueFromFirstColumnRestBlank) {
  std::string field(68, 'x');
  io::free_to_field(field, std::int32_t{5});
  EXPECT_EQ(field, std::string(11, ' ') + "5" + std::string(56, ' '));

  io::free_to_field(field, -123.5f);
  EXPECT_EQ(field, "  -123.5000" + std::string(57, ' '));

  io::free_to_field(field, std::int32_t{-2147483647 - 1});
  EXPECT_EQ(field, " -2147483648" + std::string(56, ' '));
}

TEST(FreeToField, NarrowFieldNeverCutsANumber) {
  std::string field(4, 'x');
  io::free_to_field(field, std::int32_t{42});
  EXPECT_EQ(field, "  42");
  io::free_to_field(field, std::int32_t{123456});
  EXPECT_EQ(field, "****");
}

TEST(FloatDigits, RoundSignificant) {
  auto d = io::detail::round_significant(123456789.0, 7);
  EXPECT_EQ(d.text(), "1234568");
  EXPECT_EQ(d.exponent, 8);
  EXPECT_FALSE(d.negative);

  d = io::detail::round_significant(-9.9999996, 7);  // the carry makes a new leading digit
  EXPECT_EQ(d.text(), "1000000");
  EXPECT_EQ(d.exponent, 1);
  EXPECT_TRUE(d.negative);

  d = io::detail::round_significant(2.5, 1);  // tie to even
  EXPECT_EQ(d.text(), "2");
  d = io::detail::round_significant(3.5, 1);
  EXPECT_EQ(d.text(), "4");

  d = io::detail::round_significant(0.0, 3);
  EXPECT_EQ(d.text(), "000");
  EXPECT_EQ(d.exponent, 0);

  d = io::detail::round_significant(double(0.1f), 20);  // exact binary value of the float
  EXPECT_EQ(d.text(), "10000000149011611938");
  EXPECT_EQ(d.exponent, -1);

  d = io::detail::round_significant(-std::numeric_limits<double>::infinity(), 5);
  EXPECT_EQ(d.kind, io::detail::NumberClass::infinite);
  EXPECT_TRUE(d.negative);
  EXPECT_EQ(io::detail::round_significant(std::nan(""), 5).kind, io::detail::NumberClass::nan);
}

TEST(FloatDigits, RoundDecimals) {
  auto d = io::detail::round_decimals(0.125, 2);  // tie to even
  EXPECT_EQ(d.text(), "12");
  EXPECT_EQ(d.exponent, -1);
  EXPECT_EQ(d.digit_at(0), '0');
  EXPECT_EQ(d.digit_at(-1), '1');
  EXPECT_EQ(d.digit_at(-2), '2');

  d = io::detail::round_decimals(-1234.5678, 1);
  EXPECT_TRUE(d.negative);
  EXPECT_EQ(d.text(), "12346");
  EXPECT_EQ(d.exponent, 3);

  d = io::detail::round_decimals(0.001, 2);  // rounds to zero
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.exponent, -3);
  EXPECT_EQ(d.digit_at(-2), '0');

  d = io::detail::round_decimals(1e300, 2);  // room for a double's integer digits
  EXPECT_EQ(d.count, 303);
  EXPECT_EQ(d.exponent, 300);
}

}  // namespace
