#pragma once
// How amounts are read from and written to text. Independent of the user's
// locale: the decimal separator is always "." and no thousands separator exists.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pricora {

// A number text that does not parse. Its message is the one shown to the user:
// "\"12,5\" is an invalid float" or "\"x\" is an invalid integer".
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal number: surrounding spaces ignored, optional sign, digits with an
// optional point and fraction, optional exponent. Throws ConvertError.
// "7." and ".5" are numbers; "inf", "nan" and values beyond the double range are not.
double StrToFloat(const std::string& text);
bool IsNumber(const std::string& text);
// Whole number in the signed 32-bit range: optional sign and decimal digits.
int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int32_t& value);

// General format: shortest text at 15 significant digits, "0" for zero,
// exponent form ("1E-6", "2E15") below 0.00001 and from 1E15 on.
std::string FloatToStr(double value);
// Fixed format with one decimal: "15.0"; "-0.04" gives "0.0". Rounded like RoundTo2
// (16 significant digits, then halves away from zero), so 0.25 gives "0.3".
std::string FormatFixed1(double value);
// Two-decimal rounding: 16 significant digits first, then halves away from zero.
double RoundTo2(double value);

}  // namespace pricora
