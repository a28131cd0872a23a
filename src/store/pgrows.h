#pragma once
// A quote as rows of the shared store: read whole, written whole, in the
// caller's transaction (the store's saves and the copy of a whole store).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quotes/quote.h"
#include "store/pgconnection.h"

namespace pricora {

// The header's columns after id and number, in the order PgHeaderParams
// gives their values ($1 to $12).
inline constexpr const char* kPgHeaderColumns =
    "customer, reference, quote_date, valid_until, vat_country, vat_treatment, home_country,"
    " base_currency, currency, rate, rate_date, notes";
std::vector<PgParam> PgHeaderParams(const QuoteHeader& h);
// "$first, $first+1, … $first+count-1"
std::string PgPlaceholders(int first, int count);
// Who made and saved a row, and its version.
struct PgRowStamps {
  int64_t version = 1;
  std::string saved_by;
  std::string saved_at;
  std::string created_by;
  std::string created_at;
};
// Adds the quote's row (not its lines nor its history) as `number`, with
// the figures the Open dialog lists, its search text, status, revision and
// VAT as the header has them; gives its key.
int64_t InsertPgQuote(const PgConnection& db, const QuoteHeader& h, const std::string& number,
                      size_t line_count, const PeriodCents& net, const PgRowStamps& stamps);
// Replaces every line of quote `id`, numbered from 0.
void WritePgQuoteLines(const PgConnection& db, int64_t id, const std::vector<QuoteLine>& lines);
// The settings kept beside the quotes, each written over what was kept (in
// the caller's transaction, for more than one statement).
void WritePgMarkups(const PgConnection& db, const Markups& markups);
void WritePgRate(const PgConnection& db, const CurrencyRate& rate, const std::string& base);
void WritePgBaseCurrency(const PgConnection& db, const std::string& code);
// Keeps the customer a quote was made for and its copy of the details.
void WritePgCustomerDetails(const PgConnection& db, int64_t id, const QuoteHeader& h);
// Adds `change` at the end of quote `id`'s history.
void AppendPgHistory(const PgConnection& db, int64_t id, const StatusChange& change);
// Works out again which revision of `root` is the latest and which are
// superseded (kRelinkRevisions).
void RelinkPgRevisions(const PgConnection& db, const std::string& root);
// The quote with key `id` and its lines; std::nullopt when there is none.
// Throws PgError or QuoteRowError.
std::optional<Quote> ReadPgQuote(const PgConnection& db, int64_t id);

}  // namespace pricora
