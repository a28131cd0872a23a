// Moving to the team's store: quotes taken in whole from another store.
#include <map>
#include <set>

#include "base/textfold.h"
#include "store/pgconnection.h"
#include "store/pgrows.h"
#include "store/pgstore.h"
#include "store/storerules.h"

namespace pricora {

namespace {

// The year and count of "Q-2026-0007"; nothing for another form.
std::optional<std::pair<int, int64_t>> NumberParts(const std::string& number) {
  if (number.size() < 8 || number.compare(0, 2, "Q-") != 0 || number[6] != '-') return std::nullopt;
  try {
    size_t used = 0;
    const int year = std::stoi(number.substr(2, 4), &used);
    if (used != 4) return std::nullopt;
    const int64_t count = std::stoll(number.substr(7), &used);
    if (used != number.size() - 7) return std::nullopt;
    return std::pair{year, count};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

StoreResult PgQuoteStore::TakeIn(const Contents& contents) {
  const std::vector<Quote>& quotes = contents.quotes;
  StoreResult clash;
  StoreResult failure = Guarded("copy the quotes", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    // Numbers are unique on the server: two quotes of one number would be
    // two offers under one name. Every clash is named before anything is
    // written.
    std::string taken;
    int clashes = 0;
    for (const Quote& quote : quotes) {
      const std::string& number = quote.header.number;
      if (db.Exec("SELECT 1 FROM quotes WHERE upper(number) = upper($1)", {number}).Rows() > 0) {
        taken += (clashes++ ? ", " : "") + number;
      }
    }
    if (clashes > 0) {
      clash = Refusal("Cannot copy the quotes to " + Where() + ": " +
                      (clashes == 1 ? "quote " + taken + " is" : "quotes " + taken + " are") +
                      " there already. Nothing was copied.");
      return;
    }
    // Customers first: the quotes link to them by the server's ids.
    std::map<int64_t, int64_t> customer_ids;
    for (const Customer& customer : contents.customers) {
      const std::string folded = FoldCase(customer.name);
      const PgResult found = db.Exec("SELECT id FROM customers WHERE folded_name = $1", {folded});
      if (found.Rows() > 0) {
        customer_ids[customer.id] = found.Int(0, 0);
        continue;
      }
      const CustomerDetails& d = customer.details;
      customer_ids[customer.id] =
          db.Exec("INSERT INTO customers (name, folded_name, contact, address, country, vat_id,"
                  " email) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
                  {customer.name, folded, d.contact, d.address, d.country, d.vat_id, d.email})
              .Int(0, 0);
    }
    std::map<int, int64_t> highest;
    for (const Quote& quote : quotes) {
      const QuoteHeader& h = quote.header;
      const QuoteTotals totals = ComputeTotals(quote);
      const int64_t id = InsertPgQuote(
          db, h, h.number, quote.lines.size(), totals.error ? PeriodCents{} : totals.net,
          {h.version > 0 ? h.version : 1, h.saved_by, h.saved_at, h.created_by, h.created_at});
      WritePgQuoteLines(db, id, quote.lines);
      // The quote's copy of its customer's details goes with it, linked to
      // the customer as the server keeps it.
      QuoteHeader linked = h;
      const auto customer = customer_ids.find(h.customer_id);
      linked.customer_id = customer == customer_ids.end() ? 0 : customer->second;
      WritePgCustomerDetails(db, id, linked);
      for (const StatusChange& change : h.history) AppendPgHistory(db, id, change);
      if (auto parts = NumberParts(h.number)) {
        int64_t& top = highest[parts->first];
        top = std::max(top, parts->second);
      }
    }
    // The latest revision and the superseded ones, as the copies stand.
    std::set<std::string> roots;
    for (const Quote& quote : quotes) {
      roots.insert(RootNumber(quote.header.number, quote.header.revision));
    }
    for (const std::string& root : roots) RelinkPgRevisions(db, root);
    for (const auto& [year, top] : highest) {
      db.Exec("INSERT INTO number_counters (year, last) VALUES ($1, $2) ON CONFLICT (year)"
              " DO UPDATE SET last = greatest(number_counters.last, excluded.last)",
              {PgInt(year), PgInt(top)});
    }
    WritePgMarkups(db, contents.markups);
    for (const KeptRate& kept : contents.rates) WritePgRate(db, kept.rate, kept.base);
    WritePgBaseCurrency(db, contents.base_currency);
    const bool company_here =
        db.Exec("SELECT 1 FROM settings WHERE key = 'company_name' AND value <> ''").Rows() > 0;
    if (!company_here && !contents.company.name.empty()) {
      for (const auto& [key, value] : CompanySettings(contents.company, contents.logo)) {
        db.Exec("INSERT INTO settings (key, value) VALUES ($1, $2)"
                " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                {key, value});
      }
    }
    // One word for everyone listening: look again.
    db.Exec("SELECT pg_notify($1, '0')", {std::string(kQuoteChannel)});
    transaction.Commit();
  });
  return failure ? failure : clash;
}

}  // namespace pricora
