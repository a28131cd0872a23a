#include "base/numbers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

namespace pricora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// Powers of ten that a double holds exactly, for the short way below.
constexpr double kExactPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Checks the decimal grammar by hand so that nothing the C library would accept
// on its own (hex floats, "inf", "nan", locale separators) slips through, and
// parses the accepted text with std::from_chars, which never looks at the locale.
// A price is mostly a few digits with a point and no exponent: for such a text
// of at most 15 digits, the digits as a whole number divided by ten to the
// number of fraction digits is the correctly rounded value (both are exact
// doubles and the division rounds once), so those are read on the way through
// the grammar, without from_chars.
bool ParseFloat(std::string_view text, double& value) {
  const std::string_view s = TrimSpaces(text);
  size_t i = 0;
  const size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const size_t number_start = i;
  size_t mantissa_digits = 0;
  uint64_t digits = 0;  // the first 16 digits as one number
  auto take_digit = [&] {
    if (mantissa_digits < 16) digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
    ++mantissa_digits;
    ++i;
  };
  while (i < n && IsDigit(s[i])) take_digit();
  size_t fraction_digits = 0;
  if (i < n && s[i] == '.') {
    ++i;
    const size_t whole_digits = mantissa_digits;
    while (i < n && IsDigit(s[i])) take_digit();
    fraction_digits = mantissa_digits - whole_digits;
  }
  if (mantissa_digits == 0) return false;
  bool exponent = false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != n) return false;
  if (!exponent && mantissa_digits <= 15) {
    const double parsed = static_cast<double>(digits) / kExactPowersOf10[fraction_digits];
    value = negative ? -parsed : parsed;
    return true;
  }

  double parsed = 0;
  const char* first = s.data() + number_start;
  const char* last = s.data() + n;
  auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Out of range one way or the other: a number too small to tell from zero
    // is that zero (or the nearest tiny double), while one beyond the largest
    // double has no value to stand for it. The grammar is checked already, so
    // strtod in the "C" locale reads exactly this text.
    static const locale_t c_numbers = newlocale(LC_ALL_MASK, "C", locale_t{});
    parsed = strtod_l(std::string(first, last).c_str(), nullptr, c_numbers);
    if (std::isinf(parsed)) return false;
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

// Decimal figures used before the two-stage roundings: the precision a double
// holds for sure, so the binary noise of a computed amount is dropped (57.5 x
// 23 / 100 = 13.224999999999998 is 13.225, and 70.72499999999999 is 70.725)
// while every digit a typed price can have is kept. At 16 figures that noise
// would still decide which way a half cent goes.
constexpr int kRoundingDigits = 15;

// A finite, non-zero value taken to kRoundingDigits significant decimal digits:
// |value| = mantissa x 10^(exponent - 14), 1e14 <= mantissa < 1e15.
struct Decimal15 {
  bool negative = false;
  uint64_t mantissa = 0;
  int exponent = 0;
};

constexpr uint64_t kPowersOf10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

// Reads "d.dddde+XX" (or "de+XX") as written by to_chars in scientific form:
// the digits as one integer, their count, and the exponent of the first.
void ReadScientific(const char* p, const char* end, uint64_t& digits, int& count, int& exponent) {
  digits = 0;
  count = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      ++count;
    }
  }
  ++p;  // 'e'
  const bool negative_exponent = *p == '-';
  ++p;  // sign
  exponent = 0;
  for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (negative_exponent) exponent = -exponent;
}

// The exact way: the binary value correctly rounded to 15 figures.
Decimal15 ExactDecimal15(double value) {
  Decimal15 d;
  d.negative = std::signbit(value);
  char buf[48];
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                    std::chars_format::scientific, kRoundingDigits - 1);
  int count = 0;
  ReadScientific(buf, result.ptr, d.mantissa, count, d.exponent);
  return d;
}

// The same decimal as ExactDecimal15, mostly from the shortest digits that read
// back as the value, which are several times cheaper to find than a correctly
// rounded fixed precision. For a normal double they give the same result:
// - 15 figures or fewer are the nearest 15-figure decimal, since a double's
//   neighbours are far closer together than 15-figure decimals are;
// - 16 or 17 figures round at the 15th the same way the value does, because a
//   halfway point between two 15-figure decimals lying between them would be a
//   shorter or nearer text that still reads back, and would have been chosen.
// Only digits that sit exactly on such a halfway point leave the side open;
// those, and subnormal values, take the exact way.
Decimal15 ToDecimal15(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < std::numeric_limits<double>::min()) return ExactDecimal15(value);
  char buf[48];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  uint64_t digits = 0;
  int count = 0;
  Decimal15 d;
  d.negative = std::signbit(value);
  ReadScientific(buf, result.ptr, digits, count, d.exponent);
  if (count <= kRoundingDigits) {
    d.mantissa = digits * kPowersOf10[kRoundingDigits - count];
    return d;
  }
  const uint64_t p = kPowersOf10[count - kRoundingDigits];
  const uint64_t rest = digits % p;
  if (2 * rest == p) return ExactDecimal15(value);
  d.mantissa = digits / p + (2 * rest > p ? 1 : 0);
  if (d.mantissa == kPowersOf10[kRoundingDigits]) {
    d.mantissa = kPowersOf10[kRoundingDigits - 1];
    ++d.exponent;
  }
  return d;
}

// The 15-figure decimal rounded at `places` digits after the point, halves
// away from zero, as a count of units of 10^-places. False when that count
// does not fit in 64 bits (amounts above about 1e18).
bool RoundedUnits(const Decimal15& d, int places, uint64_t& units) {
  const int shift = d.exponent - 14 + places;
  if (shift >= 0) {
    if (shift > 4) return false;  // 1e15 x 10^4 still fits; more may not
    units = d.mantissa * kPowersOf10[shift];
    return true;
  }
  const int drop = -shift;
  if (drop > 15) {
    units = 0;  // below a tenth of the last place kept: rounds to zero
    return true;
  }
  const uint64_t p = kPowersOf10[drop];
  units = d.mantissa / p;
  if (2 * (d.mantissa % p) >= p) ++units;
  return true;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The digits of a 15-figure decimal without trailing zeros ("0" for zero).
std::string SignificantDigits(uint64_t mantissa) {
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, mantissa).ptr;
  while (end - buf > 1 && end[-1] == '0') --end;
  return std::string(buf, end);
}

// The general format of a finite non-zero value from its digits and the
// decimal exponent of the first digit.
std::string GeneralText(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const size_t int_len = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= int_len) {
    out += digits;
    out.append(int_len - digits.size(), '0');
  } else {
    out.append(digits, 0, int_len);
    out += '.';
    out.append(digits, int_len);
  }
  return out;
}

}  // namespace

std::string QuoteForMessage(std::string_view text) {
  // A message box must not fill the screen or show raw bytes: a short piece of
  // the text, with control characters as "?".
  constexpr size_t kMaxShown = 40;
  std::string shown;
  const size_t n = std::min(text.size(), kMaxShown);
  shown.reserve(n + 3);
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    shown += c < 32 || c == 127 ? '?' : text[i];
  }
  if (text.size() > kMaxShown) shown += "...";
  return shown;
}

std::string InvalidFloatMessage(std::string_view text) {
  return "\"" + QuoteForMessage(text) + "\" is an invalid float";
}

bool TryStrToFloat(std::string_view text, double& value) { return ParseFloat(text, value); }

double StrToFloat(std::string_view text) {
  double value = 0;
  if (!ParseFloat(text, value)) {
    throw ConvertError(InvalidFloatMessage(text));
  }
  return value;
}

bool IsNumber(std::string_view text) {
  double value = 0;
  return ParseFloat(text, value);
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k) {
    if (!IsDigit(text[k])) return false;
  }
  // Accumulate in 64 bits with a cap so that long digit strings cannot overflow.
  int64_t magnitude = 0;
  for (size_t k = i; k < text.size(); ++k) {
    magnitude = magnitude * 10 + (text[k] - '0');
    if (magnitude > int64_t{1} << 32) return false;
  }
  int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<int32_t>::min() ||
      signed_value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  value = static_cast<int32_t>(signed_value);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw ConvertError("\"" + QuoteForMessage(text) + "\" is an invalid integer");
  }
  return value;
}

std::string FloatToStr(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  const Decimal15 d = ToDecimal15(value);
  std::string text = GeneralText(d.negative, SignificantDigits(d.mantissa), d.exponent);
  if (d.exponent >= 308 && !IsNumber(text)) {
    // At the very top of the range 15 figures round past the largest double;
    // the shortest exact digits read back as the value itself.
    char buf[48];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
    ReadScientific(buf, end, digits, count, exponent);
    text = GeneralText(d.negative, SignificantDigits(digits), exponent);
  }
  return text;
}

double AsShown(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  // The general format's rounding is that of its text; reading the text it
  // would write gives the number exactly as a reader of the cell gets it.
  double shown = value;
  ParseFloat(FloatToStr(value), shown);
  return shown;
}

namespace {

// The one-decimal text of a finite non-zero value from its tenths, into
// `text` (its room kept for the next one).
void Fixed1Text(double value, bool fits, uint64_t tenths, std::string& text) {
  if (!fits) {
    // Above about 1e17 a double is a whole number with nothing after the point:
    // its exact digits, which read back as the same value (15 figures and zeros
    // could round past the largest double).
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0).ptr;
    text.assign(buf, end).append(".0");
    return;
  }
  // Sign, at most 20 digits, the point and the tenth.
  char buf[24];
  char* p = buf;
  if (std::signbit(value) && tenths != 0) *p++ = '-';
  p = std::to_chars(p, buf + 21, tenths / 10).ptr;
  p[0] = '.';
  p[1] = static_cast<char>('0' + tenths % 10);
  text.assign(buf, p + 2);
}

// The units of 10^-places (tenths, hundredths) of |value| by the rounding rule
// (15 figures, then halves away from zero). Most amounts are far from a half
// unit compared with how far taking 15 figures can move them (5e-15 of the
// value), and then the nearest whole number of units is the answer; the margin
// also covers the rounding of the scaling itself, and no amount of 5e12 units
// or more can clear it. Amounts closer to a half unit, and larger ones, take
// the 15-figure decimal. False when the units do not fit (RoundedUnits).
bool UnitsOf(double value, int places, uint64_t& units) {
  const double x = std::fabs(value) * static_cast<double>(kPowersOf10[places]);
  const double nearest = std::round(x);
  const double margin = std::fabs(std::fabs(x - nearest) - 0.5);
  if (margin > 1e-13 * std::max(x, 1.0)) {
    units = static_cast<uint64_t>(nearest);
    return true;
  }
  return RoundedUnits(ToDecimal15(value), places, units);
}

bool TenthsOf(double value, uint64_t& tenths) { return UnitsOf(value, 1, tenths); }

}  // namespace

double RoundFixed1(double value, std::string& text) {
  if (!std::isfinite(value)) {
    text = NonFiniteText(value);
    return value;
  }
  if (value == 0) {
    text.assign("0.0");
    return 0.0;
  }
  uint64_t tenths = 0;
  const bool fits = TenthsOf(value, tenths);
  Fixed1Text(value, fits, tenths, text);
  // Below 2^53 tenths the count and the division are exact roundings of the
  // decimal, as reading its text is; above, the text is read.
  if (fits && tenths < (uint64_t{1} << 53)) {
    const double rounded = static_cast<double>(tenths) / 10;
    return std::signbit(value) && tenths != 0 ? -rounded : rounded;
  }
  return StrToFloat(text);
}

Fixed1 RoundFixed1(double value) {
  Fixed1 out;
  out.shown = RoundFixed1(value, out.text);
  return out;
}

std::string FormatFixed1(double value) {
  std::string text;
  RoundFixed1(value, text);
  return text;
}

double RoundTo1(double value) { return RoundFixed1(value).shown; }

double RoundTo2(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  // From 1e15 on a double has no digits after the point to round.
  if (std::fabs(value) >= 1e15) return value;
  uint64_t hundredths = 0;
  UnitsOf(value, 2, hundredths);  // always fits below 1e15
  // An integer below 2^53 divided by 100 gives the double nearest to the
  // decimal, exactly as reading its text would.
  const double rounded = static_cast<double>(hundredths) / 100;
  return std::signbit(value) ? -rounded : rounded;
}

}  // namespace pricora
