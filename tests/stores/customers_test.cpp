// Who a quote is from and for, on both stores: the company with its logo,
// the customers kept, and a quote's copy of its customer and its lines'
// options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora {
namespace {

using CustomersTest = test_store::BothStores;

// Each step opens the store anew, so what is read comes from the store and not from a handle's
// memory. A StoreResult is empty on success and holds the fault otherwise.
TEST_P(CustomersTest, TheCompanyAndItsLogoComeBackWhole) {
  Company company;
  std::string logo;
  ASSERT_EQ(Open()->LoadCompany(company, logo), std::nullopt);
  EXPECT_EQ(company, Company{});  // nothing set: a validity of 30 days
  EXPECT_TRUE(logo.empty());

  company = {"Nordwind IT GmbH", "Hafenstraße 4\n20457 Hamburg", "DE123456789", "+49 40 123",
             "office@nordwind.example", "nordwind.example", "company-logo.png",
             "Prices without VAT.\nPayable within 14 days.", 45};
  // The length is given because the bytes contain a zero: built from the literal alone, the string
  // would end after eight bytes and lose the last two.
  std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  ASSERT_EQ(Open()->SaveCompany(company, bytes), std::nullopt);
  Company read;
  std::string read_logo;
  ASSERT_EQ(Open()->LoadCompany(read, read_logo), std::nullopt);
  EXPECT_EQ(read, company);
  EXPECT_EQ(read_logo, bytes);

  // Refused whole: nothing of it is kept.
  Company wrong = company;
  // The only field changed, so the refusal must come from the VAT ID.
  wrong.vat_id = "DE12";
  const StoreResult refused = Open()->SaveCompany(wrong, bytes);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->fault, StoreFault::kRefused);
  // One byte over the limit is enough to be refused.
  EXPECT_TRUE(Open()->SaveCompany(company, std::string(kLogoLimit + 1, 'x')));
  ASSERT_EQ(Open()->LoadCompany(read, read_logo), std::nullopt);
  EXPECT_EQ(read, company);
}

TEST_P(CustomersTest, CustomersAreKeptByNameAndOneWithQuotesIsOnlyRenamed) {
  auto store = Open();
  // Id 0 marks a new record. SaveCustomer writes the given id and the tidied VAT ID back into
  // acme, so the object matches the stored row.
  Customer acme{0, "Acme GmbH", {"Jonas Berg", "Ring 1\n10115 Berlin", "Germany", "de 123 456 789",
                                 "jonas@acme.example"}};
  ASSERT_EQ(store->SaveCustomer(acme), std::nullopt);
  EXPECT_GT(acme.id, 0);
  EXPECT_EQ(acme.details.vat_id, "DE123456789");  // kept as written on a sheet
  Customer zeta{0, "zeta ab", {"", "", "Sweden", "", ""}};
  ASSERT_EQ(store->SaveCustomer(zeta), std::nullopt);

  // Differs from the first customer only in case, so names are compared without regard to it; the
  // message repeats the name as typed here.
  Customer twin{0, "ACME gmbh", {}};
  const StoreResult taken = store->SaveCustomer(twin);
  ASSERT_TRUE(taken);
  EXPECT_NE(taken->message.find("there is a customer named ACME gmbh already"),
            std::string::npos);
  // A VAT ID beginning with FR is refused for a customer in Germany.
  Customer wrong_id{0, "Other", {"", "", "Germany", "FR12345678901", ""}};
  EXPECT_TRUE(store->SaveCustomer(wrong_id));

  // A quote keeps its copy of the details, whatever becomes of the record.
  Quote quote = test_quotes::Sample("Acme GmbH", "2026-03-02", 2);
  // The id links the quote to the record, while the details are a copy of their own. Both are set
  // here, as the checks below need the link for the refused delete and the copy for the old
  // contact.
  quote.header.customer_id = acme.id;
  quote.header.customer_details = acme.details;
  quote.lines[0].discount_percent = 12.5;
  quote.lines[1].optional = true;
  quote.lines[1].wording = "Mail move, done for you";
  ASSERT_EQ(store->Save(quote), std::nullopt);
  EXPECT_EQ(*Open()->Load(quote.header.id).quote, quote);

  const StoreResult in_use = store->DeleteCustomer(acme.id);
  ASSERT_TRUE(in_use);
  EXPECT_EQ(in_use->message, "Cannot delete customer Acme GmbH: quote " + quote.header.number +
                                 " was made for it. Rename it instead.");
  // acme still has its id, so this save renames the existing record. The quote goes on showing
  // Jonas Berg.
  acme.name = "Acme Group";
  acme.details.contact = "Mia Roth";
  ASSERT_EQ(store->SaveCustomer(acme), std::nullopt);
  EXPECT_EQ(Open()->Load(quote.header.id).quote->header.customer_details.contact, "Jonas Berg");
  // No quote was made for zeta, so it can be deleted.
  ASSERT_EQ(store->DeleteCustomer(zeta.id), std::nullopt);

  std::vector<Customer> customers;
  ASSERT_EQ(Open()->ListCustomers(customers), std::nullopt);
  // Only the renamed customer is left: neither refused record was stored.
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0], acme);
}

// Runs every test of this suite once for each store in kBothStores; without it none of them would
// run.
INSTANTIATE_TEST_SUITE_P(, CustomersTest, test_store::kBothStores, test_store::StoreName);

}  // namespace
}  // namespace pricora
