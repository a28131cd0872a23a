// A quote as the quotes database gives it back, whatever its rows hold (a
// damaged file, one edited by hand, one from another program): ReadQuote
// either gives the quote or refuses it with QuoteRowError, and only for a VAT
// mode, a service or line inputs it cannot take; the inputs' JSON is read
// field for field as SourceFromJson promises; the lines it gives are written
// back and read again unchanged; and the totals either carry an error and
// nothing else or add up, line by line and period by period.
//
// Input: the quote's row, then one row per line, separated by lines of "%%".
// A row is one value per text line, in the order of the columns ReadQuote
// reads (quotes: number, customer, reference, quote_date, valid_until,
// vat_country, vat_treatment, home_country, base_currency, currency, rate,
// rate_date, notes, version, saved_by, saved_at; quote_lines: service,
// description, inputs, monthly_cost, yearly_cost, once_cost, monthly_sell,
// yearly_sell, once_sell, markup, quantity). A value is stored as SQLite is
// given it: "i:" an integer, "r:" a real, "t:" a text, "b:" a blob, "n:" a
// null, any other line as text; an empty or missing line takes a plain
// quote's value.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pricing/catalogue.h"
#include "pricing/linesource.h"
#include "pricing/vatmode.h"
#include "quotes/quote.h"
#include "store/quoterows.h"
#include "store/schema.h"
#include "store/sqlite.h"

namespace {

using namespace pricora;

struct Value {
  enum Kind { kNull, kInt, kReal, kText, kBlob } kind = kText;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

Value Text(std::string text) { return Value{Value::kText, 0, 0, std::move(text)}; }
Value Real(double real) { return Value{Value::kReal, 0, real, {}}; }
Value Int(int64_t integer) { return Value{Value::kInt, integer, 0, {}}; }
Value Null() { return Value{Value::kNull, 0, 0, {}}; }

// A plain quote of one Webnest line: what an empty or missing line stands for.
const Value kHeaderDefaults[] = {
    Text("Q-2026-0001"), Text("Customer"), Text(""),       Text("2026-01-15"),
    Text("2026-02-14"),  Text("Greece"),   Text("country"), Text("Greece"),
    Text("EUR"),         Text("EUR"),      Real(1),         Text(""),
    Text(""),            Int(1),           Text(""),        Text("")};
const char* const kHeaderColumns[] = {
    "number", "customer",   "reference",     "quote_date", "valid_until", "vat_country",
    "vat_treatment", "home_country", "base_currency", "currency", "rate", "rate_date",
    "notes",  "version",    "saved_by",      "saved_at"};
const Value kLineDefaults[] = {Text("webnest"), Text(""), Text("{}"), Real(0), Real(0), Real(0),
                               Null(),          Null(),   Null(),     Real(0), Int(1)};
const char* const kLineColumns[] = {"service",     "description", "inputs",     "monthly_cost",
                                    "yearly_cost", "once_cost",   "monthly_sell", "yearly_sell",
                                    "once_sell",   "markup",      "quantity"};

Value Parse(std::string_view field, const Value& fallback) {
  if (field.empty()) return fallback;
  if (field.size() < 2 || field[1] != ':') return Text(std::string(field));
  const std::string rest(field.substr(2));
  switch (field[0]) {
    case 'n':
      return Null();
    case 'i':
      return Int(std::strtoll(rest.c_str(), nullptr, 10));
    case 'r':
      return Real(std::strtod(rest.c_str(), nullptr));
    case 't':
      return Text(rest);
    case 'b':
      return Value{Value::kBlob, 0, 0, rest};
    default:
      return Text(std::string(field));
  }
}

std::vector<std::string_view> Split(std::string_view text, std::string_view mark) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(mark, start);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + mark.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Inserts one row of `table`, the values after the fixed ones in `prefix`.
// False when SQLite refuses it (a null in a NOT NULL column).
template <size_t N>
bool InsertRow(const SqliteDb& db, const std::string& table, const std::string& prefix_columns,
               const std::string& prefix_values, const char* const (&columns)[N],
               const Value (&defaults)[N], std::string_view row) {
  const std::vector<std::string_view> fields = Split(row, "\n");
  std::vector<Value> values;
  std::string sql = "INSERT INTO " + table + " (" + prefix_columns;
  std::string placeholders;
  for (size_t c = 0; c < N; ++c) {
    values.push_back(c < fields.size() ? Parse(fields[c], defaults[c]) : defaults[c]);
    sql += std::string(", ") + columns[c];
    const std::string p = "?" + std::to_string(c + 1);
    placeholders += ", " + (values.back().kind == Value::kBlob ? "CAST(" + p + " AS BLOB)" : p);
  }
  sql += ") VALUES (" + prefix_values + placeholders + ")";
  Statement insert(db, sql.c_str());
  for (size_t c = 0; c < N; ++c) {
    const int index = static_cast<int>(c + 1);
    const Value& v = values[c];
    switch (v.kind) {
      case Value::kNull:
        insert.BindNull(index);
        break;
      case Value::kInt:
        insert.Bind(index, v.integer);
        break;
      case Value::kReal:
        insert.Bind(index, v.real);
        break;
      case Value::kText:
      case Value::kBlob:
        insert.Bind(index, v.text);
        break;
    }
  }
  try {
    insert.Step();
  } catch (const SqliteError& e) {
    FUZZ_CHECK((e.code() & 0xff) == SQLITE_CONSTRAINT);
    return false;
  }
  return true;
}

bool IsPlanService(Service s) { return s == Service::kWebnest || s == Service::kNodefarm; }

// The contract of SourceFromJson, checked against the document itself: an
// object whose fields of the line's service have their types (texts, lists of
// texts, whole numbers that an int holds) gives a source holding exactly those
// fields and the defaults for the rest; anything else gives nothing.
void CheckSourceFromJson(Service service, const std::string& json,
                         const std::optional<LineSource>& read) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) {
    FUZZ_CHECK(!read);
    return;
  }
  const LineSource defaults;
  bool valid = true;
  auto text = [&](const char* name, const std::string& field, const std::string& fallback) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
      if (read) FUZZ_CHECK(field == fallback);
    } else if (!it->is_string()) {
      valid = false;
    } else if (read) {
      FUZZ_CHECK(field == it->get_ref<const std::string&>());
    }
  };
  auto number = [&](const char* name, int field, int fallback) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
      if (read) FUZZ_CHECK(field == fallback);
      return;
    }
    // The value as a mathematical integer, apart from the sign of the JSON type.
    bool fits = false;
    int64_t value = 0;
    if (it->is_number_unsigned()) {
      const uint64_t u = it->get<uint64_t>();
      fits = u <= static_cast<uint64_t>(INT32_MAX);
      value = fits ? static_cast<int64_t>(u) : 0;
    } else if (it->is_number_integer()) {
      value = it->get<int64_t>();
      fits = value >= INT32_MIN && value <= INT32_MAX;
    }
    if (!fits) {
      valid = false;
    } else if (read) {
      FUZZ_CHECK(field == value);
    }
  };
  auto names = [&](const char* name, const std::vector<std::string>& field) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
      if (read) FUZZ_CHECK(field.empty());
      return;
    }
    bool all_texts = it->is_array();
    if (all_texts) {
      for (const auto& item : *it) all_texts = all_texts && item.is_string();
    }
    if (!all_texts) {
      valid = false;
    } else if (read) {
      FUZZ_CHECK(field == it->get<std::vector<std::string>>());
    }
  };
  // With nothing read, only the document's types are judged.
  const LineSource none;
  const LineSource& s = read ? *read : none;
  if (read) FUZZ_CHECK(s.service == service);
  const bool plan = service == Service::kDealerdesk || IsPlanService(service);
  if (plan) text("plan", s.plan, defaults.plan);
  if (IsPlanService(service)) text("support", s.support, defaults.support);
  if (service == Service::kStravo) {
    text("server_size", s.server_size, defaults.server_size);
    text("storage_size", s.storage_size, defaults.storage_size);
    names("addons", s.addons);
    names("integrations", s.integrations);
  }
  if (service == Service::kDealerdesk) {
    number("clients", s.clients, defaults.clients);
    number("databases", s.databases, defaults.databases);
  }
  if (service == Service::kMailshift || IsPlanService(service)) {
    number("accounts", s.accounts, defaults.accounts);
  }
  if (service == Service::kMailshift) number("megabytes", s.megabytes, defaults.megabytes);
  FUZZ_CHECK(read.has_value() == valid);
  if (!read) return;
  // The fields of other services keep their defaults.
  if (!plan) FUZZ_CHECK(s.plan == defaults.plan);
  if (!IsPlanService(service)) FUZZ_CHECK(s.support == defaults.support);
  if (service != Service::kStravo) {
    FUZZ_CHECK(s.server_size.empty() && s.storage_size.empty() && s.addons.empty() &&
               s.integrations.empty());
  }
  if (service != Service::kDealerdesk) {
    FUZZ_CHECK(s.clients == defaults.clients && s.databases == defaults.databases);
  }
  if (service == Service::kDealerdesk || service == Service::kStravo) {
    FUZZ_CHECK(s.accounts == defaults.accounts);
  }
  if (service != Service::kMailshift) FUZZ_CHECK(s.megabytes == defaults.megabytes);
  // What the store writes for a source reads back as that source.
  FUZZ_CHECK(SourceFromJson(service, SourceToJson(s)) == s);
}

// Cents as MoneyText prints them, read back independently.
void CheckMoneyText(Cents cents) {
  const std::string text = MoneyText(cents);
  const bool negative = !text.empty() && text[0] == '-';
  const size_t point = text.find('.');
  FUZZ_CHECK(point != std::string::npos && point + 3 == text.size());
  FUZZ_CHECK(point > (negative ? 1u : 0u));
  __int128 value = 0;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    if (i == point) continue;
    FUZZ_CHECK(text[i] >= '0' && text[i] <= '9');
    value = value * 10 + (text[i] - '0');
  }
  FUZZ_CHECK((negative ? -value : value) == static_cast<__int128>(cents));
}

void CheckTotals(const Quote& quote, const QuoteTotals& t) {
  const PeriodCents zero{};
  if (t.error) {
    FUZZ_CHECK(!t.error->empty());
    FUZZ_CHECK(t.lines.empty());
    FUZZ_CHECK(t.cost == zero && t.net == zero && t.profit == zero && t.vat == zero &&
               t.gross == zero);
    return;
  }
  FUZZ_CHECK(t.lines.size() == quote.lines.size());
  // Each line stays within 1e12 of the quote's currency, so that no sum wraps.
  constexpr __int128 kMaxLineCents = static_cast<__int128>(100'000'000'000'000);
  for (size_t p = 0; p < kPeriodCount; ++p) {
    __int128 cost = 0;
    __int128 net = 0;
    for (size_t i = 0; i < t.lines.size(); ++i) {
      const LineFigures& f = t.lines[i];
      const int quantity = quote.lines[i].quantity;
      FUZZ_CHECK(quantity >= 1 && quantity <= kMaxQuoteQuantity);
      FUZZ_CHECK(f.cost[p] == static_cast<__int128>(f.unit_cost[p]) * quantity);
      FUZZ_CHECK(f.sell[p] == static_cast<__int128>(f.unit_sell[p]) * quantity);
      FUZZ_CHECK(f.profit[p] == static_cast<__int128>(f.sell[p]) - f.cost[p]);
      FUZZ_CHECK(f.cost[p] <= kMaxLineCents && f.cost[p] >= -kMaxLineCents);
      FUZZ_CHECK(f.sell[p] <= kMaxLineCents && f.sell[p] >= -kMaxLineCents);
      cost += f.cost[p];
      net += f.sell[p];
    }
    FUZZ_CHECK(t.cost[p] == cost && t.net[p] == net);
    FUZZ_CHECK(t.profit[p] == net - cost);
    FUZZ_CHECK(t.gross[p] == static_cast<__int128>(t.net[p]) + t.vat[p]);
    // VAT below 100% of the net, on the side of the net.
    const __int128 vat = t.vat[p];
    FUZZ_CHECK(net >= 0 ? vat >= 0 && vat <= net : vat <= 0 && vat >= net);
    FUZZ_CHECK(t.margin_percent[p].has_value() == (net != 0));
    CheckMoneyText(t.net[p]);
    CheckMoneyText(t.vat[p]);
    CheckMoneyText(t.gross[p]);
  }
  const VatMode mode = quote.header.vat_treatment;
  if (mode == VatMode::kExempt || mode == VatMode::kReverseCharge) {
    FUZZ_CHECK(t.vat == zero && t.vat_rate == 0 && t.vat_country.empty());
    FUZZ_CHECK(t.vat_label == (mode == VatMode::kExempt
                                   ? "VAT exempt"
                                   : "Reverse charge (VAT paid by the customer)"));
  } else {
    FUZZ_CHECK(t.vat_rate > 0 && t.vat_rate < 100);
    FUZZ_CHECK(!t.vat_country.empty());
    FUZZ_CHECK(t.vat_label.rfind(mode == VatMode::kLocal ? "Local VAT " : "VAT ", 0) == 0);
  }
}

// One database in memory for the whole run, in the layout the program writes,
// emptied before each input.
SqliteDb& Database() {
  static SqliteDb db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  static const bool laid_out = (MigrateQuoteSchema(db, 0), true);
  (void)laid_out;
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SqliteDb& db = Database();
  db.Exec("DELETE FROM quote_lines; DELETE FROM quotes;");

  const std::vector<std::string_view> rows =
      Split(std::string_view(reinterpret_cast<const char*>(data), size), "\n%%\n");
  if (!InsertRow(db, "quotes", "id", "1", kHeaderColumns, kHeaderDefaults, rows[0])) return 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (!InsertRow(db, "quote_lines", "quote_id, position", "1, " + std::to_string(i - 1),
                   kLineColumns, kLineDefaults, rows[i])) {
      return 0;
    }
  }

  // What the rows hold, as ReadQuote sees them, for telling a refusal it owes
  // from one it does not.
  bool takeable = VatModeFromKey(db.QueryText("SELECT vat_treatment FROM quotes")).has_value();
  std::vector<std::optional<LineSource>> sources;
  std::vector<bool> has_sell;
  {
    Statement lines(db,
                    "SELECT service, inputs, monthly_sell IS NOT NULL FROM quote_lines"
                    " ORDER BY position");
    while (lines.Step()) {
      const std::optional<Service> service = ServiceFromKey(lines.Text(0));
      std::optional<LineSource> source;
      if (service) {
        source = SourceFromJson(*service, lines.Text(1));
        CheckSourceFromJson(*service, lines.Text(1), source);
      }
      takeable = takeable && source.has_value();
      sources.push_back(std::move(source));
      has_sell.push_back(lines.Int(2) != 0);
    }
  }
  FUZZ_CHECK(sources.size() == rows.size() - 1);

  std::optional<Quote> quote;
  try {
    quote = ReadQuote(db, 1);
  } catch (const QuoteRowError& e) {
    FUZZ_CHECK(!takeable);
    FUZZ_CHECK(std::string_view(e.what()).substr(0, 6) == "quote ");
    return 0;
  }
  FUZZ_CHECK(takeable);
  FUZZ_CHECK(quote.has_value());
  FUZZ_CHECK(quote->header.id == 1);
  FUZZ_CHECK(quote->lines.size() == sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    FUZZ_CHECK(quote->lines[i].source == *sources[i]);
    FUZZ_CHECK(quote->lines[i].sell.has_value() == has_sell[i]);
  }

  // The lines as the store writes them read back the same.
  WriteQuoteLines(db, 1, quote->lines);
  const std::optional<Quote> again = ReadQuote(db, 1);
  FUZZ_CHECK(again.has_value() && *again == *quote);

  const QuoteTotals totals = ComputeTotals(*quote);
  CheckTotals(*quote, totals);
  WriteQuoteSummary(db, 1, quote->lines.size(), totals);
  Statement summary(db, "SELECT line_count, monthly_net, yearly_net, once_net FROM quotes");
  FUZZ_CHECK(summary.Step());
  FUZZ_CHECK(summary.Int(0) == static_cast<int64_t>(quote->lines.size()));
  for (int p = 0; p < kPeriodCount; ++p) {
    FUZZ_CHECK(summary.Int(1 + p) == totals.net[static_cast<size_t>(p)]);
  }
  return 0;
}
