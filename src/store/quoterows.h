#pragma once
// A quote as rows of the quotes database: read whole, written whole. The store
// and the schema's migrations share it; neither opens a transaction here, the
// caller holds one.
#include <cstdint>
#include <stdexcept>

#include "quotes/quote.h"
#include "store/sqlite.h"

namespace pricora {

// A row that SQLite read well but this program cannot take as a quote: a
// service or VAT mode it does not know, inputs that are no JSON object.
class QuoteRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The quote with key `id` and its lines in order; std::nullopt when there is
// no such quote. Throws SqliteError or QuoteRowError.
std::optional<Quote> ReadQuote(const SqliteDb& db, int64_t id);
// Replaces every line of quote `id` with `lines`, numbered from 0.
void WriteQuoteLines(const SqliteDb& db, int64_t id, const std::vector<QuoteLine>& lines);
// Keeps the figures the Open dialog lists (line count, net totals) beside the
// quote, so the list never reads the lines. Totals with an error list 0.
// Keeps the customer a quote was made for and its copy of the details.
void WriteCustomerDetails(const SqliteDb& db, int64_t id, const QuoteHeader& h);
// Works out again, for every revision of the quote numbered `root`, which is
// the latest and which sent ones a newer marked revision superseded: after a
// revision is added, marked or deleted. (Both stores run the same statement.)
void RelinkRevisions(const SqliteDb& db, const std::string& root);
// Adds `change` at the end of quote `id`'s history.
void AppendHistory(const SqliteDb& db, int64_t id, const StatusChange& change);
void WriteQuoteSummary(const SqliteDb& db, int64_t id, size_t line_count,
                       const QuoteTotals& totals);

}  // namespace pricora
