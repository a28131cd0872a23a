/*
 * Pins the program's version and descriptive texts to literal values, so a release that changes
 * one must change its literal here too.
 */
#include "platform/versioninfo.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fields.h"

namespace pricora {
namespace {

TEST(VersionInfoTest, AppVersionAndTemplates) {
  EXPECT_EQ(GetAppVersion(), "1.1.5.35");
  // Placeholders match case-sensitively and need their closing brace, otherwise the text stays as
  // written; repeats are each replaced, so three {rev} in a row give 555.
  const struct {
    const char* templ;
    const char* expected;
  } cases[] = {
      {"{mjr}.{mnr}.{rev}.{bld}", "1.1.5.35"},
      {"", "1.1.5.35"},
      {"{mjr}", "1"},
      {"{bld}", "35"},
      {"v{mjr}.{mnr} (build {bld}, {bld})", "v1.1 (build 35, 35)"},
      {"no placeholders here", "no placeholders here"},
      {"{MJR}.{mnr", "{MJR}.{mnr"},
      {"{rev}{rev}{rev}", "555"},
  };
  // EXPECT_EQ carries on after a mismatch, so the streamed template tells which case failed.
  for (const auto& c : cases) {
    EXPECT_EQ(TAppVersionInfo::Instance().Format(c.templ), c.expected) << c.templ;
  }
  // Compares addresses, not contents: both calls must return the same object.
  EXPECT_EQ(&TAppVersionInfo::Instance(), &TAppVersionInfo::Instance());
}

TEST(VersionInfoTest, StringTableTexts) {
  EXPECT_EQ(GetCompanyName(), "Zorvane");
  EXPECT_EQ(GetProductName(), "Zorvane Calculator");
  EXPECT_EQ(GetFileDescription(),
            "Computes the cost of reselling Zorvane services, with fees and VAT, for all "
            "supported countries.");
  EXPECT_EQ(GetComments(), "Hosting, Storage and Mail Your Customers Can Count On.");
  // The escape is encoded in the compiler's execution character set, and the getter's bytes must
  // match it.
  EXPECT_EQ(GetLegalCopyright(), "\u00a9 2026 zorvane, www.zorvane.example");
}

}  // namespace
}  // namespace pricora
