// Numbers: what is parsed and what is printed agree, and every printed amount
// reads back. The first byte chooses whether the rest is a text to parse or the
// eight bytes of a double to print.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/numbers.h"
#include "fuzz/fuzz_check.h"
#include "support/decimal_reference.h"

namespace {

using namespace pricora;

bool Near(double a, double b, double slack) {
  return std::fabs(a - b) <= slack + std::fabs(b) * 1e-14 || std::fabs(a - b) <= 5e-324;
}

// The printers on a finite value.
void CheckPrinted(double v) {
  // General format: reads back, to 15 significant digits, and prints the same again.
  const std::string s = FloatToStr(v);
  FUZZ_CHECK(IsNumber(s));
  const double w = StrToFloat(s);
  FUZZ_CHECK(Near(w, v, 0));
  FUZZ_CHECK(FloatToStr(w) == s);
  // The C library's 15-figure rounding is an independent witness of the digits
  // (where its text still names a finite double).
  char c_text[64];
  std::snprintf(c_text, sizeof c_text, "%.15g", v);
  const double c_value = std::strtod(c_text, nullptr);
  if (std::isfinite(c_value)) FUZZ_CHECK(w == c_value);
  if (s.find('E') == std::string::npos && s != "0") {
    FUZZ_CHECK(s.back() != '0' || s.find('.') == std::string::npos);  // no trailing zeros
  }

  // One decimal: one figure after the point, no "-0.0", reads back as RoundTo1.
  const std::string f = FormatFixed1(v);
  FUZZ_CHECK(IsNumber(f));
  FUZZ_CHECK(f.size() >= 3 && f[f.size() - 2] == '.');
  FUZZ_CHECK(f != "-0.0");
  const double fv = StrToFloat(f);
  FUZZ_CHECK(RoundTo1(v) == fv);
  FUZZ_CHECK(Near(fv, v, 0.05 + 1e-9));
  if (std::fabs(v) < 1e16) {
    const uint64_t tenths = test_support::ReferenceUnits(test_support::PrintFifteenFigures(v), 1);
    FUZZ_CHECK(f == test_support::TenthsText(v, tenths));
  }
  const Fixed1 both = RoundFixed1(v);
  FUZZ_CHECK(both.text == f && both.shown == fv);

  // Two decimals: within half a cent, a fixed point of itself.
  const double r = RoundTo2(v);
  FUZZ_CHECK(std::isfinite(r));
  FUZZ_CHECK(Near(r, v, 0.005 + 1e-9));
  if (std::fabs(v) >= 1e15) FUZZ_CHECK(r == v);
  FUZZ_CHECK(RoundTo2(r) == r);
}

// Whole numbers by an independent reading: optional sign, digits only, the
// value inside the signed 32-bit range.
bool ReferenceInt(const std::string& s, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
  }
  while (i + 1 < s.size() && s[i] == '0') ++i;
  if (s.size() - i > 10) return false;
  int64_t magnitude = 0;
  std::from_chars(s.data() + i, s.data() + s.size(), magnitude);
  const int64_t v = negative ? -magnitude : magnitude;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

void CheckParsed(const std::string& text) {
  double v = 0;
  const bool ok = TryStrToFloat(text, v);
  FUZZ_CHECK(IsNumber(text) == ok);
  try {
    const double again = StrToFloat(text);
    FUZZ_CHECK(ok);
    FUZZ_CHECK(again == v || (std::isnan(again) && std::isnan(v)));
  } catch (const ConvertError& e) {
    FUZZ_CHECK(!ok);
    // The message quotes a short, printable piece of the text.
    const std::string expected = "\"" + QuoteForMessage(text) + "\" is an invalid float";
    FUZZ_CHECK(std::string(e.what()).rfind(expected, 0) == 0);
  }
  const std::string quoted = QuoteForMessage(text);
  FUZZ_CHECK(quoted.size() <= 43);
  for (unsigned char c : quoted) FUZZ_CHECK(c >= 32 && c != 127);

  if (ok) {
    FUZZ_CHECK(std::isfinite(v));  // "inf", "nan" and out-of-range texts are no amounts
    CheckPrinted(v);
  }

  int32_t n = 0, reference = 0;
  const bool int_ok = TryStrToInt(text, n);
  FUZZ_CHECK(int_ok == ReferenceInt(text, reference));
  if (int_ok) {
    FUZZ_CHECK(n == reference);
    FUZZ_CHECK(StrToInt(std::to_string(n)) == n);
    FUZZ_CHECK(IsNumber(text));  // every whole number is a decimal number too
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 'D' && rest.size() >= sizeof(double)) {
    // A double's bits, so that every corner of the range gets printed.
    double v = 0;
    std::memcpy(&v, rest.data(), sizeof v);
    if (std::isfinite(v)) CheckPrinted(v);
    return 0;
  }
  CheckParsed(rest);
  return 0;
}
