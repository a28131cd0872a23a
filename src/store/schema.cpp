#include "store/schema.h"

#include <string>
#include <vector>

#include "store/quoterows.h"
#include "store/storerules.h"

namespace pricora {

namespace {

// The first layout: quotes, their lines, the markups, the currencies and the
// few settings of the Quote window. Quote numbers were the year's highest plus one.
const char* const kLayout1 = R"sql(
CREATE TABLE quotes (
  id INTEGER PRIMARY KEY,
  number TEXT NOT NULL UNIQUE,
  customer TEXT NOT NULL,
  reference TEXT NOT NULL,
  quote_date TEXT NOT NULL,
  valid_until TEXT NOT NULL,
  vat_country TEXT NOT NULL,
  vat_treatment TEXT NOT NULL,
  home_country TEXT NOT NULL,
  base_currency TEXT NOT NULL,
  currency TEXT NOT NULL,
  rate REAL NOT NULL,
  rate_date TEXT NOT NULL,
  notes TEXT NOT NULL
);
CREATE TABLE quote_lines (
  quote_id INTEGER NOT NULL REFERENCES quotes (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  service TEXT NOT NULL,
  description TEXT NOT NULL,
  inputs TEXT NOT NULL,
  monthly_cost REAL NOT NULL,
  yearly_cost REAL NOT NULL,
  once_cost REAL NOT NULL,
  monthly_sell REAL,
  yearly_sell REAL,
  once_sell REAL,
  markup REAL NOT NULL,
  quantity INTEGER NOT NULL,
  PRIMARY KEY (quote_id, position)
);
CREATE TABLE markups (service TEXT PRIMARY KEY, percent REAL NOT NULL);
CREATE TABLE currencies (code TEXT PRIMARY KEY, rate REAL NOT NULL, rate_date TEXT NOT NULL);
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql";

// The second layout: a counter per year, so that the number of a deleted
// quote is never given again; and the figures the Open dialog lists, kept
// with each quote and in date order, so that the list reads no lines.
const char* const kLayout2 = R"sql(
CREATE TABLE number_counters (year INTEGER PRIMARY KEY, last INTEGER NOT NULL);
INSERT INTO number_counters (year, last)
  SELECT CAST(substr(number, 3, 4) AS INTEGER), MAX(CAST(substr(number, 8) AS INTEGER))
  FROM quotes GROUP BY 1;
ALTER TABLE quotes ADD COLUMN line_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE quotes ADD COLUMN monthly_net INTEGER NOT NULL DEFAULT 0;
ALTER TABLE quotes ADD COLUMN yearly_net INTEGER NOT NULL DEFAULT 0;
ALTER TABLE quotes ADD COLUMN once_net INTEGER NOT NULL DEFAULT 0;
CREATE INDEX quotes_newest ON quotes (quote_date DESC, id DESC);
)sql";

// The third layout: a version per quote, raised by every save, with who saved
// it and when, so that a save over another window's is refused; and the price
// lists' currency each kept rate was set against. A rate kept before is taken
// to be against the currency the price lists had then.
const char* const kLayout3 = R"sql(
ALTER TABLE quotes ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE quotes ADD COLUMN saved_by TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN saved_at TEXT NOT NULL DEFAULT '';
ALTER TABLE currencies ADD COLUMN base TEXT NOT NULL DEFAULT '';
UPDATE currencies SET base =
  coalesce((SELECT value FROM settings WHERE key = 'base_currency'), 'EUR');
)sql";

// The fourth layout: the layout's number in a table of its own, which the
// team's server keeps the same way; who first saved each quote, and when
// (unknown for the quotes saved before); and the text a search looks
// through (SearchText), so that a search calls no function per row. The
// date index gives way to one that holds every column the Open dialog lists
// and the search text (next to the key, where a row's first fields are read
// fastest): a page of the list, searched or not, is read from the index
// alone, without a look into the table per quote. It is kept oldest first
// and read backwards: quotes are mostly saved in the order of their dates,
// and an index that grows at its end keeps its pages full, where one that
// grows at its start leaves them half empty, twice as much to read for a
// search that reads it all.
const char* const kLayout4 = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
ALTER TABLE quotes ADD COLUMN created_by TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN search_text TEXT NOT NULL DEFAULT '';
DROP INDEX quotes_newest;
CREATE INDEX quotes_listing ON quotes (quote_date, id, search_text, number, customer, reference,
  valid_until, currency, line_count, monthly_net, yearly_net, once_net, saved_by, saved_at);
)sql";

// Also of the fourth layout, made once the search texts are filled: an index
// of every three characters of each quote's search text, so that a search for
// a quote number, which few quotes match, looks up where its characters occur
// rather than reading the whole listing index (sqlitelisting.cpp). It keeps
// no copy of the texts (content='quotes') and folds nothing itself: the texts
// are folded already. The triggers keep it in the transaction of every
// change to a quote's search text, whichever statement makes it; an index
// entry is taken out with the text it was made from, which only the old row
// still knows. (A virtual table in a trigger needs SQLite's trusted_schema,
// which is on unless a program turns it off; this one does not.)
const char* const kSearchIndex = R"sql(
CREATE VIRTUAL TABLE quotes_search USING fts5(search_text, content='quotes', content_rowid='id',
  tokenize='trigram case_sensitive 1');
CREATE TRIGGER quotes_search_insert AFTER INSERT ON quotes BEGIN
  INSERT INTO quotes_search (rowid, search_text) VALUES (new.id, new.search_text);
END;
CREATE TRIGGER quotes_search_delete AFTER DELETE ON quotes BEGIN
  INSERT INTO quotes_search (quotes_search, rowid, search_text)
    VALUES ('delete', old.id, old.search_text);
END;
CREATE TRIGGER quotes_search_update AFTER UPDATE OF id, search_text ON quotes
  WHEN old.id IS NOT new.id OR old.search_text IS NOT new.search_text BEGIN
  INSERT INTO quotes_search (quotes_search, rowid, search_text)
    VALUES ('delete', old.id, old.search_text);
  INSERT INTO quotes_search (rowid, search_text) VALUES (new.id, new.search_text);
END;
INSERT INTO quotes_search (quotes_search) VALUES ('rebuild');
)sql";

// The fifth layout: a quote's life. Its status (a Draft until marked), the
// day of its last change and the history of the changes; its revision, the
// number every revision shares (root_number; `number` carries the
// revision's suffix, so it stays unique and is what a search finds), and
// the highest revision ever given (kept by the earliest revision, so that
// a deleted revision's number is never given again), and
// two flags worked out from the other revisions whenever one changes: the
// latest revision (the one the listing shows) and a sent revision that a
// newer one superseded. The VAT rate and label are kept with the quote, so
// that a quote that went to a customer keeps the VAT it was sent with. The
// listing index gives way to one with the new columns, so that a filtered
// page is still read from the index alone.
const char* const kLayout5 = R"sql(
ALTER TABLE quotes ADD COLUMN status TEXT NOT NULL DEFAULT 'draft';
ALTER TABLE quotes ADD COLUMN status_on TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE quotes ADD COLUMN last_revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE quotes ADD COLUMN root_number TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN latest INTEGER NOT NULL DEFAULT 1;
ALTER TABLE quotes ADD COLUMN superseded INTEGER NOT NULL DEFAULT 0;
ALTER TABLE quotes ADD COLUMN vat_rate REAL NOT NULL DEFAULT 0;
ALTER TABLE quotes ADD COLUMN vat_label TEXT NOT NULL DEFAULT '';
UPDATE quotes SET root_number = number;
CREATE UNIQUE INDEX quotes_revisions ON quotes (root_number, revision);
CREATE TABLE quote_history (
  quote_id INTEGER NOT NULL REFERENCES quotes (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  status TEXT NOT NULL,
  marked_by TEXT NOT NULL,
  marked_at TEXT NOT NULL,
  on_day TEXT NOT NULL,
  accepted_by TEXT NOT NULL,
  reason TEXT NOT NULL,
  note TEXT NOT NULL,
  PRIMARY KEY (quote_id, position)
);
DROP INDEX quotes_listing;
CREATE INDEX quotes_listing ON quotes (quote_date, id, search_text, number, customer, reference,
  valid_until, currency, line_count, monthly_net, yearly_net, once_net, saved_by, saved_at,
  latest, status, revision, root_number, superseded, status_on);
)sql";

// The sixth layout: the customers the reseller keeps (a name once, the case
// of its letters ignored), the customer a quote was made for with a copy of
// its details as they were, and per line a discount, whether it is an
// option, and the reseller's own words for it.
const char* const kLayout6 = R"sql(
CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  folded_name TEXT NOT NULL UNIQUE,
  contact TEXT NOT NULL,
  address TEXT NOT NULL,
  country TEXT NOT NULL,
  vat_id TEXT NOT NULL,
  email TEXT NOT NULL
);
ALTER TABLE quotes ADD COLUMN customer_id INTEGER REFERENCES customers (id);
ALTER TABLE quotes ADD COLUMN customer_contact TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN customer_address TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN customer_country TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN customer_vat_id TEXT NOT NULL DEFAULT '';
ALTER TABLE quotes ADD COLUMN customer_email TEXT NOT NULL DEFAULT '';
CREATE INDEX quotes_customer ON quotes (customer_id);
ALTER TABLE quote_lines ADD COLUMN discount REAL NOT NULL DEFAULT 0;
ALTER TABLE quote_lines ADD COLUMN optional INTEGER NOT NULL DEFAULT 0;
ALTER TABLE quote_lines ADD COLUMN wording TEXT NOT NULL DEFAULT '';
)sql";

// Every quote saved before the fifth layout is a Draft; its VAT is kept as
// today's VAT table gives it.
void FillVat(SqliteDb& db) {
  std::vector<int64_t> ids;
  {
    Statement all(db, "SELECT id FROM quotes");
    while (all.Step()) ids.push_back(all.Int(0));
  }
  Statement update(db, "UPDATE quotes SET vat_rate = ?2, vat_label = ?3 WHERE id = ?1");
  for (int64_t id : ids) {
    const std::optional<Quote> quote = ReadQuote(db, id);
    if (!quote) continue;
    const QuoteTotals totals = ComputeTotals(*quote);
    update.Bind(1, id);
    update.Bind(2, totals.vat_rate);
    update.Bind(3, totals.error ? std::string() : totals.vat_label);
    update.Step();
    update.Reset();
  }
}

void FillSearchText(SqliteDb& db) {
  Statement update(db, "UPDATE quotes SET search_text = ?2 WHERE id = ?1");
  Statement all(db, "SELECT id, customer, reference, number FROM quotes");
  while (all.Step()) {
    update.Bind(1, all.Int(0));
    update.Bind(2, SearchText(all.Text(1), all.Text(2), all.Text(3)));
    update.Step();
    update.Reset();
  }
}

void FillSummaries(SqliteDb& db) {
  std::vector<int64_t> ids;
  {
    Statement all(db, "SELECT id FROM quotes");
    while (all.Step()) ids.push_back(all.Int(0));
  }
  for (int64_t id : ids) {
    if (const std::optional<Quote> quote = ReadQuote(db, id)) {
      WriteQuoteSummary(db, id, quote->lines.size(), ComputeTotals(*quote));
    }
  }
}

}  // namespace

void MigrateQuoteSchema(SqliteDb& db, int from, int to) {
  if (from < 1 && to >= 1) db.Exec(kLayout1);
  if (from < 2 && to >= 2) db.Exec(kLayout2);
  if (from < 3 && to >= 3) db.Exec(kLayout3);
  if (from < 4 && to >= 4) {
    db.Exec(kLayout4);
    FillSearchText(db);
    db.Exec(kSearchIndex);
  }
  if (from < 5 && to >= 5) db.Exec(kLayout5);
  if (from < 6 && to >= 6) db.Exec(kLayout6);
  // The summaries and the VAT are worked out from quotes read in today's layout.
  if (from < 2 && to == kQuoteSchemaVersion) FillSummaries(db);
  if (from < 5 && to == kQuoteSchemaVersion) FillVat(db);
  if (to >= 4) {
    db.Exec("DELETE FROM schema_version");
    Statement version(db, "INSERT INTO schema_version (version) VALUES (?1)");
    version.Bind(1, static_cast<int64_t>(to));
    version.Step();
  }
  // The layout is also kept where programs before the schema_version table
  // look, so that they refuse this file instead of writing to it. PRAGMA
  // takes no parameters; both values are the program's own numbers.
  db.Exec(("PRAGMA user_version = " + std::to_string(to)).c_str());
  db.Exec(("PRAGMA application_id = " + std::to_string(kQuoteApplicationId)).c_str());
}

}  // namespace pricora
