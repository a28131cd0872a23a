#pragma once
// How amounts are read from and written to text. Independent of the user's
// locale: the decimal separator is always "." and no thousands separator exists.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pricora {

// A number text that does not parse. Its message is the one shown to the user:
// "\"12,5\" is an invalid float" or "\"x\" is an invalid integer", the text
// shown by QuoteForMessage.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal number: surrounding spaces ignored, optional sign, digits with an
// optional point and fraction, optional exponent. Throws ConvertError.
// "7." and ".5" are numbers; "inf" and "nan" are not. A value beyond the
// largest double ("1e400") is an invalid float: no amount could stand for it.
// One too small to tell from zero ("1e-400") reads as 0 (or, near the
// smallest double, as the nearest double).
double StrToFloat(std::string_view text);
bool IsNumber(std::string_view text);
// StrToFloat without the error: false when the text does not parse.
bool TryStrToFloat(std::string_view text, double& value);
// Whole number in the signed 32-bit range: optional sign and decimal digits.
int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int32_t& value);

// General format: shortest text at 15 significant digits, "0" for zero,
// exponent form ("1E-6", "2E15") below 0.00001 and from 1E15 on. What it writes
// reads back with StrToFloat, the largest double too. Infinity and
// not-a-number, which no calculation lets through, print as INF and NAN.
std::string FloatToStr(double value);
// The value that the text of FloatToStr(value) reads back as (15 significant
// digits): the amount a cell shows, for a total that adds what the cells
// show. Infinity and not-a-number come back as they are.
double AsShown(double value);
// Fixed format with one decimal: "15.0"; "-0.04" gives "0.0". Rounded like RoundTo2
// (15 significant digits, then halves away from zero), so 0.25 gives "0.3".
std::string FormatFixed1(double value);
// The value that the text of FormatFixed1(value) reads back as, without the
// text: StrToFloat(FormatFixed1(value)) for every finite value.
double RoundTo1(double value);
// FormatFixed1 and RoundTo1 of one value together, for a caller that shows an
// amount and goes on computing with what it shows: half the work of the two.
struct Fixed1 {
  std::string text;
  double shown = 0;
};
Fixed1 RoundFixed1(double value);
// The same into `text`, whose room a caller that writes many amounts keeps
// from one to the next; returns the shown value.
double RoundFixed1(double value, std::string& text);
// Two-decimal rounding: 15 significant digits first, then halves away from
// zero. So a computed amount rounds as its exact decimal value would: 1.005
// gives 1.01, 0.125 gives 0.13, 70.725 (57.5 with 23 % VAT) gives 70.73.
// Values of 1e15 and more have nothing after the point and come back unchanged.
double RoundTo2(double value);

// At most 40 characters of `text`, then "...", with control characters shown
// as "?": how messages quote a text that came from a file.
std::string QuoteForMessage(std::string_view text);
// "\"<text>\" is an invalid float", the text quoted as above: the message of a
// number that does not parse, and of an amount beyond the double range that
// names the price behind it.
std::string InvalidFloatMessage(std::string_view text);

}  // namespace pricora
