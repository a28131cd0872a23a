#include "base/textfold.h"

#include <gtest/gtest.h>

namespace pricora {
namespace {

TEST(Utf8Length, CountsCharactersOfWellFormedTextOnly) {
  const struct {
    std::string text;
    std::optional<size_t> length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"M\xC3\xBCller", 6},                 // ü is two bytes, one character
      {"\xF0\x9F\x98\x80", 1},              // a character beyond the first plane
      {"ab\xC3", std::nullopt},             // cut short
      {"\xC0\xAF", std::nullopt},           // too long a form of "/"
      {"\xED\xA0\x80", std::nullopt},       // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},   // beyond Unicode
      {"caf\xE9", std::nullopt},            // Latin-1
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
}

}  // namespace
}  // namespace pricora
