/*
 * Holds the checks, wording and SQL fragments that the quote stores share, so that they need not
 * repeat them. The checks return nothing when a value may be written and otherwise a reason or a
 * finished refusal. Company settings pass through here both ways: CompanySettings flattens a
 * company and its logo into key and value rows, and CompanyFromSettings rebuilds them, with both
 * relying on the order of one key table.
 */
#include "store/storerules.h"

#include <cstdio>
#include <ostream>

#include "base/textfold.h"
#include "pricing/catalogue.h"
#include "quotes/dates.h"

namespace pricora {

QuoteStore::~QuoteStore() = default;

std::ostream& operator<<(std::ostream& out, const StoreError& error) {
  return out << error.message;
}

// The first problem found is the one reported, so the order of the tests decides what the user
// reads. The header is judged before the totals.
std::optional<std::string> InvalidQuote(const Quote& quote, const QuoteTotals& totals) {
  const QuoteHeader& h = quote.header;
  if (!IsIsoDate(h.date)) return "its date \"" + h.date + "\" is no date such as 2026-03-31";
  if (!IsIsoDate(h.valid_until)) {
    return "its valid-until date \"" + h.valid_until + "\" is no date such as 2026-03-31";
  }
  // Both dates have passed IsIsoDate by now, so comparing them as text orders them by day. A quote
  // valid only on its own date passes.
  if (h.valid_until < h.date) {
    return "it is valid until " + h.valid_until + ", before its date " + h.date;
  }
  if (!IsCurrencyCode(h.currency.code) || !IsCurrencyCode(h.base_currency)) {
    return "a currency code is not three letters A to Z";
  }
  if (auto too_long = TextTooLong(h)) return too_long;
  if (totals.error) return *totals.error;
  return std::nullopt;
}

std::string QuoteNumber(int year, int64_t count) {
  char text[40];
  // The widths are minimums: count 7 of 2026 gives "Q-2026-0007", and count 12345 gives
  // "Q-2026-12345" uncut. Even the longest int and int64_t need 35 characters with the closing
  // zero, so 40 are enough.
  std::snprintf(text, sizeof text, "Q-%04d-%04lld", year, static_cast<long long>(count));
  return text;
}

std::string SearchText(const std::string& customer, const std::string& reference,
                       const std::string& number) {
  // A unit separator between the fields, which no one types, so that a
  // search never matches across two of them.
  return FoldCase(customer) + '\x1f' + FoldCase(reference) + '\x1f' + FoldCase(number);
}

void MarkSaved(QuoteHeader& h, int64_t id, const std::string& number, int64_t version,
               const std::string& user, const std::string& saved_at) {
  h.id = id;
  h.number = number;
  h.version = version;
  h.saved_by = user;
  h.saved_at = saved_at;
  // Later versions leave the maker alone, so created_by and created_at must already be in the
  // header when an existing quote is saved again.
  if (version == 1) {
    h.created_by = user;
    h.created_at = saved_at;
  }
}

// Stops at the first service whose markup is out of range. The limits in the message are written
// out by hand and have to follow IsUsableMarkup if that changes.
StoreResult CheckMarkups(const Markups& markups) {
  for (Service service : kMarkupServices) {
    if (!IsUsableMarkup(markups.For(service))) {
      return Refusal(std::string("Cannot save the markups: the markup of ") +
                     ServiceName(service) + " must lie between -100% and 100000%.");
    }
  }
  return std::nullopt;
}

StoreResult CheckCurrency(const CurrencyRate& currency, const std::string& base) {
  if (!IsCurrencyCode(currency.code)) {
    return Refusal("Cannot save the currency: \"" + currency.code +
                   "\" is not three letters A to Z.");
  }
  if (!IsCurrencyCode(base)) {
    return Refusal("Cannot save the currency: the price lists' currency \"" + base +
                   "\" is not three letters A to Z.");
  }
  // Comes after the check of the code because this message names the currency by it.
  if (!IsUsableRate(currency.rate)) {
    return Refusal("Cannot save the currency: the rate of " + currency.code +
                   " must be above 0 and at most 1000000.");
  }
  if (!IsIsoDate(currency.date)) {
    return Refusal("Cannot save the currency: the date of the rate \"" + currency.date +
                   "\" is no date such as 2026-03-31.");
  }
  return std::nullopt;
}

StoreResult CheckBaseCurrency(const std::string& code) {
  if (!IsCurrencyCode(code)) {
    return Refusal("Cannot save the currency of the price lists: \"" + code +
                   "\" is not three letters A to Z.");
  }
  return std::nullopt;
}

std::string SavedByWords(const QuoteStamp& stamp) {
  std::string words;
  if (!stamp.saved_by.empty()) words += " by " + stamp.saved_by;
  // Cuts the time to the minute: "2026-03-31 14:05:09" becomes "2026-03-31 14:05". A shorter text,
  // such as an empty one, is left out of the sentence altogether.
  if (stamp.saved_at.size() >= 16) words += " at " + stamp.saved_at.substr(0, 16);
  return words;
}

// `nothing_was` is a past participle that ends the sentence: "saved" gives "Nothing was saved." A
// deleted quote is told apart first, since the stamp of a save says nothing useful about it.
std::string ConflictMessage(const QuoteConflict& conflict, const std::string& nothing_was) {
  const std::string what = conflict.number.empty() ? "The quote" : "Quote " + conflict.number;
  if (conflict.deleted) {
    return what + " was deleted in another window or program since you opened it. Nothing was " +
           nothing_was + ".";
  }
  return what + " was saved" + SavedByWords(conflict.stamp) +
         " in another window or program since you opened it. Nothing was " + nothing_was + ".";
}

// A quote still counts as open on its valid_until day and as expired from the next. Open and
// Expired therefore split the latest drafts and sent quotes between them, and Expiring is the part
// of Open up to `last_expiring`. With `today` as "?6", kSent gives "latest AND status = 'sent' AND
// valid_until >= ?6". Some filters use neither placeholder, so a caller cannot count on finding
// both in the text.
std::string FilterCondition(QuoteFilter filter, const std::string& today,
                            const std::string& last_expiring) {
  const std::string open = "status IN ('draft', 'sent')";
  switch (filter) {
    case QuoteFilter::kAll: return "latest";
    case QuoteFilter::kOpen: return "latest AND " + open + " AND valid_until >= " + today;
    case QuoteFilter::kExpiring:
      return "latest AND " + open + " AND valid_until >= " + today +
             " AND valid_until <= " + last_expiring;
    case QuoteFilter::kSent: return "latest AND status = 'sent' AND valid_until >= " + today;
    case QuoteFilter::kAccepted: return "latest AND status = 'accepted'";
    case QuoteFilter::kDeclined: return "latest AND status = 'declined'";
    case QuoteFilter::kExpired: return "latest AND " + open + " AND valid_until < " + today;
  }
  // Reached only by a value outside the cases above, which then lists every latest revision.
  return "latest";
}

std::string NextRevisionSql(bool server) {
  std::string sql = kNextRevision;
  const std::string name = "max_or_greatest";
  // Only the outer function is swapped. The inner max(r.revision) is an aggregate and reads the
  // same on both, whereas PostgreSQL has no max of two plain values. The marker has to stay in
  // kNextRevision, as replace throws when find comes back without a position.
  sql.replace(sql.find(name), name.size(), server ? "greatest" : "max");
  return sql;
}

std::string LastExpiringDay(const std::string& today) {
  // When AddDays yields no date, the expiring range shrinks to today alone.
  return AddDays(today, kExpiringDays).value_or(today);
}

std::string TodayOr(const std::string& today) { return today.empty() ? TodayIso() : today; }

StoreError SentQuoteRefusal(const QuoteHeader& h) {
  return Refusal("Cannot save quote " + h.number + ": it was " +
                 std::string(StatusKey(h.status)) +
                 " and is kept as the customer saw it. Revise it to make a change.");
}

// Fills in `change` before judging it, so that InvalidChange sees the completed record. The
// caller's `change` therefore keeps the user and time even when the answer is a refusal.
StoreResult StampChange(const QuoteHeader& header, const std::string& user, StatusChange& change) {
  change.by = user;
  change.at = NowLocalText();
  // The day is cut from the time just taken rather than read from the clock again, so the two
  // cannot disagree around midnight.
  if (change.on.empty()) change.on = change.at.substr(0, 10);
  // An id of 0 marks a quote that has no row in the store yet.
  if (header.id == 0) return MarkRefusal(header.number, change.status, "it is not saved yet");
  if (auto invalid = InvalidChange(change)) {
    return MarkRefusal(header.number, change.status, *invalid);
  }
  return std::nullopt;
}

StoreError MarkRefusal(const std::string& number, QuoteStatus to, const std::string& why) {
  return Refusal("Cannot mark quote " + number + " " + std::string(StatusKey(to)) + ": " + why +
                 ".");
}

namespace {

// The order is a contract: all ten keys line up with `values` in CompanySettings, and the first
// eight with `fields` in CompanyFromSettings. A new plain text key has to go in at the same place
// in all three, before company_validity.
const char* const kCompanyKeys[] = {"company_name",  "company_address", "company_vat_id",
                                    "company_phone", "company_email",   "company_web",
                                    "company_logo",  "company_terms",   "company_validity",
                                    "company_logo_data"};

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The bytes are taken as unsigned, since a negative char would index before the start of
  // `digits`. Byte 0xE9 gives 14 and 9, written "e9".
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Takes the lower-case digits that Hex writes and no others; -1 makes FromHex give up on the whole
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of `hex`; empty for text that is no hexadecimal of ours.
std::string FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return "";
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return "";
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> CompanySettings(const Company& c,
                                                                 const std::string& logo_data) {
  const std::string values[] = {c.name,  c.address, c.vat_id, c.phone,
                                c.email, c.web,     c.logo,   c.terms,
                                std::to_string(c.validity_days), Hex(logo_data)};
  std::vector<std::pair<std::string, std::string>> rows;
  for (size_t i = 0; i < std::size(kCompanyKeys); ++i) rows.emplace_back(kCompanyKeys[i], values[i]);
  return rows;
}

void CompanyFromSettings(const std::vector<std::pair<std::string, std::string>>& rows,
                         Company& company, std::string& logo_data) {
  // Reads into a fresh company, so a key without a row keeps its default instead of what the
  // caller had before. Unknown keys are passed over, and of two rows with the same key the later
  // one counts.
  Company read;
  std::string logo;
  std::string* fields[] = {&read.name, &read.address, &read.vat_id, &read.phone, &read.email,
                           &read.web,  &read.logo,    &read.terms};
  for (const auto& [key, value] : rows) {
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (key == kCompanyKeys[i]) *fields[i] = value;
    }
    if (key == "company_validity") {
      // stoi throws for text that does not start with a number and for one too large for an int.
      // In both cases, as for a number outside 1 to kMaxValidityDays, the default validity stays.
      try {
        const int days = std::stoi(value);
        if (days >= 1 && days <= kMaxValidityDays) read.validity_days = days;
      } catch (const std::exception&) {
      }
    }
    if (key == "company_logo_data") logo = FromHex(value);
  }
  company = std::move(read);
  logo_data = std::move(logo);
}

std::vector<std::string> CompanyKeys() {
  return std::vector<std::string>(std::begin(kCompanyKeys), std::end(kCompanyKeys));
}

StoreResult CheckCompany(const Company& company, const std::string& logo_data) {
  if (auto problem = CompanyProblem(company)) {
    return Refusal("Cannot keep the company: " + *problem + ".");
  }
  // The limit is on the logo's raw bytes; as hexadecimal text the settings row takes twice as many
  // characters.
  if (static_cast<int64_t>(logo_data.size()) > kLogoLimit) {
    return Refusal("Cannot keep the company: its logo is larger than 2 MB.");
  }
  return std::nullopt;
}

StoreResult CheckCustomer(const Customer& customer) {
  if (auto problem = CustomerProblem(customer)) {
    return Refusal("Cannot keep the customer: " + *problem + ".");
  }
  return std::nullopt;
}

StoreError CustomerInUse(const std::string& name, const std::string& number) {
  return Refusal("Cannot delete customer " + name + ": quote " + number +
                 " was made for it. Rename it instead.");
}

StoreError CustomerNameTaken(const std::string& name) {
  return Refusal("Cannot keep the customer: there is a customer named " + name + " already.");
}

}  // namespace pricora
