// The commands about the price lists themselves: the dashboard, the fetch,
// the price changes of two files, and VAT.
#include <atomic>
#include <csignal>
#include <optional>

#include "base/numbers.h"
#include "cli/commands.h"
#include "online/fetch.h"
#include "online/fetchsummary.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "pricing/dashboard.h"
#include "pricing/pricechanges.h"
#include "pricing/sheetcontent.h"
#include "pricing/totals.h"
#include "pricing/vat.h"

namespace pricora {

namespace {

// Set by Ctrl+C during a fetch: the list on its way is given up and keeps its
// copy, as "Cancel" does in the window.
std::atomic<bool> g_fetch_cancel{false};
extern "C" void CancelFetch(int) { g_fetch_cancel.store(true); }

nlohmann::json ChangesJson(const std::vector<PriceChange>& changes) {
  nlohmann::json list = nlohmann::json::array();
  for (const PriceChange& c : changes) {
    nlohmann::json item = {{"list", c.list},     {"kind", PriceChangeKindName(c.kind)},
                           {"item", c.item},     {"column", c.column},
                           {"old", c.old_value}, {"new", c.new_value},
                           {"text", c.text}};
    item["percent"] = c.percent ? nlohmann::json(*c.percent) : nlohmann::json(nullptr);
    list.push_back(std::move(item));
  }
  return list;
}

// The report in the chosen format; "No price changes" in text when there are none.
void PrintChanges(const CommandContext& ctx, const std::vector<PriceChange>& changes) {
  const std::vector<PriceChange> sorted = SortedForReport(changes);
  switch (ctx.Format()) {
    case OutputFormat::kText: {
      std::string text = sorted.empty() ? std::string("No price changes") : PriceChangesText(sorted);
      if (!text.ends_with('\n')) text += '\n';
      ctx.out << text;
      return;
    }
    case OutputFormat::kCsv:
      ctx.out << PriceChangesCsv(sorted);
      return;
    case OutputFormat::kJson:
      ctx.out << JsonText(nlohmann::json{{"changes", ChangesJson(sorted)}});
      return;
  }
}

// The text of a list file given on the command line; one that cannot be read ends the command.
std::string ReadListFile(const std::string& path) {
  PriceFileRead file = ReadPriceFile(path);
  if (file.status == PriceFileRead::Status::kRead) return file.text;
  if (file.status == PriceFileRead::Status::kUnusable) throw CliFailure(kExitFailure, file.problem);
  throw CliFailure(kExitFailure, "Cannot read " + path + ": there is no such file");
}

// Why a list did not replace its copy, for the lists that FetchClosingMessage
// leaves out: those that did not arrive at all.
std::optional<std::string> NotArrived(const PriceListFetchFile& file) {
  if (file.replaced || !file.refused.empty() || !file.error.empty()) return std::nullopt;
  const std::string name = file.name + " (" + PriceListFileName(file.index) + ") kept its old copy: ";
  if (file.status == 0) return name + "no complete answer arrived";
  if (IsSuccessStatus(file.status)) return name + "it could not be used";
  return name + "the service answered " + std::to_string(file.status);
}

}  // namespace

int ShowLists(const CommandContext& ctx) {
  Table table{{DashboardTitles[0], DashboardTitles[1], DashboardTitles[2]}, {}, {}};
  for (const DashboardRow& row : DashboardRows(ctx.DataDir(), CurrentUtcOffsetMinutes())) {
    table.rows.push_back({row.name, row.location, row.updated_on});
  }
  ctx.Print(table);
  return kExitSuccess;
}

int FetchLists(const CommandContext& ctx) {
  const std::string data = ctx.DataDir();
  // No network check first: a list that cannot be reached is reported like
  // one that did not arrive, and the exit status tells.
  PriceListFetchRequest request = PriceListFetchRequestFor(ctx.env.settings, false, true, data);
  request.on_progress = [&ctx](int index, const std::string& name) {
    ctx.err << "Fetching " << name << " (" << index + 1 << " of " << kPriceListCount << ")\n";
    ctx.err.flush();
  };
  g_fetch_cancel = false;
  request.cancel = &g_fetch_cancel;
  void (*previous)(int) = std::signal(SIGINT, CancelFetch);
  const PriceListFetchOutcome outcome = DownloadPriceLists(request);
  std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);

  int replaced = 0;
  for (const PriceListFetchFile& file : outcome.files) {
    if (file.replaced) ++replaced;
    if (std::optional<std::string> why = NotArrived(file)) ctx.err << *why << "\n";
  }
  if (const std::string message = FetchClosingMessage(outcome); !message.empty()) {
    ctx.err << message << "\n";
  }
  if (outcome.cancelled) ctx.err << "Cancelled: the lists not fetched keep their copies\n";
  ctx.err << replaced << " of " << kPriceListCount << " price lists arrived\n";

  const std::vector<std::string> userdata =
      ReadLineList(data + kUserDataFileName).value_or(std::vector<std::string>{});
  const std::optional<std::vector<PriceChange>> changes = CollectPriceChanges(outcome, userdata);
  if (ctx.Format() == OutputFormat::kJson) {
    nlohmann::json lists = nlohmann::json::array();
    for (const PriceListFetchFile& f : outcome.files) {
      lists.push_back({{"key", f.key},
                       {"name", f.name},
                       {"status", f.status},
                       {"replaced", f.replaced},
                       {"refused", f.refused},
                       {"error", f.error}});
    }
    ctx.out << JsonText(nlohmann::json{
        {"lists", lists},
        {"cancelled", outcome.cancelled},
        {"changes", changes ? ChangesJson(SortedForReport(*changes)) : nlohmann::json(nullptr)}});
  } else if (changes) {
    PrintChanges(ctx, *changes);
  }
  return replaced == kPriceListCount ? kExitSuccess : kExitFailure;
}

int ShowChanges(const CommandContext& ctx, const std::string& old_file, const std::string& new_file,
                const std::string& list) {
  int index = -1;
  if (!list.empty()) {
    std::vector<std::string> names(PriceListNames.begin(), PriceListNames.end());
    index = ChooseName(names, list, "price list");
  } else {
    for (const std::string& file : {new_file, old_file}) {
      for (int i = 0; i < kPriceListCount && index < 0; ++i) {
        if (FileNamePart(file) == PriceListFileName(i)) index = i;
      }
    }
  }
  if (index < 0) {
    throw CliFailure(kExitUsage,
                     "Which price list are they? Neither file is named like one (such as "
                     "stravo.csv); name it with --list, such as --list \"Stravo Vaults\"");
  }
  const std::string old_text = ReadListFile(old_file);
  const std::string new_text = ReadListFile(new_file);
  // The user's own sell prices, when the data folder has them, as after a fetch.
  const std::string data = ctx.common.data.empty() ? GetDataDir(ctx.env.window_program)
                                                   : IncludeTrailingSeparator(ctx.common.data);
  const std::vector<std::string> userdata =
      ReadLineList(data + kUserDataFileName).value_or(std::vector<std::string>{});
  // The report after a fetch says the same of the same two texts.
  const std::vector<PriceChange> changes = ListChanges(index, old_text, new_text, userdata);
  PrintChanges(ctx, changes);
  return kExitSuccess;
}

int ShowVat(const CommandContext& ctx, const std::string& amount, const std::string& country) {
  const double value = StrToFloat(amount);  // "\"12,5\" is an invalid float"
  const std::string chosen = country.empty() ? std::string() : ChooseCountry(country);
  // The totals block's own rows, one country after another: the same CalcVAT
  // and rounding as under every page.
  Table table{{"Country", "VAT Rate (%)", "Net", "VAT", "Total with VAT"},
              {},
              {ColumnKind::kText, ColumnKind::kQuantity, ColumnKind::kMoney, ColumnKind::kMoney,
               ColumnKind::kMoney}};
  for (const std::string& name : VATCountryNames()) {
    if (!chosen.empty() && name != chosen) continue;
    const auto rows = TotalsRows({value}, name);
    table.rows.push_back(
        {name, FloatToStr(GetVATRate(name)), rows[0][1], rows[1][1], rows[2][1]});
  }
  ctx.Print(table);
  return kExitSuccess;
}

}  // namespace pricora
