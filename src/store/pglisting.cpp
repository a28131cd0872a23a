// The Open dialog's listing from the shared quote store: all of it at once
// for the command line, a page at a time for the dialog.
//
// The index quotes_listing (pgschema.cpp) keeps the quotes by date and id,
// read backwards here, and carries every column the listing shows and the
// search text, so a page is read from the index alone once the server knows
// the table's pages to be all-visible (its vacuum keeps them so). A search
// the server expects to match few quotes goes through the trigram index
// instead, where there is one, and sorts what it finds.
#include <algorithm>
#include <string>
#include <vector>

#include "base/textfold.h"
#include "store/pgconnection.h"
#include "quotes/dates.h"
#include "store/pgstore.h"
#include "store/storerules.h"

namespace pricora {

namespace {

constexpr const char* kColumns =
    "SELECT id, number, customer, reference, quote_date, valid_until, currency, line_count,"
    " monthly_net, yearly_net, once_net, saved_by, saved_at, status, revision, root_number,"
    " superseded::integer, status_on FROM quotes";

// "%search%", folded as search_text is, with LIKE's own characters taken as
// plain ones.
std::string LikePattern(const std::string& search) {
  std::string pattern = "%";
  for (char c : FoldCase(search)) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// The quotes of `search` (all when empty) after `after` (from the first when
// nothing), newest first; at most `limit` when > 0.
PgResult Select(const PgConnection& db, const std::string& search,
                const std::optional<ListKey>& after, int64_t limit, QuoteFilter filter,
                const std::string& today) {
  std::string sql = kColumns;
  // $1 today and $2 the last day that counts as expiring soon, as far as the
  // filter asks for them: the server refuses a parameter it is not told
  // the type of, which one that no statement uses would be.
  const std::string day = TodayOr(today);
  std::vector<std::string> conditions{FilterCondition(filter, "$1", "$2")};
  std::vector<PgParam> params;
  if (conditions[0].find("$1") != std::string::npos) params.push_back(day);
  if (conditions[0].find("$2") != std::string::npos) params.push_back(LastExpiringDay(day));
  if (!search.empty()) {
    // Both sides folded; the trigram index serves ILIKE where it exists.
    params.push_back(LikePattern(search));
    conditions.push_back("search_text ILIKE $" + std::to_string(params.size()));
  }
  if (after) {
    // One row value, which the index takes as where to start: a date may
    // hold any number of quotes, the id tells them apart.
    params.push_back(after->date);
    params.push_back(PgInt(after->id));
    conditions.push_back("(quote_date, id) < ($" + std::to_string(params.size() - 1) + ", $" +
                         std::to_string(params.size()) + ")");
  }
  for (size_t i = 0; i < conditions.size(); ++i) {
    sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  }
  sql += " ORDER BY quote_date DESC, id DESC";
  if (limit > 0) {
    params.push_back(PgInt(limit));
    sql += " LIMIT $" + std::to_string(params.size());
  }
  return db.Exec(sql, params);
}

QuoteSummary ReadSummary(const PgResult& rows, int r) {
  QuoteSummary s;
  s.id = rows.Int(r, 0);
  s.number = rows.Text(r, 1);
  s.customer = rows.Text(r, 2);
  s.reference = rows.Text(r, 3);
  s.date = rows.Text(r, 4);
  s.valid_until = rows.Text(r, 5);
  s.currency = rows.Text(r, 6);
  s.line_count = static_cast<int>(rows.Int(r, 7));
  for (int p = 0; p < kPeriodCount; ++p) s.net[static_cast<size_t>(p)] = rows.Int(r, 8 + p);
  s.saved_by = rows.Text(r, 11);
  s.saved_at = rows.Text(r, 12);
  s.status = StatusFromKey(rows.Text(r, 13)).value_or(QuoteStatus::kDraft);
  s.revision = static_cast<int>(rows.Int(r, 14));
  s.root_number = rows.Text(r, 15);
  s.superseded = rows.Int(r, 16) != 0;
  s.status_on = rows.Text(r, 17);
  return s;
}

}  // namespace

QuoteListing PgQuoteStore::List(const std::string& search, int limit, QuoteFilter filter,
                                const std::string& today) const {
  QuoteListing out;
  out.error = Guarded("list the quotes", [&] {
    const PgResult rows = Select(Db(), search, std::nullopt, limit, filter, today);
    out.quotes.reserve(static_cast<size_t>(rows.Rows()));
    for (int r = 0; r < rows.Rows(); ++r) out.quotes.push_back(ReadSummary(rows, r));
  });
  if (out.error) out.quotes.clear();
  return out;
}

QuotePage PgQuoteStore::ListPage(const std::string& search, const std::optional<ListKey>& after,
                                 int limit, QuoteFilter filter, const std::string& today) const {
  QuotePage out;
  const int size = std::max(limit, 1);
  out.error = Guarded("list the quotes", [&] {
    // One quote more than the page: whether another page follows is known
    // without a second statement.
    const PgResult rows = Select(Db(), search, after, size + 1, filter, today);
    const int kept = std::min(rows.Rows(), size);
    out.quotes.reserve(static_cast<size_t>(kept));
    for (int r = 0; r < kept; ++r) out.quotes.push_back(ReadSummary(rows, r));
    if (rows.Rows() > size) out.next = ListKey{out.quotes.back().date, out.quotes.back().id};
  });
  if (out.error) {
    out.quotes.clear();
    out.next.reset();
  }
  return out;
}

StoreResult PgQuoteStore::ListRevisions(const std::string& root,
                                        std::vector<QuoteSummary>& revisions) const {
  return Guarded("list the revisions", [&] {
    const PgResult rows = Db().Exec(
        std::string(kColumns) + " WHERE root_number = $1 AND NOT latest ORDER BY revision DESC",
        {root});
    std::vector<QuoteSummary> read;
    for (int r = 0; r < rows.Rows(); ++r) read.push_back(ReadSummary(rows, r));
    revisions = std::move(read);
  });
}

StoreResult PgQuoteStore::PipelineRows(const std::string& today,
                                       std::vector<PipelineRow>& rows) const {
  return Guarded("read the quotes' pipeline", [&] {
    // Open quotes, and the rest only as far back as the win rate looks.
    const PgResult found = Db().Exec(
        "SELECT status, valid_until, status_on, currency, monthly_net, yearly_net FROM quotes"
        " WHERE latest AND ((status IN ('draft', 'sent') AND valid_until >= $1)"
        " OR status_on >= $1)",
        {AddDays(TodayOr(today), -kWinRateDays).value_or("")});
    std::vector<PipelineRow> read;
    for (int r = 0; r < found.Rows(); ++r) {
      read.push_back(PipelineRow{StatusFromKey(found.Text(r, 0)).value_or(QuoteStatus::kDraft),
                                 found.Text(r, 1), found.Text(r, 2), found.Text(r, 3),
                                 found.Int(r, 4), found.Int(r, 5)});
    }
    rows = std::move(read);
  });
}

}  // namespace pricora
