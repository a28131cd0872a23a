#pragma once
// Test support: the program's decimal rules worked out from the C library's
// correctly rounded "%.14e" (15 figures), an implementation apart from the
// program's own, to check the shortcuts the program's number code takes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pricora::test_support {

// The 15-figure decimal of |value|: its 15 digits, the exponent of the first,
// and the text printed.
struct Printed15 {
  std::string digits;
  int exponent = 0;
  std::string text;
};

inline Printed15 PrintFifteenFigures(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  Printed15 r;
  r.text = buf;
  for (const char* p = buf; *p != 'e'; ++p) {
    if (*p != '.') r.digits += *p;
  }
  r.exponent = std::atoi(std::strchr(buf, 'e') + 1);
  return r;
}

// Units of 10^-places of the printed decimal, halves away from zero: the
// rounding rule (15 figures, then halves away from zero). For values below 1e16.
inline uint64_t ReferenceUnits(const Printed15& r, int places) {
  const int kept = r.exponent + 1 + places;  // digits before the rounding place
  if (kept < 0) return 0;
  uint64_t units = 0;
  for (int i = 0; i < kept; ++i) {
    units =
        units * 10 + (i < 15 ? static_cast<uint64_t>(r.digits[static_cast<size_t>(i)] - '0') : 0);
  }
  if (kept < 15 && r.digits[static_cast<size_t>(kept)] >= '5') ++units;
  return units;
}

// The one-decimal text of `value` from its tenths: "-" only when they are not zero.
inline std::string TenthsText(double value, uint64_t tenths) {
  return (std::signbit(value) && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10);
}

}  // namespace pricora::test_support
