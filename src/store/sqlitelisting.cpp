// The Open dialog's listing from the quotes database: all of it at once for
// the command line, a page at a time for the dialog.
//
// Both read the index quotes_listing (schema.cpp), which keeps the quotes by
// date and id with every column the listing shows and the search text. A
// page is a walk backwards along it from a key, as long as the page is, and
// never touches the table: a database of 100,000 quotes no longer fits
// SQLite's page cache, and looking each row up in the table costs a read
// from anywhere in the file.
#include <algorithm>
#include <string>

#include "base/textfold.h"
#include "store/sqlite.h"
#include "store/sqlitestore.h"

namespace pricora {

namespace {

constexpr const char* kColumns =
    "SELECT id, number, customer, reference, quote_date, valid_until, currency, line_count,"
    " monthly_net, yearly_net, once_net, saved_by, saved_at FROM quotes";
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
  return s;
}

std::string Query(bool search, bool after) {
  std::string sql = kColumns;
  if (search || after) sql += " WHERE ";
  if (search) sql += kMatches;
  if (search && after) sql += " AND ";
  if (after) sql += kAfter;
  return sql + kOrder;
}

}  // namespace

QuoteListing SqliteQuoteStore::List(const std::string& search, int limit) const {
  QuoteListing out;
  try {
    Statement query(*db_, Query(!search.empty(), false).c_str());
    query.Bind(1, static_cast<int64_t>(limit > 0 ? limit : -1));
    if (!search.empty()) query.Bind(2, GlobPattern(search));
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
                                     const std::optional<ListKey>& after, int limit) const {
  QuotePage out;
  const int64_t size = std::max(limit, 1);
  try {
    Statement query(*db_, Query(!search.empty(), after.has_value()).c_str());
    // One quote more than the page: whether another page follows is known
    // without a second look.
    query.Bind(1, size + 1);
    if (!search.empty()) query.Bind(2, GlobPattern(search));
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

}  // namespace pricora
