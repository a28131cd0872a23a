#pragma once
// Who a quote is from and who it is for: the reseller's company as the
// sheets print it, the customers the reseller keeps, and the form of a VAT
// identification number.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quotes/dates.h"
#include "quotes/quote.h"

namespace pricora {

// The reseller's company: the letterhead of every customer's sheet, its
// terms, and how long a new quote holds. Kept with the quotes, so that a
// sales team shares one.
struct Company {
  std::string name;
  std::string address;  // several lines
  std::string vat_id;
  std::string phone;
  std::string email;
  std::string web;
  // The logo's file name in the data folder ("company-logo.png"); empty for none.
  std::string logo;
  std::string terms;  // several lines
  int validity_days = kQuoteValidityDays;
  bool operator==(const Company&) const = default;
};
inline constexpr int kMaxValidityDays = 3650;
// The most a logo file may hold.
inline constexpr int64_t kLogoLimit = 2 * 1024 * 1024;
// Why the company cannot be kept as it stands, or nothing: a text over 1 KB
// (the address and the terms 64 KB), a validity outside 1 to 3650 days, a
// VAT ID of a wrong form.
std::optional<std::string> CompanyProblem(const Company& company);

// A customer the reseller keeps; a quote takes a copy of its details.
struct Customer {
  int64_t id = 0;  // 0 until kept
  std::string name;
  CustomerDetails details;
  bool operator==(const Customer&) const = default;
};
// Why the customer cannot be kept, or nothing: no name, a text over 1 KB,
// a VAT ID of a wrong form.
std::optional<std::string> CustomerProblem(const Customer& customer);

// A VAT ID as it is kept: upper case, without the spaces, dots and dashes
// people type into it ("de 123.456.789" is "DE123456789").
std::string NormalVatId(const std::string& text);
// Why `vat_id` (normalised) is not of the form of a VAT identification
// number, or nothing. For the eight countries of the VAT table the prefix
// and the pattern are checked ("DE" and 9 digits; Greece's prefix is "EL");
// `country`, when it is one of them, must match the prefix. Any other ID
// is two letters and 2 to 13 letters or digits. An empty ID is no problem.
std::optional<std::string> VatIdProblem(const std::string& vat_id, const std::string& country);

}  // namespace pricora
