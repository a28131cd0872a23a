// The form of a VAT ID, and what a company and a customer may hold.
#include "quotes/customers.h"

#include <gtest/gtest.h>

namespace pricora {
namespace {

// Each row gives an ID, the country it is checked against and whether it passes. With an empty
// country the ID's own prefix picks the form: "NL123456789B01" passes, "123456789" has no prefix
// and fails. Greece goes by EL, not GR.
TEST(VatIds, TheFormIsCheckedByCountry) {
  const struct {
    const char* id;
    const char* country;
    bool good;
  } cases[] = {
      {"", "Germany", true},                  // none given: nothing to check
      {"DE123456789", "Germany", true},       {"de 123.456-789", "", true},
      {"DE12345678", "Germany", false},       {"FR12345678901", "Germany", false},
      {"FRXX123456789", "France", true},      {"FRIO123456789", "France", false},
      {"EL123456789", "Greece", true},        {"GR123456789", "Greece", false},
      {"GR123456789", "", false},             {"FI12345678", "Finland", true},
      {"IE1234567T", "Ireland", true},        {"IE1234567WA", "Ireland", true},
      {"IE1A23456B", "", true},               {"ESX1234567X", "Spain", true},
      {"SE123456789001", "Sweden", true},     {"SE123456789002", "Sweden", false},
      {"GB123456789", "UK", true},            {"GBGD123", "UK", true},
      {"GB12345", "UK", false},               {"ATU12345678", "Austria", true},
      {"NL123456789B01", "", true},           {"123456789", "", false},
      {"X", "", false},                       {"AT1", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!VatIdProblem(c.id, c.country).has_value(), c.good)
        << c.id << " (" << c.country << "): " << VatIdProblem(c.id, c.country).value_or("");
  }
  EXPECT_EQ(*VatIdProblem("FR12345678901", "Germany"),
            "a VAT ID of Germany starts with DE, such as DE123456789");
  // Spaces, dots and hyphens are dropped and letters raised, which is why the lower-case row with
  // separators passes above.
  EXPECT_EQ(NormalVatId(" de 123.456-789 "), "DE123456789");
}

TEST(VatIds, CompaniesAndCustomersAreChecked) {
  // A default Company passes, so each problem below comes from the field just changed; the field
  // changed before it is first put back to a good value.
  Company company;
  EXPECT_EQ(CompanyProblem(company), std::nullopt);
  company.validity_days = 0;
  EXPECT_EQ(*CompanyProblem(company), "a quote holds from 1 to 3650 days");
  company.validity_days = 30;
  company.vat_id = "DE1";
  EXPECT_TRUE(CompanyProblem(company));
  company.vat_id.clear();
  // 1 KB is 1024 bytes, so 1025 is the shortest name that is refused.
  company.name = std::string(1025, 'x');
  EXPECT_EQ(*CompanyProblem(company), "the name is longer than 1 KB");

  // A name of nothing but spaces counts as no name.
  EXPECT_EQ(*CustomerProblem(Customer{0, "  ", {}}), "a customer needs a name");
  EXPECT_EQ(CustomerProblem(Customer{0, "Acme", {"", "", "Germany", "DE123456789", ""}}),
            std::nullopt);
  // This ID is well formed for Greece; it is refused because the customer's country is Germany.
  EXPECT_TRUE(CustomerProblem(Customer{0, "Acme", {"", "", "Germany", "EL123456789", ""}}));
}

}  // namespace
}  // namespace pricora
