#include "common/numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace pricora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TrimSpaces(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

// Checks the decimal grammar by hand so that nothing the C library would accept
// on its own (hex floats, "inf", "nan", locale separators) slips through, and
// parses the accepted text with std::from_chars, which never looks at the locale.
bool ParseFloat(const std::string& text, double& value) {
  std::string s = TrimSpaces(text);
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

// A finite value as decimal digits (no leading zero unless the value is zero)
// and the decimal exponent of the first digit: value = 0.d1d2d3... * 10^(exp+1).
struct DecimalText {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

DecimalText ToDecimal(double value, int significant_digits) {
  DecimalText d;
  d.negative = std::signbit(value);
  if (value == 0) {
    d.digits = "0";
    return d;
  }
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                              std::chars_format::scientific, significant_digits - 1);
  std::string text(buf, result.ptr);
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  d.exponent);
  return d;
}

// Rounds the decimal text at `places` digits after the point, halves away from
// zero. Returns the integer digits (at least "0") and exactly `places` fraction digits.
void RoundDecimal(const DecimalText& d, int places, std::string& int_part, std::string& frac_part) {
  // Lay the digits out as integer and fraction parts, padding with zeros.
  std::string all;  // integer digits followed by fraction digits, point after int_len
  int int_len;
  if (d.exponent >= 0) {
    int_len = d.exponent + 1;
    all = d.digits;
    if (static_cast<int>(all.size()) < int_len) all.append(int_len - all.size(), '0');
  } else {
    int_len = 1;
    all = std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
  }
  const size_t keep = static_cast<size_t>(int_len + places);
  bool round_up = all.size() > keep && all[keep] >= '5';
  if (all.size() < keep) all.append(keep - all.size(), '0');
  all.resize(keep);
  if (round_up) {
    int pos = static_cast<int>(keep) - 1;
    while (pos >= 0 && all[static_cast<size_t>(pos)] == '9') {
      all[static_cast<size_t>(pos)] = '0';
      --pos;
    }
    if (pos >= 0) {
      ++all[static_cast<size_t>(pos)];
    } else {
      all.insert(all.begin(), '1');
      ++int_len;
    }
  }
  int_part = all.substr(0, static_cast<size_t>(int_len));
  frac_part = all.substr(static_cast<size_t>(int_len));
  size_t nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Decimal figures used before the two-stage roundings: the precision a double
// holds for sure, so the binary noise of a computed amount is dropped (57.5 x
// 23 / 100 = 13.224999999999998 is 13.225, and 70.72499999999999 is 70.725)
// while every digit a typed price can have is kept. At 16 figures that noise
// would still decide which way a half cent goes.
constexpr int kRoundingDigits = 15;

}  // namespace

double StrToFloat(const std::string& text) {
  double value = 0;
  if (!ParseFloat(text, value)) throw ConvertError("\"" + text + "\" is an invalid float");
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
  if (!TryStrToInt(text, value)) throw ConvertError("\"" + text + "\" is an invalid integer");
  return value;
}

std::string FloatToStr(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  DecimalText d = ToDecimal(value, 15);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();

  std::string out = d.negative ? "-" : "";
  if (d.exponent >= 15 || d.exponent < -5) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    out += "E" + std::to_string(d.exponent);
    return out;
  }
  if (d.exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    return out;
  }
  const size_t int_len = static_cast<size_t>(d.exponent) + 1;
  if (d.digits.size() <= int_len) {
    out += d.digits + std::string(int_len - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, int_len) + "." + d.digits.substr(int_len);
  }
  return out;
}

std::string FormatFixed1(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  DecimalText d = ToDecimal(value, kRoundingDigits);
  std::string int_part, frac_part;
  RoundDecimal(d, 1, int_part, frac_part);
  bool all_zero = int_part == "0" && frac_part == "0";
  return (d.negative && !all_zero ? "-" : "") + int_part + "." + frac_part;
}

double RoundTo2(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  DecimalText d = ToDecimal(value, kRoundingDigits);
  std::string int_part, frac_part;
  RoundDecimal(d, 2, int_part, frac_part);
  std::string text = int_part + "." + frac_part;
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return d.negative ? -rounded : rounded;
}

}  // namespace pricora
