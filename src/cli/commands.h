#pragma once
// What every command of the command-line program shares: its options, where
// it writes, the data folder, and the failures that end it with a status.
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/output.h"
#include "pricing/inputranges.h"
#include "pricing/vat.h"

namespace pricora {

// Ends a command: `message` goes to the error stream, `status` is the exit status.
class CliFailure : public std::runtime_error {
 public:
  CliFailure(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The options every command takes.
struct CommonOptions {
  std::string data;  // --data; empty: the window's data folder
  std::string format = "text";
  // --store of the quote commands; empty: PRICORA_QUOTE_STORE, else the
  // window's setting.
  std::string store;
};

struct CommandContext {
  const CliEnvironment& env;
  const CommonOptions& common;
  std::ostream& out;
  std::ostream& err;

  OutputFormat Format() const;
  // The data folder, ending in a separator. A folder that is not there ends
  // the command (kExitFailure): nothing reads or writes in its place.
  std::string DataDir() const;
  // Writes the table in the chosen format; JSON gets `extra`'s members too.
  void Print(const Table& table, const nlohmann::json& extra = nlohmann::json::object()) const;
};

// A whole number option as the program reads numbers ("\"x\" is an invalid
// integer" ends the command), within the range the window's input offers.
int WholeNumber(const std::string& text, const InputRange& range);
// The position of `wanted` among `names` (exactly as the page shows them;
// the first or, with `last`, the last equal entry). A name that is none of
// them ends the command with kExitUsage and the names that exist.
int ChooseName(const std::vector<std::string>& names, const std::string& wanted,
               const std::string& what, bool last = false);
// A VAT country of the table, by its name as the country menu shows it.
std::string ChooseCountry(const std::string& wanted);

// The lines of price list `index` of the data folder. A list that is missing
// or cannot be used ends the command (kExitFailure) with the reason.
std::vector<std::string> ReadListLines(const std::string& data_dir, int index);

struct DealerdeskOptions {
  std::string clients = std::to_string(kClientsRange.start);
  std::string databases = std::to_string(kDatabasesRange.start);
  bool custom = false;
};
struct StravoOptions {
  std::string server, storage, vat = kDefaultVatCountry;
  std::vector<std::string> addons, integrations;
};
struct MailshiftOptions {
  std::string accounts, megabytes, vat = kDefaultVatCountry;
};
struct PlanOptions {
  std::string plan, support = "None", accounts = std::to_string(kPlanAccountsRange.start),
                                     vat = kDefaultVatCountry;
};

int PriceDealerdesk(const CommandContext& ctx, const DealerdeskOptions& options);
int PriceStravo(const CommandContext& ctx, const StravoOptions& options);
int PriceMailshift(const CommandContext& ctx, const MailshiftOptions& options);
// `list`: kWebNestList or kNodeFarmList.
int PricePlan(const CommandContext& ctx, int list, const PlanOptions& options);

int ShowLists(const CommandContext& ctx);
int FetchLists(const CommandContext& ctx);
int ShowChanges(const CommandContext& ctx, const std::string& old_file, const std::string& new_file,
                const std::string& list);
int ShowVat(const CommandContext& ctx, const std::string& amount, const std::string& country);

// `status`: a QuoteFilter's key ("open", "expired", …); "all" lists every quote.
int ListQuotes(const CommandContext& ctx, const std::string& search, const std::string& status);
int ShowQuote(const CommandContext& ctx, const std::string& number);
// Copies every quote of this computer's store, with the markups and rates, to
// the shared store `to`, in one transaction.
int CopyQuotes(const CommandContext& ctx, const std::string& to);
int RepriceQuoteCommand(const CommandContext& ctx, const std::string& number, bool custom);

// "quotes mark": what the reseller says happened to a quote.
struct MarkOptions {
  std::string number;
  std::string status;       // "sent", "accepted" or "declined"
  // Each only when given: one given for a status that has no use for it is
  // a mistake of the command line.
  std::optional<std::string> accepted_by;  // --by: who accepted at the customer's
  std::optional<std::string> on;           // --on: the day the customer accepted (default today)
  std::optional<std::string> reason;       // --reason: one of kDeclineReasons
  std::optional<std::string> note;         // --note
  bool yes = false;                        // --yes: accept it even though it expired
};
// Marks the quote in the store chosen, which is opened for writing.
int MarkQuote(const CommandContext& ctx, const MarkOptions& options);

}  // namespace pricora
