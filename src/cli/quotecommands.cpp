// The "quotes" commands that read: the quote store is opened read-only, so
// not even SQLite's own bookkeeping changes the file. "copy" writes to the
// shared store it names; "mark" (quotemarks.cpp) marks a quote's status.
#include <memory>
#include <utility>

#include "base/numbers.h"
#include "cli/commands.h"
#include "cli/quoteaccess.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/datafolder.h"
#include "quotes/dates.h"
#include "quotes/quotesheet.h"
#include "quotes/reprice.h"
#include "store/pgstore.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"

namespace pricora {

namespace {

// Must stand in the index order of PeriodCents, because Money writes the amounts in that order and
// the columns are matched by position.
const char* const kPeriodTitles[kPeriodCount] = {PeriodTitle(kMonthly), PeriodTitle(kYearly),
                                                 PeriodTitle(kOnce)};

// The quote of this number in the store chosen, read-only.
Quote ReadQuote(const CommandContext& ctx, const std::string& number) {
  // The store may be null here; LoadByNumber turns that into the "no quote" message.
  const std::unique_ptr<QuoteStore> store = OpenStore(ctx);
  return LoadByNumber(ctx, store.get(), number);
}

// One text per period, in index order, ready to be appended to a row after its other cells.
std::vector<std::string> Money(const PeriodCents& cents) {
  std::vector<std::string> texts;
  for (Cents c : cents) texts.push_back(MoneyText(c));
  return texts;
}

// Amounts go out as JSON numbers under fixed keys, unlike the table cells, which are formatted
// text.
nlohmann::json AmountsJson(const PeriodAmounts& amounts) {
  return {{"monthly", amounts[kMonthly]}, {"yearly", amounts[kYearly]}, {"once", amounts[kOnce]}};
}

}  // namespace

// Lists the quotes that match `search` and `status`, as table rows and as JSON objects built side
// by side. The status word is checked before the store is opened, so a wrong word ends the command
// first.
int ListQuotes(const CommandContext& ctx, const std::string& search, const std::string& status) {
  std::vector<std::string> keys;
  for (QuoteFilter f : {QuoteFilter::kAll, QuoteFilter::kOpen, QuoteFilter::kSent,
                        QuoteFilter::kAccepted, QuoteFilter::kDeclined, QuoteFilter::kExpired,
                        QuoteFilter::kExpiring}) {
    keys.emplace_back(FilterKey(f));
  }
  // ChooseName returns the place of the word in `keys`, or ends the command. The dereference
  // relies on FilterFromKey knowing each key that FilterKey gave above.
  const QuoteFilter filter =
      *FilterFromKey(keys[static_cast<size_t>(ChooseName(keys, status, "status"))]);
  // Status and revision come last, so that a script that reads the columns
  // by their place reads the same ones as before.
  Table table{{"Number", "Customer", "Reference", "Date", "Valid until", "Currency", "Lines"},
              {},
              std::vector<ColumnKind>(7, ColumnKind::kText)};
  // Lines is the last column at this point; once the period columns are added, back() would be
  // another one.
  table.kinds.back() = ColumnKind::kQuantity;  // Lines
  for (const char* period : kPeriodTitles) {
    table.titles.push_back(std::string(period) + " (net)");
    table.kinds.push_back(ColumnKind::kMoney);
  }
  table.titles.insert(table.titles.end(), {"Status", "Revision"});
  table.kinds.insert(table.kinds.end(), {ColumnKind::kText, ColumnKind::kQuantity});
  nlohmann::json quotes = nlohmann::json::array();
  // Without a database the block is skipped, and an empty table is printed with a successful exit.
  if (std::unique_ptr<QuoteStore> store = OpenStore(ctx)) {
    // One day for the filter and for every row's shown status, even at midnight.
    const std::string today = TodayIso();
    QuoteListing listing = store->List(search, 0, filter, today);
    if (listing.error) throw CliFailure(kExitFailure, listing.error->message);
    for (const QuoteSummary& q : listing.quotes) {
      QuoteHeader header;  // what StatusJson reads of it
      header.status = q.status;
      header.revision = q.revision;
      header.valid_until = q.valid_until;
      header.superseded = q.superseded;
      header.status_on = q.status_on;
      nlohmann::json item = {{"number", q.number},       {"root_number", q.root_number},
                             {"customer", q.customer},   {"reference", q.reference},
                             {"date", q.date},           {"currency", q.currency}};
      item.update(StatusJson(header, today));
      // The cells must follow the order of the titles: these seven, then one net amount per
      // period, then status and revision.
      std::vector<std::string> row = {q.number, q.customer,    q.reference,
                                      q.date,   q.valid_until, q.currency,
                                      std::to_string(q.line_count)};
      for (std::string& money : Money(q.net)) row.push_back(std::move(money));
      // Taken from the JSON so that both forms show the same status; it has to be read before
      // `item` is moved away below.
      row.push_back(item["shown_status"].get<std::string>());
      row.push_back(std::to_string(q.revision));
      table.rows.push_back(std::move(row));
      quotes.push_back(std::move(item));
    }
  }
  ctx.Print(table, {{"quotes", quotes}});
  return kExitSuccess;
}

// Reads this computer's quotes, markups, rates, base currency, customers and company into one
// Contents, then hands that to the shared store in a single TakeIn. A failure while reading ends
// the command before the server is contacted. With no local database the contents stay empty and
// TakeIn is still called.
int CopyQuotes(const CommandContext& ctx, const std::string& to) {
  std::string why;
  const std::optional<StoreLocation> target = ParseStoreLocation(to, &why);
  if (!target) throw CliFailure(kExitUsage, "--to: " + why);
  if (!target->shared) {
    throw CliFailure(kExitUsage, "--to: name the shared store, such as "
                                 "postgresql://sales@db.example:5432/pricora");
  }
  // Everything of this computer's store, read before the server is asked.
  PgQuoteStore::Contents contents;
  // References into `contents`, so filling them fills what TakeIn receives.
  std::vector<Quote>& quotes = contents.quotes;
  Markups& markups = contents.markups;
  std::vector<KeptRate>& rates = contents.rates;
  std::string& base = contents.base_currency;
  const std::string path = QuotesDatabasePath(ctx.DataDir());
  // A folder in the database's place is said, as the other commands say it.
  if (FileExists(path) || DirExists(path)) {
    QuoteStore::Opened local = SqliteQuoteStore::OpenReadOnly(path);
    if (!local.store) throw CliFailure(kExitFailure, local.error);
    const QuoteListing listing = local.store->List();
    if (listing.error) throw CliFailure(kExitFailure, listing.error->message);
    // Oldest first, so that the server's ids follow the order they were made
    // in; every revision of a quote, the earlier ones first.
    std::vector<int64_t> ids;
    // The listing is walked backwards. If it holds B at revision 3 and then A at revision 1, the
    // ids come out as A, then B's revisions 1 and 2, then B's revision 3.
    for (auto it = listing.quotes.rbegin(); it != listing.quotes.rend(); ++it) {
      if (it->revision > 1) {
        std::vector<QuoteSummary> earlier;
        // A StoreResult that tests true holds a failure; success is the empty one.
        if (StoreResult failure = local.store->ListRevisions(it->root_number, earlier)) {
          throw CliFailure(kExitFailure, failure->message);
        }
        for (auto e = earlier.rbegin(); e != earlier.rend(); ++e) ids.push_back(e->id);
      }
      ids.push_back(it->id);
    }
    // The listing holds summaries, so each quote is loaded in full by its id; one that fails to
    // load ends the copy.
    for (int64_t id : ids) {
      LoadedQuote loaded = local.store->Load(id);
      if (!loaded.quote) throw CliFailure(kExitFailure, loaded.error ? loaded.error->message : "");
      quotes.push_back(std::move(*loaded.quote));
    }
    // The list is built before the loop starts, so the five loads run in the order written, and
    // then the first failure among them is reported.
    for (StoreResult failure :
         {local.store->LoadMarkups(markups), local.store->ListKeptRates(rates),
          local.store->LoadBaseCurrency(base), local.store->ListCustomers(contents.customers),
          local.store->LoadCompany(contents.company, contents.logo)}) {
      if (failure) throw CliFailure(kExitFailure, failure->message);
    }
  }
  QuoteStore::Opened opened = PgQuoteStore::Open(target->uri);
  if (!opened.store) throw CliFailure(kExitFailure, opened.error);
  // TakeIn is called on the concrete type; the cast relies on PgQuoteStore::Open having made a
  // PgQuoteStore. `opened` still owns it and must outlive `shared`.
  auto& shared = static_cast<PgQuoteStore&>(*opened.store);
  if (StoreResult failure = shared.TakeIn(contents)) {
    throw CliFailure(kExitFailure, failure->message);
  }
  const size_t customers = contents.customers.size();
  // The report goes to the error stream, leaving standard output empty. One quote, no customers
  // and two rates read "Copied 1 quote, the markups and 2 rates to ...".
  ctx.err << "Copied " << quotes.size() << (quotes.size() == 1 ? " quote" : " quotes");
  if (customers > 0) ctx.err << ", " << customers << (customers == 1 ? " customer" : " customers");
  ctx.err << ", the markups and " << rates.size() << (rates.size() == 1 ? " rate" : " rates")
          << " to " << shared.Where() << ".\n";
  return kExitSuccess;
}

// Prints one quote with its lines, totals, header and history. When the totals cannot be worked
// out the quote is still shown, without the total rows, and the error decides the exit status at
// the end.
int ShowQuote(const CommandContext& ctx, const std::string& number) {
  const Quote quote = ReadQuote(ctx, number);
  const QuoteHeader& h = quote.header;
  const QuoteTotals totals = ComputeTotals(quote);

  Table table{{"Line", "Description", "Quantity", "Markup (%)"},
              {},
              {ColumnKind::kQuantity, ColumnKind::kText, ColumnKind::kQuantity,
               ColumnKind::kQuantity}};
  for (const char* period : kPeriodTitles) {
    table.titles.push_back(period);
    table.kinds.push_back(ColumnKind::kMoney);
  }
  for (size_t i = 0; i < quote.lines.size(); ++i) {
    const QuoteLine& line = quote.lines[i];
    // Lines are numbered from 1. A line with its own sell price leaves the markup cell empty,
    // since its price does not come from a markup.
    std::vector<std::string> row = {std::to_string(i + 1), line.description,
                                    std::to_string(line.quantity),
                                    line.sell ? std::string() : FloatToStr(line.markup_percent)};
    // After an error there may be fewer computed lines than quote lines; such a row stays short,
    // and TableText fills it with empty cells.
    if (i < totals.lines.size()) {
      for (std::string& money : Money(totals.lines[i].sell)) row.push_back(std::move(money));
    }
    table.rows.push_back(std::move(row));
  }
  if (!totals.error) {
    for (const auto& [label, cents] :
         {std::pair{std::string("Net"), totals.net}, std::pair{totals.vat_label, totals.vat},
          std::pair{GrossLabel(totals), totals.gross},
          std::pair{std::string("Cost"), totals.cost}, std::pair{std::string("Profit"), totals.profit}}) {
      // The empty first cell puts the label under Description, and the two after it keep the
      // amounts under their period titles.
      std::vector<std::string> row = {"", label, "", ""};
      for (std::string& money : Money(cents)) row.push_back(std::move(money));
      table.rows.push_back(std::move(row));
    }
  }

  const std::string today = TodayIso();
  const nlohmann::json status = StatusJson(h, today);
  // One list feeds both the text header and the JSON. VatInWords needs valid totals, so after an
  // error the bare country stands in. A quote in EUR with base GBP and rate 1.15 shows "EUR at
  // 1.15 per GBP"; in the base currency the code stands alone.
  const std::vector<std::pair<std::string, std::string>> header = {
      {"Quote", h.number},
      {"Status", status["shown_status"].get<std::string>()},
      {"Customer", h.customer},
      {"Reference", h.reference},
      {"Date", h.date},
      {"Valid until", h.valid_until},
      {"VAT", totals.error ? h.vat_country : VatInWords(h, totals)},
      {"Currency", h.currency.code + (h.currency.code == h.base_currency
                                          ? std::string()
                                          : " at " + FloatToStr(h.currency.rate) + " per " +
                                                h.base_currency)},
      {"Notes", h.notes}};
  // Written for text output alone, since loose lines ahead of the table would spoil CSV or JSON;
  // JSON carries the same facts in `extra`.
  if (ctx.Format() == OutputFormat::kText) {
    for (const auto& [key, value] : header) {
      if (!value.empty()) ctx.out << key << ": " << value << "\n";
    }
    if (!h.history.empty()) {
      ctx.out << "History:\n";
      for (const StatusChange& change : h.history) ctx.out << "  " << HistoryLine(change) << "\n";
    }
    ctx.out << "\n";
  }
  nlohmann::json extra = status;
  // Empty values are kept here, though the text leaves them out, so a script finds the same keys
  // for each quote.
  for (const auto& [key, value] : header) extra["header"][key] = value;
  // Set first, so that a quote without history has [] and not a missing key.
  extra["history"] = nlohmann::json::array();
  for (const StatusChange& change : h.history) extra["history"].push_back(ChangeJson(change));
  ctx.Print(table, extra);
  // Told last, so the quote has already been printed when the command reports failure.
  if (totals.error) {
    ctx.err << *totals.error << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

// Compares a quote's costs with the price lists in the data folder and prints old beside new. The
// result is printed and not saved; the quote is read through ReadQuote, which opens the store
// read-only.
int RepriceQuoteCommand(const CommandContext& ctx, const std::string& number, bool custom) {
  const Quote quote = ReadQuote(ctx, number);
  DataFolderRead read = ReadDataFolder(ctx.DataDir(), custom);
  // Problems are reported but do not stop the command, so the lists that could be read are still
  // used.
  for (const std::string& problem : read.problems) ctx.err << problem << "\n";
  PriceLists lists;
  if (read.price_table) lists.dealerdesk = std::move(*read.price_table);
  // A list that could not be read is passed on as an empty one.
  lists.stravo = read.stravo.value_or(std::vector<std::string>{});
  lists.mailshift = read.mailshift.value_or(std::vector<std::string>{});
  lists.webnest = read.webnest.value_or(std::vector<std::string>{});
  lists.nodefarm = read.nodefarm.value_or(std::vector<std::string>{});
  const Repricing repricing = RepriceQuote(quote, lists);

  // Indexed by the numeric value of line.status, so the words must keep the order of that enum.
  static const char* const kStatus[] = {"unchanged", "changed", "missing", "unavailable"};
  Table table{{"Line", "Description", "Status"},
              {},
              {ColumnKind::kQuantity, ColumnKind::kText, ColumnKind::kText}};
  // Old and new alternate for each period; the loop that fills the rows must push its cells in the
  // same order.
  for (const char* period : kPeriodTitles) {
    table.titles.push_back(std::string("Old cost ") + period);
    table.titles.push_back(std::string("New cost ") + period);
    table.kinds.insert(table.kinds.end(), {ColumnKind::kMoney, ColumnKind::kMoney});
  }
  // Needs no entry in `kinds`, because AsGrid treats a column beyond that list as text.
  table.titles.push_back("Message");
  nlohmann::json lines = nlohmann::json::array();
  for (size_t i = 0; i < repricing.lines.size(); ++i) {
    const LineRepricing& line = repricing.lines[i];
    // The description comes from the quote, so repricing.lines must match quote.lines index for
    // index.
    std::vector<std::string> row = {std::to_string(i + 1), quote.lines[i].description,
                                    kStatus[static_cast<int>(line.status)]};
    for (int p = 0; p < kPeriodCount; ++p) {
      row.push_back(FloatToStr(line.old_cost[static_cast<size_t>(p)]));
      row.push_back(FloatToStr(line.new_cost[static_cast<size_t>(p)]));
    }
    row.push_back(line.message);
    table.rows.push_back(std::move(row));
    nlohmann::json item = {{"status", kStatus[static_cast<int>(line.status)]},
                           {"old_cost", AmountsJson(line.old_cost)},
                           {"new_cost", AmountsJson(line.new_cost)},
                           {"new_description", line.new_description},
                           {"message", line.message}};
    // The sell amounts are optional, and their keys are left out when there is no value.
    if (line.old_sell) item["old_sell"] = AmountsJson(*line.old_sell);
    if (line.new_sell) item["new_sell"] = AmountsJson(*line.new_sell);
    lines.push_back(std::move(item));
  }
  const std::string banner = RepricingBanner(repricing);
  if (ctx.Format() == OutputFormat::kText) {
    // An empty banner becomes a sentence in text output, while the JSON below keeps it empty.
    ctx.out << (banner.empty() ? "No price changed since this quote was made" : banner) << "\n\n";
  }
  ctx.Print(table, {{"quote", quote.header.number},
                    {"banner", banner},
                    {"changed", repricing.changed},
                    {"missing", repricing.missing},
                    {"lines_repriced", lines}});
  // Changed or missing prices still count as success; a script tells them from "changed" and
  // "missing" in the JSON.
  return kExitSuccess;
}

}  // namespace pricora
