#include "common/numbers.h"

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

// Checks the decimal grammar by hand so that nothing the C library would accept
// on its own (hex floats, "inf", "nan", locale separators) slips through, and
// parses the accepted text with std::from_chars, which never looks at the locale.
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
  while (i < n && IsDigit(s[i])) ++i, ++mantissa_digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != n) return false;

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

Decimal15 ToDecimal15(double value) {
  Decimal15 d;
  d.negative = std::signbit(value);
  char buf[48];
  // "d.dddddddddddddde+XX": correctly rounded, whatever the locale.
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                    std::chars_format::scientific, kRoundingDigits - 1);
  const char* p = buf;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.mantissa = d.mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  ++p;  // 'e'
  const bool negative_exponent = *p == '-';
  ++p;  // sign
  for (; p < result.ptr; ++p) d.exponent = d.exponent * 10 + (*p - '0');
  if (negative_exponent) d.exponent = -d.exponent;
  return d;
}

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

std::string QuoteForMessage(const std::string& text) {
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

bool TryStrToFloat(const std::string& text, double& value) { return ParseFloat(text, value); }

double StrToFloat(const std::string& text) {
  double value = 0;
  if (!ParseFloat(text, value)) {
    throw ConvertError("\"" + QuoteForMessage(text) + "\" is an invalid float");
  }
  return value;
}

bool IsNumber(const std::string& text) {
  double value = 0;
  return ParseFloat(text, value);
}

bool TryStrToInt(const std::string& text, int32_t& value) {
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

int32_t StrToInt(const std::string& text) {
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
    const std::string_view s(buf, static_cast<size_t>(end - buf));
    std::string digits;
    for (char c : s.substr(0, s.find('e'))) {
      if (c != '.') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    text = GeneralText(d.negative, digits, d.exponent);
  }
  return text;
}

std::string FormatFixed1(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0.0";
  const Decimal15 d = ToDecimal15(value);
  uint64_t tenths = 0;
  if (RoundedUnits(d, 1, tenths)) {
    std::string text = d.negative && tenths != 0 ? "-" : "";
    text += std::to_string(tenths / 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    return text;
  }
  // Above about 1e17 a double is a whole number with nothing after the point:
  // its exact digits, which read back as the same value (15 figures and zeros
  // could round past the largest double).
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0).ptr;
  return std::string(buf, end) + ".0";
}

double RoundTo1(double value) {
  if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
  const Decimal15 d = ToDecimal15(value);
  uint64_t tenths = 0;
  // Below 2^53 tenths the count and the division are exact roundings of the
  // decimal, as reading its text is; above, the text is read.
  if (!RoundedUnits(d, 1, tenths) || tenths >= (uint64_t{1} << 53)) {
    return StrToFloat(FormatFixed1(value));
  }
  const double rounded = static_cast<double>(tenths) / 10;
  return d.negative && tenths != 0 ? -rounded : rounded;
}

double RoundTo2(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  // From 1e15 on a double has no digits after the point to round.
  if (std::fabs(value) >= 1e15) return value;
  const Decimal15 d = ToDecimal15(value);
  uint64_t hundredths = 0;
  RoundedUnits(d, 2, hundredths);  // always fits below 1e15
  // An integer below 2^53 divided by 100 gives the double nearest to the
  // decimal, exactly as reading its text would.
  const double rounded = static_cast<double>(hundredths) / 100;
  return d.negative ? -rounded : rounded;
}

}  // namespace pricora
