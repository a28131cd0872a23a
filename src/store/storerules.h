#pragma once
// What both quote stores refuse before they write, and the texts they share:
// a quote is judged the same on this computer as on the team's server.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quotes/quote.h"
#include "store/quotestore.h"

namespace pricora {

// The key of the price lists' currency in the settings table of both stores.
inline constexpr char kBaseCurrencyKey[] = "base_currency";

// Why a quote cannot be saved as it stands, or nothing.
std::optional<std::string> InvalidQuote(const Quote& quote, const QuoteTotals& totals);
// "Q-2026-0007" for the 7th quote of 2026.
std::string QuoteNumber(int year, int64_t count);
// What a search looks through, kept with each quote: its customer, reference
// and number with the case of every letter folded away (FoldCase), so that
// neither store depends on a server's or a library's idea of case.
std::string SearchText(const std::string& customer, const std::string& reference,
                       const std::string& number);
// Writes what a save made into the quote: its key, number and version, who
// saved it and when, and for its first version who made it.
void MarkSaved(QuoteHeader& h, int64_t id, const std::string& number, int64_t version,
               const std::string& user, const std::string& saved_at);
// Refusals of the settings kept beside the quotes, in the store's words.
StoreResult CheckMarkups(const Markups& markups);
StoreResult CheckCurrency(const CurrencyRate& currency, const std::string& base);
StoreResult CheckBaseCurrency(const std::string& code);

// Works out again which revision of the quote numbered $1 is the latest
// and which sent ones a newer marked revision superseded. The same text on
// both stores (SQLite takes $1 as its first parameter); the two flags are
// booleans on the server and 0 or 1 in SQLite, and are read as conditions.
inline constexpr char kRelinkRevisions[] =
    "UPDATE quotes SET latest = (revision = (SELECT max(r.revision) FROM quotes AS r"
    " WHERE r.root_number = quotes.root_number)),"
    " superseded = (status = 'sent' AND EXISTS (SELECT 1 FROM quotes AS n"
    " WHERE n.root_number = quotes.root_number AND n.revision > quotes.revision"
    " AND n.status <> 'draft')) WHERE root_number = $1";
// Gives the next revision of the quote numbered $1: one above the highest
// ever given, which the earliest revision kept keeps, so that a deleted
// revision's number is not given again. No row when no revision is left.
// (On the server it also locks that row to the save's end: two revisions
// made at once take their numbers one after the other.)
inline constexpr char kNextRevision[] =
    "UPDATE quotes SET last_revision = max_or_greatest(last_revision, (SELECT max(r.revision)"
    " FROM quotes AS r WHERE r.root_number = $1)) + 1 WHERE root_number = $1 AND revision ="
    " (SELECT min(r.revision) FROM quotes AS r WHERE r.root_number = $1) RETURNING last_revision";
// kNextRevision with the function SQLite (max) or the server (greatest)
// takes the larger of two values with.
std::string NextRevisionSql(bool server);

// The condition a listing with `filter` puts on the quotes' rows: the latest
// revisions that the filter keeps, with `today` and `last_expiring` the
// placeholders (in the store's own form, such as "?6" or "$3") of today's
// date and of the last day that counts as expiring soon. Texts of this
// program only: nothing typed reaches it.
std::string FilterCondition(QuoteFilter filter, const std::string& today,
                            const std::string& last_expiring);
// The last day the Expiring filter takes: `today` plus kExpiringDays.
std::string LastExpiringDay(const std::string& today);
// `today`, or today's date when it is empty.
std::string TodayOr(const std::string& today);
// What a save of a quote that is not a Draft is told.
StoreError SentQuoteRefusal(const QuoteHeader& h);
// Fills in who marks (`user`) and when (now; the day too when `change`
// names none), and says why the change cannot be kept for the quote
// `header` is of (not saved yet, InvalidChange), or nothing.
StoreResult StampChange(const QuoteHeader& header, const std::string& user, StatusChange& change);
// The words of a refused status change of quote `number`.
StoreError MarkRefusal(const std::string& number, QuoteStatus to, const std::string& why);

// The company as rows of the settings table (key, value), its logo's bytes
// as hexadecimal text; and back from them, what is missing as a new
// company has it. Both stores keep it so.
std::vector<std::pair<std::string, std::string>> CompanySettings(const Company& company,
                                                                 const std::string& logo_data);
void CompanyFromSettings(const std::vector<std::pair<std::string, std::string>>& rows,
                         Company& company, std::string& logo_data);
// The keys CompanySettings writes, for a query of them alone.
std::vector<std::string> CompanyKeys();
// Refusals of a company, a logo and a customer, in the store's words.
StoreResult CheckCompany(const Company& company, const std::string& logo_data);
StoreResult CheckCustomer(const Customer& customer);
// "Cannot delete customer Acme GmbH: quote Q-2026-0007 was made for it.
// Rename it instead."
StoreError CustomerInUse(const std::string& name, const std::string& number);
StoreError CustomerNameTaken(const std::string& name);

inline StoreError Refusal(std::string message) {
  return StoreError{StoreFault::kRefused, std::move(message)};
}

}  // namespace pricora
