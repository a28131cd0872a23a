#pragma once
// A message for the status bar: its text, and the code that colours it (0 the
// theme's text colour, 1 green, 2 yellow, 3 red), kept apart, so that no code
// ever travels inside a text.
#include <string>

namespace pricora {

struct StatusMessage {
  std::string text;
  int code = 0;
  // The two in one, as the status bar's text has always been written:
  // "3No Network Access".
  std::string Coded() const { return std::to_string(code) + text; }
  bool operator==(const StatusMessage&) const = default;
};

}  // namespace pricora
