/*
 * Checks how numbers are read from text, written as text and rounded. Small tables fix the
 * accepted forms, the refusals and their messages, and the cases where binary and decimal differ.
 * Long loops then compare the same functions with an independent result: std::from_chars for
 * reading, whole-number arithmetic or the figures printed by the C library for writing and
 * rounding. These loops count mismatches and keep only the first as text, so a fault gives one
 * message instead of thousands. Their random generators have fixed seeds, so a failure can be
 * repeated.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/decimal_reference.h"

namespace pricora {
namespace {

TEST(StrToFloat, AcceptsDecimalTexts) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 12.5 ", 12.5},
      {"12.5", 12.5},
      {"-3", -3},
      {"+4.25", 4.25},
      {"1e3", 1000},
      {"2.5E-2", 0.025},
      {"1E+2", 100},
      {".5", 0.5},
      {"7.", 7},
      {"007", 7},
      {"-0", 0},
      // Too small to tell from zero: zero, or the nearest (tiny) double.
      {"1e-400", 0},
      {"-1e-400", 0},
      {"4.9e-324", 4.9e-324},
      {"3e-324", 4.9e-324},
  };
  // The smallest double is about 4.9e-324. 3e-324 is more than half of it and rounds up to it,
  // while 1e-400 rounds to zero; neither is an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value);
    EXPECT_TRUE(IsNumber(c.text));
  }
}

TEST(StrToFloat, RejectsOtherTextsAndQuotesThemShortAndPrintable) {
  // C's strtod would take "0x10", "inf" and "nan", but here they are no numbers. A value too large
  // for a double is refused as well, unlike one that is too small.
  for (const char* text : {"12,5", "1,000.00", "", "   ", "abc", "n.a.", "1e", "1e+", ".", "-",
                           "1.2.3", "0x10", "inf", "nan", "12 5", "1e400", "-1e400"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsNumber(text));
    try {
      StrToFloat(text);
      // Reached only when StrToFloat returns; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "\"" + std::string(text) + "\" is an invalid float");
    }
  }
  // Control bytes show as "?", and a long text is cut after 40 characters.
  const struct {
    // This is a std::string because one text holds a zero byte: built with its length of 4 it
    // keeps all its bytes, where a C string would end after the "a".
    std::string text;
    const char* message;
  } quoted[] = {
      {"\t1", "\"?1\" is an invalid float"},
      {std::string("a\0b\x7f", 4), "\"a?b?\" is an invalid float"},
      {std::string(50, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is an invalid float"},
  };
  for (const auto& q : quoted) {
    try {
      StrToFloat(q.text);
      ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), q.message);
    }
  }
}

// Plain decimals are read without the C++ library's parser when they are
// short enough to be exact; every length, either side of that limit, must give
// the same double as that parser, bit for bit.
TEST(StrToFloat, ReadsDecimalsAsTheCorrectlyRoundedDouble) {
  std::mt19937_64 random(11);
  int wrong = 0;
  std::string first_wrong;
  for (int i = 0; i < 200000; ++i) {
    // Lengths run from 1 to 18 digits, and the fraction may take up none of them or all.
    const int digits = 1 + static_cast<int>(random() % 18);
    const int fraction = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
    std::string text;
    for (int d = 0; d < digits; ++d) {
      // With 5 digits and a fraction of 2 the point goes before the fourth digit. A fraction as
      // long as the number puts it first, as in ".25", and a fraction of 0 is not met inside the
      // loop, so a trailing point is added after it half the time.
      if (d == digits - fraction) text += '.';
      // Runs of 9s and 0s carry and round like no other digits.
      const uint64_t pick = random() % 10;
      // A pick of 0 or 2 gives "0", 1 gives "9", and the other seven draw a fresh digit.
      text += static_cast<char>('0' + (pick < 3 ? 9 * (pick % 2) : random() % 10));
    }
    if (fraction == 0 && random() % 2 == 0) text += '.';
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    // The sign is put on both sides after parsing, so a zero with a minus is expected to be read
    // as negative zero.
    if (random() % 2 == 0) {
      text = "-" + text;
      expected = -expected;
    }
    double value = 0;
    // The bytes are compared because == takes 0.0 and -0.0 for equal.
    if (!TryStrToFloat(text, value) || std::memcmp(&value, &expected, sizeof value) != 0) {
      if (wrong++ == 0) first_wrong = text;
    }
  }
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
  // Fifteen digits stay below 2^53, so a double holds them exactly. 9007199254740993 lies halfway
  // between two doubles and goes to the one whose last bit is even, ...992.
  EXPECT_EQ(StrToFloat("999999999999999"), 999999999999999.0);
  EXPECT_EQ(StrToFloat("0.000000000000001"), 1e-15);
  EXPECT_EQ(StrToFloat("9007199254740993"), 9007199254740992.0);  // 16 digits, past 2^53
  EXPECT_EQ(StrToFloat("0.1"), 0.1);
}

// At the edges of the double range every text we write reads back, and no
// rounding turns a huge amount into something else.
TEST(Numbers, TheEdgesOfTheDoubleRange) {
  const double max = std::numeric_limits<double>::max();
  for (double v : {max, -max, 1.7976931348623155e308, 1e308, 5e-324, 2.2250738585072014e-308}) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(IsNumber(FloatToStr(v))) << FloatToStr(v);
    EXPECT_TRUE(IsNumber(FormatFixed1(v))) << FormatFixed1(v);
  }
  // The largest double is written with 17 figures. Cut to 15 it would be 1.79769313486232E308,
  // which is above the double range and could not be read back.
  EXPECT_EQ(FloatToStr(max), "1.7976931348623157E308");
  EXPECT_EQ(StrToFloat(FloatToStr(max)), max);
  EXPECT_EQ(StrToFloat(FormatFixed1(-max)), -max);
  // Multiplying by 100 to round would overflow here, so a huge amount has to come back unchanged.
  EXPECT_EQ(RoundTo2(max), max);
  EXPECT_EQ(RoundTo2(-1e300), -1e300);
  EXPECT_EQ(RoundTo2(123456789012345.678), 123456789012346);  // 15 figures
  EXPECT_EQ(FormatFixed1(1e20), "100000000000000000000.0");
  EXPECT_EQ(FormatFixed1(-2.5e18), "-2500000000000000000.0");
}

TEST(StrToInt, WholeNumbersInThe32BitRange) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"125", true, 125},
      {"-7", true, -7},
      {"+8", true, 8},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"12.5", false, 0},
      {"12,5", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1e3", false, 0},
  };
  // The range is inclusive at both ends, and one step beyond either is refused rather than
  // wrapped. An exponent or a point is refused even where StrToFloat takes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t value = 0;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      // EXPECT_THROW sees only the type of the exception, so the inner handler compares the
      // message and throws it on; if it did not, the outer check would find nothing thrown.
      EXPECT_THROW(
          {
            try {
              StrToInt(c.text);
            } catch (const ConvertError& e) {
              EXPECT_EQ(std::string(e.what()),
                        "\"" + std::string(c.text) + "\" is an invalid integer");
              throw;
            }
          },
          ConvertError);
    }
  }
}

TEST(FloatToStr, GeneralFormat) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {100, "100"},
      {12.5, "12.5"},
      {-37.5, "-37.5"},
      {0.000001, "1E-6"},
      {0.0000015, "1.5E-6"},
      {-0.0000015, "-1.5E-6"},
      {0.00001, "0.00001"},
      {0.0001234, "0.0001234"},
      {1E15, "1E15"},
      {2E15, "2E15"},
      {999999999999999, "999999999999999"},
      {999999999999999.9, "1E15"},
      {1.25E20, "1.25E20"},
      {0, "0"},
      {-0.0, "0"},
      {64.80, "64.8"},
      {334.8, "334.8"},
  };
  // Fifteen significant figures hide the binary remainder of 0.1 + 0.2. The form is chosen after
  // rounding: 999999999999999.9 becomes 1E15 and gets an exponent, while 999999999999999 stays
  // plain. At the small end 0.00001 is plain and 0.000001 has an exponent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToStr(c.value), c.text);
  }
}

TEST(FloatToStr, TextsParseBackToTheSameShownValue) {
  for (double v : {0.1, 12.345, -98765.4321, 1.5E-6, 3E17}) {
    // The texts are compared, not the doubles, since figures after the fifteenth are lost in the
    // first writing.
    EXPECT_EQ(FloatToStr(StrToFloat(FloatToStr(v))), FloatToStr(v));
  }
}

TEST(FormatFixed1, OneDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {15, "15.0"},
      {37.5, "37.5"},
      {0.46, "0.5"},
      {0.74, "0.7"},
      {-0.04, "0.0"},
      {-0.0, "0.0"},
      {0, "0.0"},
      {-0.06, "-0.1"},
      {-12.34, "-12.3"},
      {9.96, "10.0"},
      {99.95, "100.0"},
      {0.25, "0.3"},
      {1234567.89, "1234567.9"},
      {2.5 * 0.42, "1.1"},  // 1.0499999999999998 in binary: the shown amount is 1.05
  };
  // Halves go away from zero, so 0.25 gives 0.3, and an amount that rounds to zero loses its
  // minus: -0.04 gives "0.0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed1(c.value), c.text);
  }
}

TEST(RoundTo2, HalvesGoAwayFromZeroAfterFifteenDigits) {
  const struct {
    double value;
    double rounded;
  } cases[] = {
      {1.005, 1.01},
      {0.125, 0.13},
      {-1.005, -1.01},
      {-0.125, -0.13},
      {2.3446, 2.34},
      {14.6846, 14.68},
      {64.8, 64.8},
      {0.004, 0},
      {0.995, 1},
      {123456.785, 123456.79},
      {24, 24},
      {57.5 / 100 * 23 + 57.5, 70.73},  // 70.72499999999999 in binary, 70.725 in fact
  };
  // 1.005 is stored slightly below itself and would round down to 1.00. Taken to fifteen figures
  // first it is 1.005 again and gives 1.01.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundTo2(c.value), c.rounded);
  }
}

// A price in cents times a whole number of units, shown with one decimal, must
// round like the exact decimal product: halves away from zero.
TEST(FormatFixed1, ComputedAmountsRoundLikeTheirExactDecimalValue) {
  int wrong = 0;
  std::string first_wrong;
  for (int64_t cents = 1; cents <= 20000; ++cents) {
    for (int64_t units = 1; units <= 12; ++units) {
      const int64_t exact = cents * units;  // in cents
      // Whole numbers keep the expected value exact: 35 cents times 3 is 105, plus 5 and divided
      // by 10 gives 11 tenths, written "1.1".
      const int64_t tenths = (exact + 5) / 10;
      const std::string expected = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      const std::string shown = FormatFixed1(static_cast<double>(cents) / 100 * units);
      // The count goes up only on a mismatch, since && skips its right side otherwise.
      if (shown != expected && wrong++ == 0) {
        first_wrong = std::to_string(cents) + " cents x " + std::to_string(units) + ": " + shown;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
}

using test_support::PrintFifteenFigures;
using test_support::ReferenceUnits;
using test_support::TenthsText;

// Values that test the one- and two-decimal roundings where they are hard:
// every size from tiny to 1e15, amounts a hair either side of a half tenth or
// a half cent, products of cents and units, and any bit pattern at all.
std::vector<double> HardRoundingValues() {
  std::mt19937_64 random(20261215);
  std::vector<double> values;
  // The exponent is drawn evenly rather than the value, or nearly all amounts would lie close to
  // 1e15.
  std::uniform_real_distribution<double> exponent(-8, 15);
  std::uniform_int_distribution<int64_t> whole(0, 999999999999);
  for (int i = 0; i < 100000; ++i) values.push_back(std::pow(10.0, exponent(random)));
  for (int i = 0; i < 100000; ++i) {
    // The numbers are below 2^40, so shifting by 0 to 39 bits spreads them from twelve digits down
    // to 0 or 1.
    const int64_t k = whole(random) >> (i % 40);
    // For k = 12 these are 1.25, half a tenth, and 0.125, half a cent. nextafter adds the closest
    // doubles below and above, which must not be rounded as the half unless fifteen figures make
    // them one.
    for (double half :
         {(static_cast<double>(k) + 0.5) / 10, (static_cast<double>(k) + 0.5) / 100}) {
      values.push_back(half);
      values.push_back(std::nextafter(half, 0.0));
      values.push_back(std::nextafter(half, 1e300));
    }
  }
  for (int64_t cents = 1; cents <= 2000; ++cents) {
    for (int64_t units = 1; units <= 100; ++units) {
      values.push_back(static_cast<double>(cents) / 100 * static_cast<double>(units) * 12);
    }
  }
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // Random bits can also be infinite or not a number, and from 1e15 on fifteen figures leave no
    // decimals to round.
    if (std::isfinite(v) && std::fabs(v) < 1e15) values.push_back(v);
  }
  return values;
}

TEST(Numbers, OneAndTwoDecimalRoundingsAgreeWithThePrintedDecimal) {
  int wrong = 0;
  std::string first_wrong;
  auto report = [&](double v, const std::string& what) {
    if (wrong++ == 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      first_wrong = std::string(buf) + ": " + what;
    }
  };
  for (double magnitude : HardRoundingValues()) {
    if (magnitude == 0) continue;
    const test_support::Printed15 printed = PrintFifteenFigures(magnitude);
    // The reference counts whole tenths and hundredths from the printed figures once, and both
    // signs below are held against the same counts.
    const uint64_t tenths = ReferenceUnits(printed, 1);
    const uint64_t hundredths = ReferenceUnits(printed, 2);
    for (double v : {magnitude, -magnitude}) {
      const std::string text = TenthsText(v, tenths);
      const double shown = (text[0] == '-' ? -1 : 1) * (static_cast<double>(tenths) / 10);
      if (FormatFixed1(v) != text) report(v, "FormatFixed1 " + FormatFixed1(v) + ", not " + text);
      if (RoundTo1(v) != shown) report(v, "RoundTo1");
      // RoundFixed1 gives the text and the number in one call, and they must match what
      // FormatFixed1 and RoundTo1 give one by one.
      const Fixed1 both = RoundFixed1(v);
      if (both.text != text || both.shown != shown) report(v, "RoundFixed1");
      const double cents = (std::signbit(v) ? -1 : 1) * (static_cast<double>(hundredths) / 100);
      if (RoundTo2(v) != cents && !(hundredths == 0 && RoundTo2(v) == 0)) report(v, "RoundTo2");
    }
  }
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
}

// Every finite double, normal or not, is written with the same 15 figures that
// the C library prints for it.
TEST(FloatToStr, FifteenFiguresAgreeWithThePrintedDecimal) {
  std::mt19937_64 random(7);
  int wrong = 0;
  std::string first_wrong;
  for (int i = 0; i < 300000; ++i) {
    uint64_t bits = random();
    // The mask clears the eleven exponent bits and keeps the sign and the fraction, which makes
    // every third value subnormal or zero.
    if (i % 3 == 0) bits &= 0x800FFFFFFFFFFFFFULL;  // subnormals too
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // Values near the top of the range are left out, as fifteen figures can round them past the
    // largest double.
    if (!std::isfinite(v) || v == 0 || std::fabs(v) > 1e307) continue;
    const test_support::Printed15 printed = PrintFifteenFigures(v);
    // The same figures, and read back the same: then the point sits right too.
    std::string figures = printed.digits;
    while (figures.size() > 1 && figures.back() == '0') figures.pop_back();
    const std::string text = FloatToStr(v);
    std::string written;
    // Only the part before the exponent is read. Leading zeros are dropped, so 0.00012 yields
    // "12", and trailing zeros go from both sides, so 100 compares as "1".
    for (char c : text.substr(0, text.find('E'))) {
      if (c >= '0' && c <= '9' && !(written.empty() && c == '0')) written += c;
    }
    while (written.size() > 1 && written.back() == '0') written.pop_back();
    const double expected = std::copysign(std::strtod(printed.text.c_str(), nullptr), v);
    if ((written != figures || StrToFloat(text) != expected) && wrong++ == 0) {
      first_wrong = printed.text + " written " + text;
    }
  }
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
}

TEST(Numbers, CommaDecimalLocaleChangesNothing) {
  // The C library's own number functions follow this setting, which holds for the whole process,
  // so the functions under test must not depend on it.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  }
  double parsed = 0;
  std::string shown, fixed;
  bool comma_rejected = false;
  // Results are only stored here and exceptions swallowed, so that the locale is set back before a
  // check can fail and later tests do not run with a decimal comma. After an exception the
  // starting values remain and the checks below fail.
  try {
    parsed = StrToFloat("12.5");
    shown = FloatToStr(12.5);
    fixed = FormatFixed1(12.5);
    comma_rejected = !IsNumber("12,5");
  } catch (...) {
  }
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(parsed, 12.5);
  EXPECT_EQ(shown, "12.5");
  EXPECT_EQ(fixed, "12.5");
  EXPECT_TRUE(comma_rejected);
}

}  // namespace
}  // namespace pricora
