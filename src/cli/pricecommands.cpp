// The "price" commands: a page's inputs from the command line, priced by the
// page's own calculation, printed as the page's grid shows the result.
#include <utility>

#include "base/numbers.h"
#include "cli/commands.h"
#include "pricing/catalogue.h"
#include "pricing/datafolder.h"
#include "pricing/inputranges.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/schema.h"
#include "pricing/totals.h"

namespace pricora {

namespace {

// The rows and the totals block of a calculation, as the page shows them
// under its titles. A calculation that stopped shows the rows it wrote, and
// its message ends the command as it would be shown in the window.
int PrintOutcome(const CommandContext& ctx, const char* page, std::vector<std::string> titles,
                 PageOutcome outcome, const std::string& country, nlohmann::json extra = {}) {
  ComposeTotals(outcome, country);
  Table table{std::move(titles), outcome.rows, {}};
  for (size_t col = 0; col < table.titles.size(); ++col) {
    table.kinds.push_back(ResultColumnKind(static_cast<int>(col)));
  }
  for (const auto& row : outcome.totals_rows) table.rows.push_back(row);
  if (extra.is_null()) extra = nlohmann::json::object();
  extra["page"] = page;
  extra["vat_country"] = country;
  // The totals as the page writes them, so that a script reads what the window shows.
  std::vector<std::string> totals;
  for (const double total : outcome.totals) totals.push_back(FloatToStr(total));
  extra["totals"] = totals;
  // A calculation that stopped at a bad price has no whole table to show.
  if (outcome.error) throw CliFailure(kExitFailure, *outcome.error);
  ctx.Print(table, extra);
  return kExitSuccess;
}

}  // namespace

int PriceDealerdesk(const CommandContext& ctx, const DealerdeskOptions& options) {
  const int clients = WholeNumber(options.clients, kClientsRange);
  const int databases = WholeNumber(options.databases, kDatabasesRange);
  const std::string data = ctx.DataDir();
  const std::string source =
      data + (options.custom ? kCustomPriceListFileName : PriceListFileName(kDealerDeskList));
  DataFolderRead read = ReadDataFolder(data, options.custom);
  // Only what concerns this page: the Dealerdesk list and the sell prices over it.
  std::vector<std::string> problems;
  for (const std::string& problem : read.problems) {
    if (problem.find(source) != std::string::npos ||
        problem.find(data + kUserDataFileName) != std::string::npos) {
      problems.push_back(problem);
    }
  }
  if (!read.price_table) {
    if (problems.empty()) {
      problems.push_back("Price list files dont exist: " + source + " is missing." +
                         (options.custom ? " \"Save\" under Custom Pricing in Pricora makes it."
                                         : " \"pricora-cli fetch\" fetches it."));
    }
    std::string message;
    for (const std::string& p : problems) message += (message.empty() ? "" : "\n") + p;
    throw CliFailure(kExitFailure, message);
  }
  for (const std::string& problem : problems) ctx.err << problem << "\n";

  const CalcOutcome calc = DealerDeskCalculate(*read.price_table, clients, databases);
  Table table;
  for (int c = 0; c < calc.grid.ColCount(); ++c) {
    table.titles.push_back(calc.grid.ColumnTitle(c));
    table.kinds.push_back(calc.grid.ColumnKindAt(c));
  }
  for (int r = 1; r < calc.grid.RowCount(); ++r) table.rows.push_back(calc.grid.RowCells(r));
  if (calc.error) throw CliFailure(kExitFailure, *calc.error);
  ctx.Print(table, {{"page", "Dealerdesk"},
                    {"pricing", options.custom ? "custom" : "standard"},
                    {"clients", clients},
                    {"databases", databases}});
  return kExitSuccess;
}

int PriceStravo(const CommandContext& ctx, const StravoOptions& options) {
  const std::string country = ChooseCountry(options.vat);
  const std::vector<std::string> lines = ReadListLines(ctx.DataDir(), kStravoList);
  StravoInputs in = StravoInputsFor(lines);
  // Sizes as the selectors find them (the last equal entry); each add-on or
  // integration named ticks one entry of that name.
  // A name that is no entry ends the command with the names there are.
  ChooseName(in.server_sizes, options.server, "server size");
  ChooseName(in.storage_sizes, options.storage, "storage size");
  for (const std::string& name : options.addons) ChooseName(in.addons, name, "add-on");
  for (const std::string& name : options.integrations) {
    ChooseName(in.integrations, name, "integration");
  }
  in.server_index = SizeEntry(in.server_sizes, options.server);
  in.storage_index = SizeEntry(in.storage_sizes, options.storage);
  in.addon_ticked = TickByName(in.addons, options.addons);
  in.integration_ticked = TickByName(in.integrations, options.integrations);

  StravoOutcome outcome = StravoCalculate(lines, in, PriceListFileName(kStravoList));
  auto chosen = [](const std::vector<std::string>& sizes, int index) {
    return index >= 0 ? sizes[static_cast<size_t>(index)] : std::string();
  };
  nlohmann::json extra = {{"server_size", chosen(in.server_sizes, outcome.server_index)},
                          {"storage_size", chosen(in.storage_sizes, outcome.storage_index)}};
  if (outcome.server_label) extra["server_label"] = *outcome.server_label;
  if (outcome.storage_label) extra["storage_label"] = *outcome.storage_label;
  PageOutcome page = std::move(outcome);
  return PrintOutcome(ctx, "Stravo", StravoResultTitles(), std::move(page), country, extra);
}

int PriceMailshift(const CommandContext& ctx, const MailshiftOptions& options) {
  const int accounts = WholeNumber(options.accounts, kMailAccountsRange);
  const int megabytes = WholeNumber(options.megabytes, kMegabytesRange);
  const std::string country = ChooseCountry(options.vat);
  const std::vector<std::string> lines = ReadListLines(ctx.DataDir(), kMailShiftList);
  return PrintOutcome(
      ctx, "Mailshift", {MailShiftResultTitles[0], MailShiftResultTitles[1]},
      MailShiftCalculate(lines, accounts, megabytes, PriceListFileName(kMailShiftList)), country);
}

int PricePlan(const CommandContext& ctx, int list, const PlanOptions& options) {
  const int accounts = WholeNumber(options.accounts, kPlanAccountsRange);
  const std::string country = ChooseCountry(options.vat);
  const PlanSchema& schema = list == kWebNestList ? kWebNestSchema : kNodeFarmSchema;
  const std::vector<std::string> lines = ReadListLines(ctx.DataDir(), list);
  const PlanChoices choices = ParsePlanChoices(lines, schema);
  const int plan = ChooseName(choices.plans, options.plan, "plan");
  ChooseName(choices.supports, options.support, "support plan");
  const char* page = list == kWebNestList ? "Webnest" : "Nodefarm";
  return PrintOutcome(ctx, page, {PlanResultTitles[0], PlanResultTitles[1], PlanResultTitles[2]},
                      PlanCalculate(lines, choices.plan_lines[static_cast<size_t>(plan)],
                                    options.plan, options.support, accounts,
                                    PriceListFileName(list)),
                      country, {{"accounts", accounts}});
}

}  // namespace pricora
