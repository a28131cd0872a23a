/*
 * Reads and writes a quote in the SQLite store, where it is spread over quotes, quote_lines and
 * quote_history. ReadQuote gathers the parts into one Quote and throws QuoteRowError on a key it
 * cannot interpret. The writers each handle one part by the quote's id and expect its quotes row
 * to exist. None of them begins a transaction, so a caller whose writes must stand or fall
 * together has to hold one. Parameters count from 1, result columns from 0.
 */
#include "store/quoterows.h"

#include "store/storerules.h"

namespace pricora {

// Empty only when no quote has the id. A row that is there but cannot be understood throws
// instead, so damage is not mistaken for a deleted quote.
std::optional<Quote> ReadQuote(const SqliteDb& db, int64_t id) {
  Statement head(db,
                 "SELECT number, customer, reference, quote_date, valid_until, vat_country,"
                 " vat_treatment, home_country, base_currency, currency, rate, rate_date, notes,"
                 " version, saved_by, saved_at, created_by, created_at, status, revision, vat_rate,"
                 " vat_label, status_on, superseded FROM quotes WHERE id = ?1");
  head.Bind(1, id);
  if (!head.Step()) return std::nullopt;
  Quote quote;
  QuoteHeader& h = quote.header;
  h.id = id;
  h.number = head.Text(0);
  h.customer = head.Text(1);
  h.reference = head.Text(2);
  h.date = head.Text(3);
  h.valid_until = head.Text(4);
  h.vat_country = head.Text(5);
  const std::optional<VatTreatment> treatment = VatModeFromKey(head.Text(6));
  // Falling back on some default could give the quote another VAT than it was saved with.
  if (!treatment) {
    throw QuoteRowError("quote " + h.number + " has an unknown VAT mode \"" + head.Text(6) + "\"");
  }
  h.vat_treatment = *treatment;
  h.home_country = head.Text(7);
  h.base_currency = head.Text(8);
  h.currency = CurrencyRate{head.Text(9), head.Real(10), head.Text(11)};
  h.notes = head.Text(12);
  h.version = head.Int(13);
  h.saved_by = head.Text(14);
  h.saved_at = head.Text(15);
  h.created_by = head.Text(16);
  h.created_at = head.Text(17);
  const std::optional<QuoteStatus> status = StatusFromKey(head.Text(18));
  if (!status) {
    throw QuoteRowError("quote " + h.number + " has an unknown status \"" + head.Text(18) + "\"");
  }
  h.status = *status;
  h.revision = static_cast<int>(head.Int(19));
  h.vat_rate = head.Real(20);
  h.vat_label = head.Text(21);
  h.status_on = head.Text(22);
  h.superseded = head.Int(23) != 0;

  Statement history(db,
                    "SELECT status, marked_by, marked_at, on_day, accepted_by, reason, note"
                    " FROM quote_history WHERE quote_id = ?1 ORDER BY position");
  history.Bind(1, id);
  // Position order is the order in which AppendHistory added the changes, so the oldest comes
  // first.
  while (history.Step()) {
    const std::optional<QuoteStatus> took = StatusFromKey(history.Text(0));
    if (!took) throw QuoteRowError("quote " + h.number + " has a change to an unknown status");
    h.history.push_back(StatusChange{*took, history.Text(1), history.Text(2), history.Text(3),
                                     history.Text(4), history.Text(5), history.Text(6)});
  }

  // A quote without a linked customer has NULL here, which is read as id 0; its own copy of the
  // details is read either way.
  Statement customer(db,
                     "SELECT coalesce(customer_id, 0), customer_contact, customer_address,"
                     " customer_country, customer_vat_id, customer_email FROM quotes WHERE id = ?1");
  customer.Bind(1, id);
  if (customer.Step()) {
    h.customer_id = customer.Int(0);
    h.customer_details = CustomerDetails{customer.Text(1), customer.Text(2), customer.Text(3),
                                         customer.Text(4), customer.Text(5)};
  }

  Statement lines(db,
                  "SELECT service, description, inputs, monthly_cost, yearly_cost, once_cost,"
                  " monthly_sell, yearly_sell, once_sell, markup, quantity, discount, optional,"
                  " wording FROM quote_lines WHERE quote_id = ?1 ORDER BY position");
  lines.Bind(1, id);
  while (lines.Step()) {
    const std::optional<Service> service = ServiceFromKey(lines.Text(0));
    if (!service) {
      throw QuoteRowError("quote " + h.number + " has a line of an unknown service \"" +
                          lines.Text(0) + "\"");
    }
    // The inputs are parsed according to the service, so the service key has to be resolved first.
    std::optional<LineSource> source = SourceFromJson(*service, lines.Text(2));
    if (!source) throw QuoteRowError("quote " + h.number + " has a line with unreadable inputs");
    QuoteLine line;
    line.source = std::move(*source);
    line.description = lines.Text(1);
    // The costs stand in columns 3 to 5, in the order of the periods. The sell prices follow in 6
    // to 8, where a NULL in column 6 speaks for all three.
    for (int p = 0; p < kPeriodCount; ++p) line.cost[static_cast<size_t>(p)] = lines.Real(3 + p);
    // The sell prices stand together: all three or none.
    if (!lines.IsNull(6)) line.sell = PeriodAmounts{lines.Real(6), lines.Real(7), lines.Real(8)};
    line.markup_percent = lines.Real(9);
    line.quantity = static_cast<int>(lines.Int(10));
    line.discount_percent = lines.Real(11);
    line.optional = lines.Int(12) != 0;
    line.wording = lines.Text(13);
    quote.lines.push_back(std::move(line));
  }
  return quote;
}

// Replaces the lines as a whole, so changed, moved and removed lines need no comparing; an empty
// list leaves the quote without lines. Between the delete and the last insert the stored quote is
// incomplete, which a transaction around the call hides from other readers.
void WriteQuoteLines(const SqliteDb& db, int64_t id, const std::vector<QuoteLine>& lines) {
  Statement clear(db, "DELETE FROM quote_lines WHERE quote_id = ?1");
  clear.Bind(1, id);
  clear.Step();
  // The parameter numbers below leave room for exactly three periods: costs at 6 to 8, sell prices
  // at 9 to 11, the markup at 12. A fourth period would run into the next group.
  static_assert(kPeriodCount == 3, "one cost and one sell column per period");
  Statement insert(
      db,
      "INSERT INTO quote_lines (quote_id, position, service, description, inputs,"
      " monthly_cost, yearly_cost, once_cost, monthly_sell, yearly_sell, once_sell,"
      " markup, quantity, discount, optional, wording) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8,"
      " ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
  for (size_t i = 0; i < lines.size(); ++i) {
    const QuoteLine& line = lines[i];
    insert.Bind(1, id);
    // The index in the list is the position, from 0, and is what ReadQuote sorts by.
    insert.Bind(2, static_cast<int64_t>(i));
    insert.Bind(3, std::string(ServiceKey(line.source.service)));
    insert.Bind(4, line.description);
    insert.Bind(5, SourceToJson(line.source));
    for (int p = 0; p < kPeriodCount; ++p) {
      insert.Bind(6 + p, line.cost[static_cast<size_t>(p)]);
      if (line.sell) {
        insert.Bind(9 + p, (*line.sell)[static_cast<size_t>(p)]);
      } else {
        // SQLite's own reset keeps bound values, so without this a line that has no sell prices
        // could store those of the line before it. Binding all three periods alike keeps the rule
        // ReadQuote relies on.
        insert.BindNull(9 + p);
      }
    }
    insert.Bind(12, line.markup_percent);
    insert.Bind(13, static_cast<int64_t>(line.quantity));
    insert.Bind(14, line.discount_percent);
    insert.Bind(15, static_cast<int64_t>(line.optional ? 1 : 0));
    insert.Bind(16, line.wording);
    insert.Step();
    // Makes the one prepared statement ready to run again for the next line.
    insert.Reset();
  }
}

void WriteCustomerDetails(const SqliteDb& db, int64_t id, const QuoteHeader& h) {
  // A customer deleted meanwhile leaves the quote with its copy of the
  // details and no link.
  Statement update(db,
                   "UPDATE quotes SET customer_id = (SELECT id FROM customers WHERE id = ?2),"
                   " customer_contact = ?3, customer_address = ?4, customer_country = ?5,"
                   " customer_vat_id = ?6, customer_email = ?7 WHERE id = ?1");
  const CustomerDetails& d = h.customer_details;
  update.Bind(1, id);
  // Goes through the subselect, which yields NULL when no customer has this id; ReadQuote then
  // gives back 0.
  update.Bind(2, h.customer_id);
  update.Bind(3, d.contact);
  update.Bind(4, d.address);
  update.Bind(5, d.country);
  update.Bind(6, d.vat_id);
  update.Bind(7, d.email);
  update.Step();
}

void RelinkRevisions(const SqliteDb& db, const std::string& root) {
  Statement relink(db, kRelinkRevisions);
  relink.Bind(1, root);
  relink.Step();
}

// The position is worked out inside the insert: a quote without history has no maximum and gets 0,
// one with positions 0 and 1 gets 2. Earlier entries are left as they are.
void AppendHistory(const SqliteDb& db, int64_t id, const StatusChange& change) {
  Statement insert(db,
                   "INSERT INTO quote_history (quote_id, position, status, marked_by, marked_at,"
                   " on_day, accepted_by, reason, note) VALUES (?1, (SELECT coalesce(max(position)"
                   " + 1, 0) FROM quote_history WHERE quote_id = ?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  insert.Bind(1, id);
  insert.Bind(2, std::string(StatusKey(change.status)));
  insert.Bind(3, change.by);
  insert.Bind(4, change.at);
  insert.Bind(5, change.on);
  insert.Bind(6, change.accepted_by);
  insert.Bind(7, change.reason);
  insert.Bind(8, change.note);
  insert.Step();
}

// These columns repeat what the lines add up to, so they have to be written again when the lines
// change. The nets go to parameters 3 to 5, one per period, and the quote's version is not raised.
void WriteQuoteSummary(const SqliteDb& db, int64_t id, size_t line_count,
                       const QuoteTotals& totals) {
  Statement update(db,
                   "UPDATE quotes SET line_count = ?2, monthly_net = ?3, yearly_net = ?4,"
                   " once_net = ?5 WHERE id = ?1");
  update.Bind(1, id);
  update.Bind(2, static_cast<int64_t>(line_count));
  for (int p = 0; p < kPeriodCount; ++p) update.Bind(3 + p, totals.net[static_cast<size_t>(p)]);
  update.Step();
}

}  // namespace pricora
