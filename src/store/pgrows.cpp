/*
 * Turns quotes into rows of the shared store and back, and writes the markups, rates and base
 * currency kept beside them. Nothing here opens or commits a transaction, so the caller decides
 * which writes stand or fall together. A new quote starts with InsertPgQuote, whose returned id
 * the lines, customer details and history are then written under. The revision links are worked
 * out by root number once the rows are in. Reading collects the same parts again with one
 * statement each, and throws on a stored key it does not know.
 */
#include "store/pgrows.h"

#include <algorithm>

#include "pricing/catalogue.h"
#include "store/quoterows.h"
#include "store/storerules.h"

namespace pricora {

// Values are matched to columns by position alone. A change here has to be made in
// kPgHeaderColumns too, and it moves the column numbers ReadPgQuote uses.
std::vector<PgParam> PgHeaderParams(const QuoteHeader& h) {
  return {h.customer,     h.reference,   h.date,
          h.valid_until,  h.vat_country, std::string(VatModeKey(h.vat_treatment)),
          h.home_country, h.base_currency, h.currency.code,
          PgReal(h.currency.rate), h.currency.date, h.notes};
}

// "$first, $first+1, … $first+count-1"
std::string PgPlaceholders(int first, int count) {
  std::string text;
  // PgPlaceholders(17, 3) gives "$17, $18, $19"; a count of 0 gives an empty text.
  for (int i = 0; i < count; ++i) text += (i ? ", $" : "$") + std::to_string(first + i);
  return text;
}

// The twelve header values come first, then seventeen more in the order the statement names their
// columns, so the placeholders run from $1 to $29. The count is taken from the list itself, but
// the order must be kept by hand.
int64_t InsertPgQuote(const PgConnection& db, const QuoteHeader& h, const std::string& number,
                      size_t line_count, const PeriodCents& net, const PgRowStamps& stamps) {
  std::vector<PgParam> params = PgHeaderParams(h);
  params.push_back(PgInt(static_cast<int64_t>(line_count)));
  // The periods run monthly, yearly, once, as the three net columns do.
  for (int p = 0; p < kPeriodCount; ++p) params.push_back(PgInt(net[static_cast<size_t>(p)]));
  // The search text, the number column and the root number all come from `number`; h.number is not
  // read here, so the caller may store the header under another number.
  params.push_back(SearchText(h.customer, h.reference, number));
  params.push_back(number);
  params.push_back(PgInt(stamps.version));
  params.push_back(stamps.saved_by);
  params.push_back(stamps.saved_at);
  params.push_back(stamps.created_by);
  params.push_back(stamps.created_at);
  params.push_back(std::string(StatusKey(h.status)));
  params.push_back(h.status_on);
  params.push_back(PgInt(h.revision));
  params.push_back(RootNumber(number, h.revision));
  params.push_back(PgReal(h.vat_rate));
  params.push_back(h.vat_label);
  const PgResult inserted = db.Exec(
      std::string("INSERT INTO quotes (") + kPgHeaderColumns +
          ", line_count, monthly_net, yearly_net, once_net, search_text, number, version,"
          " saved_by, saved_at, created_by, created_at, status, status_on, revision, root_number,"
          " vat_rate, vat_label) VALUES (" +
          PgPlaceholders(1, static_cast<int>(params.size())) + ") RETURNING id",
      params);
  return inserted.Int(0, 0);
}

void WritePgMarkups(const PgConnection& db, const Markups& markups) {
  // Only the services in kMarkupServices are written; rows of other services stay as they are.
  for (Service service : kMarkupServices) {
    db.Exec("INSERT INTO markups (service, percent) VALUES ($1, $2)"
            " ON CONFLICT (service) DO UPDATE SET percent = excluded.percent",
            {std::string(ServiceKey(service)), PgReal(markups.For(service))});
  }
}

// There is one row per currency code. The base is replaced together with the rate, since a rate
// means nothing without the currency it is measured against.
void WritePgRate(const PgConnection& db, const CurrencyRate& rate, const std::string& base) {
  db.Exec(
      "INSERT INTO currencies (code, rate, rate_date, base) VALUES ($1, $2, $3, $4)"
      " ON CONFLICT (code) DO UPDATE SET rate = excluded.rate, rate_date = excluded.rate_date,"
      " base = excluded.base",
      {rate.code, PgReal(rate.rate), rate.date, base});
}

void WritePgBaseCurrency(const PgConnection& db, const std::string& code) {
  db.Exec("INSERT INTO settings (key, value) VALUES ($1, $2)"
          " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
          {std::string(kBaseCurrencyKey), code});
}

// Every line in as few statements as the server's limit on parameters allows.
void WritePgQuoteLines(const PgConnection& db, int64_t id, const std::vector<QuoteLine>& lines) {
  // Clearing first means a quote cut from five lines to three keeps no leftovers, and an empty
  // list simply removes them all, as the loop then does not run.
  db.Exec("DELETE FROM quote_lines WHERE quote_id = $1", {PgInt(id)});
  constexpr int kColumns = 16;
  // A thousand lines of 16 values make 16,000 parameters, well under the 65,535 PostgreSQL accepts
  // in one statement. 2,500 lines go out as 1,000, 1,000 and 500.
  constexpr size_t kPerStatement = 1000;
  for (size_t start = 0; start < lines.size(); start += kPerStatement) {
    const size_t end = std::min(lines.size(), start + kPerStatement);
    std::string sql =
        "INSERT INTO quote_lines (quote_id, position, service, description, inputs,"
        " monthly_cost, yearly_cost, once_cost, monthly_sell, yearly_sell, once_sell, markup,"
        " quantity, discount, optional, wording) VALUES ";
    std::vector<PgParam> params;
    params.reserve((end - start) * kColumns);
    for (size_t i = start; i < end; ++i) {
      const QuoteLine& line = lines[i];
      // The numbering goes on from the parameters already gathered, so this must come before the
      // line's own values are added: the first line takes $1 to $16, the second $17 to $32.
      sql += (i == start ? "(" : ", (") +
             PgPlaceholders(static_cast<int>(params.size()) + 1, kColumns) + ")";
      params.push_back(PgInt(id));
      // The position is the index in the whole list, not in the batch, so the second statement
      // starts at 1000 and reading by position restores the order.
      params.push_back(PgInt(static_cast<int64_t>(i)));
      params.push_back(std::string(ServiceKey(line.source.service)));
      params.push_back(line.description);
      params.push_back(SourceToJson(line.source));
      for (int p = 0; p < kPeriodCount; ++p) {
        params.push_back(PgReal(line.cost[static_cast<size_t>(p)]));
      }
      for (int p = 0; p < kPeriodCount; ++p) {
        // A line without a sell price gets an empty parameter in all three columns, which
        // ReadPgQuote recognises by the null in monthly_sell.
        params.push_back(line.sell ? PgReal((*line.sell)[static_cast<size_t>(p)]) : PgParam{});
      }
      params.push_back(PgReal(line.markup_percent));
      params.push_back(PgInt(line.quantity));
      params.push_back(PgReal(line.discount_percent));
      params.push_back(PgInt(line.optional ? 1 : 0));
      params.push_back(line.wording);
    }
    db.Exec(sql, params);
  }
}

std::optional<Quote> ReadPgQuote(const PgConnection& db, int64_t id) {
  // Column 0 is the number, 1 to 12 are kPgHeaderColumns, and 13 onwards are the columns named
  // after them; the reads below depend on these places.
  const PgResult head = db.Exec(
      std::string("SELECT number, ") + kPgHeaderColumns +
          ", version, saved_by, saved_at, created_by, created_at, status, revision, vat_rate,"
          " vat_label, status_on, superseded::integer FROM quotes WHERE id = $1",
      {PgInt(id)});
  if (head.Rows() == 0) return std::nullopt;
  Quote quote;
  QuoteHeader& h = quote.header;
  h.id = id;
  h.number = head.Text(0, 0);
  h.customer = head.Text(0, 1);
  h.reference = head.Text(0, 2);
  h.date = head.Text(0, 3);
  h.valid_until = head.Text(0, 4);
  h.vat_country = head.Text(0, 5);
  const std::optional<VatTreatment> treatment = VatModeFromKey(head.Text(0, 6));
  if (!treatment) {
    throw QuoteRowError("quote " + h.number + " has an unknown VAT mode \"" + head.Text(0, 6) +
                        "\"");
  }
  h.vat_treatment = *treatment;
  h.home_country = head.Text(0, 7);
  h.base_currency = head.Text(0, 8);
  h.currency = CurrencyRate{head.Text(0, 9), head.Real(0, 10), head.Text(0, 11)};
  h.notes = head.Text(0, 12);
  h.version = head.Int(0, 13);
  h.saved_by = head.Text(0, 14);
  h.saved_at = head.Text(0, 15);
  h.created_by = head.Text(0, 16);
  h.created_at = head.Text(0, 17);
  // Stricter than the listing, which shows an unknown status as a draft: a whole quote is not
  // handed out with a guessed status.
  const std::optional<QuoteStatus> status = StatusFromKey(head.Text(0, 18));
  if (!status) {
    throw QuoteRowError("quote " + h.number + " has an unknown status \"" + head.Text(0, 18) +
                        "\"");
  }
  h.status = *status;
  h.revision = static_cast<int>(head.Int(0, 19));
  h.vat_rate = head.Real(0, 20);
  h.vat_label = head.Text(0, 21);
  h.status_on = head.Text(0, 22);
  h.superseded = head.Int(0, 23) != 0;
  const PgResult history = db.Exec(
      "SELECT status, marked_by, marked_at, on_day, accepted_by, reason, note FROM quote_history"
      " WHERE quote_id = $1 ORDER BY position",
      {PgInt(id)});
  // Ordered by position, so changes come in the order AppendPgHistory added them.
  for (int r = 0; r < history.Rows(); ++r) {
    const std::optional<QuoteStatus> took = StatusFromKey(history.Text(r, 0));
    if (!took) throw QuoteRowError("quote " + h.number + " has a change to an unknown status");
    h.history.push_back(StatusChange{*took, history.Text(r, 1), history.Text(r, 2),
                                     history.Text(r, 3), history.Text(r, 4), history.Text(r, 5),
                                     history.Text(r, 6)});
  }

  const PgResult customer = db.Exec(
      "SELECT coalesce(customer_id, 0), customer_contact, customer_address, customer_country,"
      " customer_vat_id, customer_email FROM quotes WHERE id = $1",
      {PgInt(id)});
  // A quote without a linked customer reads as customer id 0, but still has its own copy of the
  // details.
  if (customer.Rows() == 1) {
    h.customer_id = customer.Int(0, 0);
    h.customer_details = CustomerDetails{customer.Text(0, 1), customer.Text(0, 2),
                                         customer.Text(0, 3), customer.Text(0, 4),
                                         customer.Text(0, 5)};
  }

  const PgResult lines = db.Exec(
      "SELECT service, description, inputs, monthly_cost, yearly_cost, once_cost, monthly_sell,"
      " yearly_sell, once_sell, markup, quantity, discount, optional, wording FROM quote_lines"
      " WHERE quote_id = $1 ORDER BY position",
      {PgInt(id)});
  for (int r = 0; r < lines.Rows(); ++r) {
    const std::optional<Service> service = ServiceFromKey(lines.Text(r, 0));
    if (!service) {
      throw QuoteRowError("quote " + h.number + " has a line of an unknown service \"" +
                          lines.Text(r, 0) + "\"");
    }
    // The inputs can be read only once the service is known, as SourceFromJson needs it to
    // interpret them.
    std::optional<LineSource> source = SourceFromJson(*service, lines.Text(r, 2));
    if (!source) throw QuoteRowError("quote " + h.number + " has a line with unreadable inputs");
    QuoteLine line;
    line.source = std::move(*source);
    line.description = lines.Text(r, 1);
    for (int p = 0; p < kPeriodCount; ++p) {
      line.cost[static_cast<size_t>(p)] = lines.Real(r, 3 + p);
    }
    // Testing one column is enough because WritePgQuoteLines writes the three sell amounts
    // together or not at all.
    if (!lines.IsNull(r, 6)) {
      line.sell = PeriodAmounts{lines.Real(r, 6), lines.Real(r, 7), lines.Real(r, 8)};
    }
    line.markup_percent = lines.Real(r, 9);
    line.quantity = static_cast<int>(lines.Int(r, 10));
    line.discount_percent = lines.Real(r, 11);
    line.optional = lines.Int(r, 12) != 0;
    line.wording = lines.Text(r, 13);
    quote.lines.push_back(std::move(line));
  }
  return quote;
}

// This updates an existing row, so it comes after InsertPgQuote, which does not set these columns.
// An id found in no customer row makes the subquery null.
void WritePgCustomerDetails(const PgConnection& db, int64_t id, const QuoteHeader& h) {
  const CustomerDetails& d = h.customer_details;
  // A customer deleted meanwhile leaves the quote with its copy of the
  // details and no link.
  db.Exec("UPDATE quotes SET customer_id = (SELECT c.id FROM customers c WHERE c.id = $2),"
          " customer_contact = $3, customer_address = $4, customer_country = $5,"
          " customer_vat_id = $6, customer_email = $7 WHERE id = $1",
          {PgInt(id), PgInt(h.customer_id), d.contact, d.address, d.country, d.vat_id, d.email});
}

// The next position is worked out in the insert itself: 0 for a quote without history, 3 after
// positions 0, 1 and 2.
void AppendPgHistory(const PgConnection& db, int64_t id, const StatusChange& change) {
  db.Exec("INSERT INTO quote_history (quote_id, position, status, marked_by, marked_at, on_day,"
          " accepted_by, reason, note) VALUES ($1, (SELECT coalesce(max(position) + 1, 0)"
          " FROM quote_history WHERE quote_id = $1), $2, $3, $4, $5, $6, $7, $8)",
          {PgInt(id), std::string(StatusKey(change.status)), change.by, change.at, change.on,
           change.accepted_by, change.reason, change.note});
}

// Run this after the rows of `root` are written: InsertPgQuote sets neither `latest` nor
// `superseded`, which the listings and ReadPgQuote rely on.
void RelinkPgRevisions(const PgConnection& db, const std::string& root) {
  db.Exec(kRelinkRevisions, {root});
}

}  // namespace pricora
