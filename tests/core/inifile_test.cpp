/*
 * Feeds one INI text with quoted values, escapes, a comment and padded lines to IniValue and
 * compares what each pair of group and key gives.
 */
#include "base/inifile.h"

#include <gtest/gtest.h>

namespace pricora {
namespace {

TEST(IniValue, ReadsAValueAsQtWroteIt) {
  // The key store stands in two groups, so a lookup that ignored the group would give one of them
  // wrong; asked for in vat it gives nullopt.
  const std::string text =
      "[General]\nstore=elsewhere\n\n[quotes]\nuser_name=Anna\n"
      "store=\"postgresql://sales@db.example:5432/pricora?sslmode=verify-full\"\n"
      "notes=\"say \\\"hi\\\"\\\\now\"\n ; a comment\nplain = spaced out  \n";
  const struct {
    const char* group;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"quotes", "store", "postgresql://sales@db.example:5432/pricora?sslmode=verify-full"},
      {"General", "store", "elsewhere"},
      {"quotes", "user_name", "Anna"},
      {"quotes", "notes", "say \"hi\"\\now"},
      {"quotes", "plain", "spaced out"},
      {"quotes", "missing", std::nullopt},
      {"vat", "store", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IniValue(text, c.group, c.key), c.value) << c.key;
}

}  // namespace
}  // namespace pricora
