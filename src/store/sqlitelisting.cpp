// The Open dialog's listing from the quotes database: all of it at once for
// the command line, a page at a time for the dialog.
//
// Both read the index quotes_listing (schema.cpp), which keeps the quotes by
// date and id with every column the listing shows and the search text. A
// page is a walk backwards along it from a key, as long as the page is, and
// never touches the table: a database of 100,000 quotes no longer fits
// SQLite's page cache, and looking each row up in the table costs a read
// from anywhere in the file.
//
// A search that matches few quotes would read the whole index for its first
// page; when the trigram index quotes_search (schema.cpp) says that few
// match, their rows are looked up by id instead and put in order.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/textfold.h"
#include "store/sqlite.h"
#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "store/storerules.h"

namespace pricora {

namespace {

constexpr const char* kColumns =
    "SELECT id, number, customer, reference, quote_date, valid_until, currency, line_count,"
    " monthly_net, yearly_net, once_net, saved_by, saved_at, status, revision, root_number,"
    " superseded, status_on FROM quotes";
constexpr const char* kOrder = " ORDER BY quote_date DESC, id DESC LIMIT ?1";
// Both sides are folded (search_text when the quote was saved), so the case
// of no letter matters. GLOB compares bytes as they are, like instr, and
// goes through a row an eighth faster, which a search that matches few
// quotes pays for every quote there is; GlobPattern makes every character of
// the search plain text.
constexpr const char* kMatches = "search_text GLOB ?2";
// (quote_date, id) as one value, so that the index is entered at the key
// itself rather than at its date: a date may hold any number of quotes.
constexpr const char* kAfter = "(quote_date, id) < (?3, ?4)";
// The quotes that quotes_search finds for the phrase ?5, each read from the
// table by its id. The phrase of a search's trigrams matches exactly where
// the search occurs; GLOB is asked as well, so that what a search finds is
// defined in one place whichever way it goes.
constexpr const char* kFound =
    " NOT INDEXED WHERE id IN (SELECT rowid FROM quotes_search WHERE quotes_search MATCH ?5)"
    " AND search_text GLOB ?2";
// Up to this many matches a search reads them all through quotes_search
// (3 to 4 microseconds each: the row looked up by id, then sorted); beyond
// it, the walk along the listing index, which stops at the page's end and
// so reads less the more quotes match. At 100,000 quotes both ways cost
// about the same near 1,000 matches, 3 to 4 ms.
constexpr int64_t kFewMatches = 1000;

// "*search*", folded as search_text is, GLOB's own characters each in a
// class of its own ("[*]") so that they stand for themselves.
std::string GlobPattern(const std::string& search) {
  std::string pattern = "*";
  for (char c : FoldCase(search)) {
    if (c == '*' || c == '?' || c == '[') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern + "*";
}

// `folded` as a phrase of quotes_search, or nothing where that index cannot
// answer: trigrams need three characters, and a search that is no UTF-8 (or
// holds a NUL, where the phrase would end) could be cut into characters
// otherwise than the text it should be found in.
std::optional<std::string> Phrase(const std::string& folded) {
  if (folded.find('\0') != std::string::npos) return std::nullopt;
  const std::optional<size_t> characters = Utf8Length(folded);
  if (!characters || *characters < 3) return std::nullopt;
  // Within quotes every character is itself but the quote, written twice.
  std::string phrase = "\"";
  for (char c : folded) {
    phrase += c;
    if (c == '"') phrase += '"';
  }
  return phrase + '"';
}

// Whether the search is best listed through quotes_search: it can be, and
// it matches few quotes. The count stops after kFewMatches + 1 and reads
// the trigram index alone.
bool FewMatch(const SqliteDb& db, const std::optional<std::string>& phrase) {
  if (!phrase) return false;
  Statement count(db,
                  "SELECT count(*) FROM (SELECT 1 FROM quotes_search WHERE quotes_search MATCH ?1"
                  " LIMIT ?2)");
  count.Bind(1, *phrase);
  count.Bind(2, kFewMatches + 1);
  return count.Step() && count.Int(0) <= kFewMatches;
}

QuoteSummary ReadSummary(const Statement& row) {
  QuoteSummary s;
  s.id = row.Int(0);
  s.number = row.Text(1);
  s.customer = row.Text(2);
  s.reference = row.Text(3);
  s.date = row.Text(4);
  s.valid_until = row.Text(5);
  s.currency = row.Text(6);
  s.line_count = static_cast<int>(row.Int(7));
  for (int p = 0; p < kPeriodCount; ++p) s.net[static_cast<size_t>(p)] = row.Int(8 + p);
  s.saved_by = row.Text(11);
  s.saved_at = row.Text(12);
  s.status = StatusFromKey(row.Text(13)).value_or(QuoteStatus::kDraft);
  s.revision = static_cast<int>(row.Int(14));
  s.root_number = row.Text(15);
  s.superseded = row.Int(16) != 0;
  s.status_on = row.Text(17);
  return s;
}

enum class Search { kNone, kScan, kFound };

// The filter's condition takes today's date as ?6 and the last day that
// counts as expiring soon as ?7.
std::string Query(Search search, bool after, QuoteFilter filter) {
  std::string sql = kColumns;
  const std::string kept = FilterCondition(filter, "?6", "?7");
  if (search == Search::kFound) {
    sql += kFound;
  } else {
    sql += " WHERE " + kept;
    if (search == Search::kScan) sql += std::string(" AND ") + kMatches;
  }
  if (search == Search::kFound) sql += " AND " + kept;
  if (after) sql += std::string(" AND ") + kAfter;
  return sql + kOrder;
}

void BindDays(Statement& query, QuoteFilter filter, const std::string& today) {
  if (filter == QuoteFilter::kAll || filter == QuoteFilter::kAccepted ||
      filter == QuoteFilter::kDeclined) {
    return;
  }
  const std::string day = TodayOr(today);
  query.Bind(6, day);
  if (filter == QuoteFilter::kExpiring) query.Bind(7, LastExpiringDay(day));
}

// How `search` is best listed, and binds what that needs (?2 and ?5) once
// the statement is made.
struct Plan {
  Search search = Search::kNone;
  std::string pattern;
  std::optional<std::string> phrase;

  Plan(const SqliteDb& db, const std::string& text) {
    if (text.empty()) return;
    pattern = GlobPattern(text);
    phrase = Phrase(FoldCase(text));
    search = FewMatch(db, phrase) ? Search::kFound : Search::kScan;
  }
  void Bind(Statement& query) const {
    if (search != Search::kNone) query.Bind(2, pattern);
    if (search == Search::kFound) query.Bind(5, *phrase);
  }
};

}  // namespace

QuoteListing SqliteQuoteStore::List(const std::string& search, int limit, QuoteFilter filter,
                                    const std::string& today) const {
  QuoteListing out;
  try {
    const Plan plan(*db_, search);
    Statement query(*db_, Query(plan.search, false, filter).c_str());
    query.Bind(1, static_cast<int64_t>(limit > 0 ? limit : -1));
    plan.Bind(query);
    BindDays(query, filter, today);
    if (search.empty()) {
      // Room for every row at once: growing a list of thousands of rows step
      // by step touches twice the memory, and on first use every page of it
      // costs a fault. (A search keeps few rows and grows as it finds them.)
      const int64_t rows = db_->QueryInt("SELECT count(*) FROM quotes");
      out.quotes.reserve(static_cast<size_t>(limit > 0 ? std::min<int64_t>(rows, limit) : rows));
    }
    while (query.Step()) out.quotes.push_back(ReadSummary(query));
  } catch (const std::exception& e) {
    out.quotes.clear();
    out.error = Failure("list the quotes", e);
  }
  return out;
}

QuotePage SqliteQuoteStore::ListPage(const std::string& search,
                                     const std::optional<ListKey>& after, int limit,
                                     QuoteFilter filter, const std::string& today) const {
  QuotePage out;
  const int64_t size = std::max(limit, 1);
  try {
    const Plan plan(*db_, search);
    Statement query(*db_, Query(plan.search, after.has_value(), filter).c_str());
    // One quote more than the page: whether another page follows is known
    // without a second look.
    query.Bind(1, size + 1);
    plan.Bind(query);
    BindDays(query, filter, today);
    if (after) {
      query.Bind(3, after->date);
      query.Bind(4, after->id);
    }
    out.quotes.reserve(static_cast<size_t>(size));
    while (query.Step()) {
      if (static_cast<int64_t>(out.quotes.size()) == size) {
        out.next = ListKey{out.quotes.back().date, out.quotes.back().id};
        break;
      }
      out.quotes.push_back(ReadSummary(query));
    }
  } catch (const std::exception& e) {
    out.quotes.clear();
    out.next.reset();
    out.error = Failure("list the quotes", e);
  }
  return out;
}

StoreResult SqliteQuoteStore::ListRevisions(const std::string& root,
                                            std::vector<QuoteSummary>& revisions) const {
  return Guarded("list the revisions", false, [&] {
    std::vector<QuoteSummary> read;
    Statement query(*db_, (std::string(kColumns) +
                           " WHERE root_number = ?1 AND NOT latest ORDER BY revision DESC")
                              .c_str());
    query.Bind(1, root);
    while (query.Step()) read.push_back(ReadSummary(query));
    revisions = std::move(read);
  });
}

StoreResult SqliteQuoteStore::PipelineRows(const std::string& today,
                                           std::vector<PipelineRow>& rows) const {
  return Guarded("read the quotes' pipeline", false, [&] {
    std::vector<PipelineRow> read;
    // Open quotes, and the rest only as far back as the win rate looks.
    Statement query(*db_,
                    "SELECT status, valid_until, status_on, currency, monthly_net, yearly_net"
                    " FROM quotes WHERE latest AND ((status IN ('draft', 'sent') AND"
                    " valid_until >= ?1) OR status_on >= ?1)");
    query.Bind(1, AddDays(TodayOr(today), -kWinRateDays).value_or(""));
    while (query.Step()) {
      read.push_back(PipelineRow{StatusFromKey(query.Text(0)).value_or(QuoteStatus::kDraft),
                                 query.Text(1), query.Text(2), query.Text(3), query.Int(4),
                                 query.Int(5)});
    }
    rows = std::move(read);
  });
}

}  // namespace pricora
