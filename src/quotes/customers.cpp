/*
 * Checks companies, customers and VAT IDs before they are kept, and says in words what is wrong.
 * Each check returns the first problem it meets, or nothing when there is none. Both record checks
 * test text lengths first and end in VatIdProblem, which normalises the ID and compares it with a
 * table of country forms.
 */
#include "quotes/customers.h"

#include <cctype>
#include <regex>

namespace pricora {

namespace {

struct VatIdForm {
  const char* country;
  const char* prefix;
  const char* pattern;  // what follows the prefix
  const char* example;
};
// The forms of the eight countries of the VAT table.
const VatIdForm kForms[] = {
    {"Finland", "FI", "[0-9]{8}", "FI12345678"},
    {"France", "FR", "[0-9A-HJ-NP-Z]{2}[0-9]{9}", "FR12345678901"},
    {"Germany", "DE", "[0-9]{9}", "DE123456789"},
    {"Greece", "EL", "[0-9]{9}", "EL123456789"},
    {"Ireland", "IE", "[0-9]{7}[A-W][A-I]?|[0-9][A-Z+*][0-9]{5}[A-W]", "IE1234567T"},
    {"Spain", "ES", "[A-Z0-9][0-9]{7}[A-Z0-9]", "ESX1234567X"},
    {"Sweden", "SE", "[0-9]{10}01", "SE123456789001"},
    {"UK", "GB", "[0-9]{9}|[0-9]{12}|GD[0-9]{3}|HA[0-9]{3}", "GB123456789"},
};

// Counts bytes, not characters. Any limit other than kTextFieldLimit is worded as 64 KB, so a
// third limit would need its own text.
std::optional<std::string> TooLong(const std::string& text, size_t limit, const char* what) {
  if (text.size() <= limit) return std::nullopt;
  return std::string(what) + (limit == kTextFieldLimit ? " is longer than 1 KB"
                                                       : " is longer than 64 KB");
}

}  // namespace

std::string NormalVatId(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '.' || c == '-' || c == '\t') continue;
    // The cast matters: std::toupper is undefined for a negative value, which a plain char above
    // 127 can be.
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Normalises its argument itself, so an ID as typed gives the same answer as the kept one.
std::optional<std::string> VatIdProblem(const std::string& vat_id, const std::string& country) {
  if (vat_id.empty()) return std::nullopt;
  const std::string id = NormalVatId(vat_id);
  // The length is tested first, so that id[0] and id[1] exist: an ID of nothing but dashes is
  // empty by now.
  if (id.size() < 4 || !std::isupper(static_cast<unsigned char>(id[0])) ||
      !std::isupper(static_cast<unsigned char>(id[1]))) {
    return "a VAT ID starts with the two letters of its country, such as DE123456789";
  }
  const std::string prefix = id.substr(0, 2);
  // The customer's country is judged before the pattern: Greece with "DE123456789" is told that
  // its IDs start with EL, though the ID is well formed for Germany. A country outside the table,
  // or an empty one, matches no entry and passes on.
  for (const VatIdForm& form : kForms) {
    if (country == form.country && prefix != form.prefix) {
      return std::string("a VAT ID of ") + form.country + " starts with " + form.prefix +
             ", such as " + form.example;
    }
  }
  for (const VatIdForm& form : kForms) {
    if (prefix == form.prefix) {
      // regex_match must cover the whole rest of the ID, so the patterns need no anchors, even
      // those with alternatives. "DE12345678" fails, having eight digits instead of nine.
      if (std::regex_match(id.substr(2), std::regex(form.pattern))) return std::nullopt;
      return std::string("\"") + id + "\" is not of the form of a VAT ID of " + form.country +
             ", such as " + form.example;
    }
  }
  // Reached only when the country is not one of the table's, as the first loop has already
  // answered for those. Without this line GR would pass under the general rule below.
  if (prefix == "GR") return "a VAT ID of Greece starts with EL, such as EL123456789";
  if (!std::regex_match(id.substr(2), std::regex("[A-Z0-9+*]{2,13}"))) {
    return "\"" + id + "\" is not of the form of a VAT ID: two letters, then 2 to 13 letters or digits";
  }
  return std::nullopt;
}

std::optional<std::string> CompanyProblem(const Company& c) {
  // The first entry spells out std::pair to fix the type of the list; the others follow it. The
  // pairs hold pointers, so no text is copied.
  for (const auto& [text, what] : {std::pair{&c.name, "the name"}, {&c.vat_id, "the VAT ID"},
                                   {&c.phone, "the phone"}, {&c.email, "the e-mail"},
                                   {&c.web, "the web site"}, {&c.logo, "the logo's name"}}) {
    if (auto long_one = TooLong(*text, kTextFieldLimit, what)) return long_one;
  }
  if (auto long_one = TooLong(c.address, kNotesLimit, "the address")) return long_one;
  if (auto long_one = TooLong(c.terms, kNotesLimit, "the terms")) return long_one;
  if (c.validity_days < 1 || c.validity_days > kMaxValidityDays) {
    return "a quote holds from 1 to 3650 days";
  }
  // A company has no country field, so the empty country leaves the prefix unchecked against one.
  if (auto wrong = VatIdProblem(c.vat_id, "")) return wrong;
  return std::nullopt;
}

std::optional<std::string> CustomerProblem(const Customer& customer) {
  // A name of spaces and tabs alone counts as no name.
  if (customer.name.find_first_not_of(" \t") == std::string::npos) return "a customer needs a name";
  const CustomerDetails& d = customer.details;
  for (const auto& [text, what] :
       {std::pair{&customer.name, "the name"}, {&d.contact, "the contact"},
        {&d.address, "the address"}, {&d.country, "the country"}, {&d.vat_id, "the VAT ID"},
        {&d.email, "the e-mail"}}) {
    if (auto long_one = TooLong(*text, kTextFieldLimit, what)) return long_one;
  }
  return VatIdProblem(d.vat_id, d.country);
}

}  // namespace pricora
