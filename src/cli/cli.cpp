/*
 * Builds the command line with CLI11, parses the arguments and runs the one command they name.
 * During the parse a command's callback only stores a function in `run`; the work starts
 * afterwards, once the output format is known and a CommandContext can be made. The options are
 * bound to local variables of RunCli, which the stored function reads when it is called. Output
 * gathers in memory and is written at the end, while failures thrown by the command become a
 * message and an exit status.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "base/numbers.h"
#include "cli/commands.h"
#include "platform/folders.h"
#include "pricing/catalogue.h"
#include "pricing/vat.h"
#include "quotes/lifecycle.h"

namespace pricora {

std::string WindowProgramBeside(const std::string& cli_program) {
  // With no path to take a folder from, the bare program name is the answer.
  if (cli_program.empty()) return "pricora";
  std::string dir = GetExeDir(cli_program);
  return IncludeTrailingSeparator(dir) + "pricora";
}

namespace {

const std::string kVatHelp = std::string("VAT country, as the country menu names it (default: ") +
                             kDefaultVatCountry + ")";

// "Clients, 1 to 10000 (default: 1)": a count's help, from the page's own range.
std::string RangeHelp(const char* what, const InputRange& range, bool with_default = false) {
  std::string help = std::string(what) + ", " + range.InWords();
  // This prints the range's start but sets nothing: an option left out keeps the value its
  // variable began with, so that value and range.start have to agree.
  if (with_default) help += " (default: " + std::to_string(range.start) + ")";
  return help;
}

// The options every command takes, on the command itself so that its --help lists them.
void AddCommonOptions(CLI::App* command, CommonOptions& common) {
  // All commands write to the same `common`. They don't disturb one another, because the parser
  // admits a single command per run.
  command->add_option("--data", common.data,
                      "Data folder with the price lists (default: the one Pricora uses)")
      ->type_name("DIR")
      ->check([](const std::string& dir) -> std::string {
        // Said as a mistake of the command line: an empty name would
        // otherwise read as no --data at all, and a file as a folder that
        // is not there.
        if (dir.empty()) return "it names no folder: give the folder that holds the price lists";
        // The overloads that take an error code don't throw. A path that cannot be examined
        // therefore passes here, as does one that does not exist, and is left to the command to
        // deal with.
        std::error_code error;
        if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error)) {
          return "\"" + dir + "\" is a file, not a folder";
        }
        // CLI11 takes an empty text as a pass and any other text as the error to show.
        return "";
      });
  command->add_option("--format", common.format, "Output: text, csv or json (default: text)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"text", "csv", "json"}));
}

// The parent owns the command returned, so the pointer stays good as long as the parent does. The
// footer set here is a default that a later call to footer() replaces.
CLI::App* Command(CLI::App& parent, const char* name, const char* description,
                  const char* example, CommonOptions& common) {
  CLI::App* command = parent.add_subcommand(name, description);
  command->footer(std::string("Example:\n  ") + example);
  AddCommonOptions(command, common);
  return command;
}

// --store of the quote commands.
void AddStoreOption(CLI::App* command, CommonOptions& common) {
  // Only commands that work on one existing store get this option; "quotes copy" goes without it
  // and names its target with --to.
  command
      ->add_option("--store", common.store,
                   "Where the quotes are: \"local\" (this computer) or a shared store's "
                   "connection string (default: PRICORA_QUOTE_STORE, else the window's setting)")
      ->type_name("URI");
}

}  // namespace

// `args` holds the words after the program's name. The result is the command's own status unless
// parsing, a caught failure or the final write decides otherwise.
int RunCli(const std::vector<std::string>& args, const CliEnvironment& env, std::ostream& out,
           std::ostream& err) {
  // CLI11 keeps references to these variables and the stored command reads them after the parse,
  // so they have to live as long as RunCli does.
  CommonOptions common;
  DealerdeskOptions dealerdesk;
  StravoOptions stravo;
  MailshiftOptions mailshift;
  PlanOptions webnest, nodefarm;
  std::string old_file, new_file, list_name, amount, country, search, number, copy_to;
  // This is the value ListQuotes gets when --status is not given.
  std::string list_status = "all";
  MarkOptions mark;
  bool custom = false;
  // Stays empty until the callback of the chosen command fills it during the parse.
  std::function<int(const CommandContext&)> run;

  CLI::App app("Pricora's prices, price lists, fetch, price changes, quotes and VAT, "
               "without a window.",
               "pricora-cli");
  // Exactly one command is required, so a call with none ends as a parse error and not as a run
  // that does nothing.
  app.require_subcommand(1);
  app.footer("Example:\n  pricora-cli price mailshift --accounts 10 --megabytes 25000\n"
             "Every command has its own --help.");

  CLI::App* price = app.add_subcommand("price", "A page's result table, as the window shows it");
  price->require_subcommand(1);
  price->footer("Example:\n  pricora-cli price stravo --server S1 --storage T1 --addon Backup");

  CLI::App* c = Command(*price, "dealerdesk", "The Dealerdesk result table",
                        "pricora-cli price dealerdesk --clients 3 --db 45", common);
  c->add_option("--clients", dealerdesk.clients, RangeHelp("Clients", kClientsRange, true))
      ->type_name("N");
  c->add_option("--db", dealerdesk.databases, RangeHelp("Databases", kDatabasesRange, true))
      ->type_name("N");
  c->add_flag("--custom", dealerdesk.custom,
              "Use your own list (custpricelist.csv), as \"Custom Pricing\" does");
  // Running PriceDealerdesk right here would be too early: the context it needs is made after the
  // parse. Capturing by reference is enough, since `dealerdesk` outlives `run`'s only call.
  c->callback([&] { run = [&](const CommandContext& ctx) { return PriceDealerdesk(ctx, dealerdesk); }; });

  c = Command(*price, "stravo", "The Stravo rows and totals",
              "pricora-cli price stravo --server S1 --storage T1 --addon Backup --vat Germany",
              common);
  c->add_option("--server", stravo.server, "Server size")->type_name("NAME")->required();
  c->add_option("--storage", stravo.storage, "Storage size")->type_name("NAME")->required();
  // TakeAll keeps the value of each repeat, so --addon given twice ticks two add-ons.
  c->add_option("--addon", stravo.addons, "An add-on to tick (again for more)")
      ->type_name("NAME")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  c->add_option("--integration", stravo.integrations, "An integration to tick (again for more)")
      ->type_name("NAME")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  c->add_option("--vat", stravo.vat, kVatHelp)->type_name("COUNTRY");
  c->callback([&] { run = [&](const CommandContext& ctx) { return PriceStravo(ctx, stravo); }; });

  c = Command(*price, "mailshift", "The Mailshift rows and totals",
              "pricora-cli price mailshift --accounts 10 --megabytes 25000", common);
  c->add_option("--accounts", mailshift.accounts, RangeHelp("E-mail accounts", kMailAccountsRange))
      ->type_name("N")
      ->required();
  c->add_option("--megabytes", mailshift.megabytes, RangeHelp("Total MB", kMegabytesRange))
      ->type_name("N")
      ->required();
  c->add_option("--vat", mailshift.vat, kVatHelp)->type_name("COUNTRY");
  c->callback([&] { run = [&](const CommandContext& ctx) { return PriceMailshift(ctx, mailshift); }; });

  // The two pages take the same options and differ in the list number handed to PricePlan. Both
  // tuples must have one type to stand in a braced list, hence the plain int for that number.
  for (auto [name, options, list, example] :
       {std::tuple{"webnest", &webnest, int{kWebNestList},
                   "pricora-cli price webnest --plan Basic --support Silver --accounts 3"},
        std::tuple{"nodefarm", &nodefarm, int{kNodeFarmList},
                   "pricora-cli price nodefarm --plan \"Node M\" --accounts 2"}}) {
    const std::string page = list == kWebNestList ? "Webnest" : "Nodefarm";
    c = Command(*price, name, ("The " + page + " rows and totals").c_str(), example, common);
    c->add_option("--plan", options->plan, "Plan")->type_name("NAME")->required();
    c->add_option("--support", options->support, "Support plan (default: None)")
        ->type_name("NAME");
    c->add_option("--accounts", options->accounts, RangeHelp("Accounts", kPlanAccountsRange, true))
        ->type_name("N");
    c->add_option("--vat", options->vat, kVatHelp)->type_name("COUNTRY");
    // `options` and `list` are copied because the loop's names are gone when the command runs; the
    // pointer still leads to `webnest` or `nodefarm`, which remain. `run` itself belongs to RunCli
    // and can be captured by reference.
    c->callback([&run, options = options, list = list] {
      run = [options, list](const CommandContext& ctx) { return PricePlan(ctx, list, *options); };
    });
  }

  c = Command(app, "lists", "The dashboard: each price list, where it was found, its time",
              "pricora-cli lists --format csv", common);
  // ShowLists needs nothing but the context, so it is stored as it is, without a lambda around it.
  c->callback([&] { run = ShowLists; });

  c = Command(app, "fetch",
              "Downloads the eight price lists as \"Fetch\" does, then shows the price changes",
              "pricora-cli fetch --data ~/Documents/Zorvane/pricora/Data", common);
  // Replaces the footer that Command set, which is why the example is written out again.
  c->footer(
      "Example:\n  pricora-cli fetch\n"
      "A list replaces its copy only when it arrived whole and is a price list. Exit status 0\n"
      "when all eight arrived, 1 when one or more kept their old copy.");
  c->callback([&] { run = FetchLists; });

  c = Command(app, "changes", "The price-change report of two versions of one price list",
              "pricora-cli changes old/stravo.csv stravo.csv", common);
  // Names without dashes are positional and fill in the order they are added: the first file is
  // OLD, the second NEW. Swapping these two statements would turn the report round.
  c->add_option("OLD", old_file, "The older list")->required();
  c->add_option("NEW", new_file, "The newer list")->required();
  c->add_option("--list", list_name,
                "Which price list they are, as the dashboard names it (default: by file name)")
      ->type_name("NAME");
  c->callback([&] {
    run = [&](const CommandContext& ctx) { return ShowChanges(ctx, old_file, new_file, list_name); };
  });

  CLI::App* quotes = app.add_subcommand(
      "quotes", "Reads the saved quotes (mark sets a quote's status; copy writes them to a "
                "shared store)");
  quotes->require_subcommand(1);
  quotes->footer("Example:\n  pricora-cli quotes list --search Acme");
  c = Command(*quotes, "list", "The saved quotes, newest first",
              "pricora-cli quotes list --search Acme", common);
  c->add_option("--search", search, "Only quotes whose customer, reference or number holds TEXT")
      ->type_name("TEXT");
  // No check is attached here, so whatever word is given reaches ListQuotes.
  c->add_option("--status", list_status,
                "Only quotes that are open, sent, accepted, declined, expired (past their "
                "valid-until date) or expiring (open, last day within 7 days); all (default)")
      ->type_name("STATUS");
  AddStoreOption(c, common);
  c->callback([&] {
    run = [&](const CommandContext& ctx) { return ListQuotes(ctx, search, list_status); };
  });
  c = Command(*quotes, "show", "One quote: its header, lines and totals",
              "pricora-cli quotes show Q-2026-0001", common);
  c->add_option("NUMBER", number, "The quote's number")->required();
  AddStoreOption(c, common);
  c->callback([&] { run = [&](const CommandContext& ctx) { return ShowQuote(ctx, number); }; });
  c = Command(*quotes, "reprice", "A quote's lines priced again from today's lists",
              "pricora-cli quotes reprice Q-2026-0001", common);
  c->add_option("NUMBER", number, "The quote's number")->required();
  // Kept apart from dealerdesk.custom, which belongs to "price dealerdesk".
  c->add_flag("--custom", custom, "Price Dealerdesk lines from your own list (custpricelist.csv)");
  AddStoreOption(c, common);
  c->callback([&] {
    run = [&](const CommandContext& ctx) { return RepriceQuoteCommand(ctx, number, custom); };
  });
  c = Command(*quotes, "mark", "Marks a quote sent, accepted or declined, as the Quote window does",
              "pricora-cli quotes mark Q-2026-0007 accepted --by \"Jonas Berg\" --on 2026-12-20",
              common);
  c->footer(
      "Example:\n  pricora-cli quotes mark Q-2026-0007 sent\n"
      "  pricora-cli quotes mark Q-2026-0007 accepted --by \"Jonas Berg\" --on 2026-12-20\n"
      "  pricora-cli quotes mark Q-2026-0007-2 declined --reason Price --note \"too dear\"\n"
      "A quote past its valid-until date is accepted only with --yes. Accepted and declined\n"
      "quotes are final: a change is a new revision, made in the Quote window.");
  c->add_option("NUMBER", mark.number, "The quote's number, such as Q-2026-0007 or Q-2026-0007-2")
      ->required();
  c->add_option("STATUS", mark.status, "sent, accepted or declined")->required();
  // The parser does not tie --by, --on, --reason or --note to a status; MarkQuote receives them
  // all, whichever status was given.
  c->add_option("--by", mark.accepted_by, "accepted: who accepted at the customer's")
      ->type_name("NAME");
  c->add_option("--on", mark.on, "accepted: the day the customer accepted (default: today)")
      ->type_name("DATE");
  std::string reasons;
  // The help is built from kDeclineReasons, so a reason added there shows up here by itself. The
  // first one gets no comma before it.
  for (const char* reason : kDeclineReasons) {
    reasons += (reasons.empty() ? "" : ", ") + std::string(reason);
  }
  c->add_option("--reason", mark.reason, "declined: why, one of " + reasons)->type_name("TEXT");
  c->add_option("--note", mark.note, "declined: anything to add")->type_name("TEXT");
  c->add_flag("--yes", mark.yes, "Accept a quote even though its valid-until date has passed");
  AddStoreOption(c, common);
  c->callback([&] { run = [&](const CommandContext& ctx) { return MarkQuote(ctx, mark); }; });
  c = Command(*quotes, "copy",
              "Copies every quote of this computer, the markups and the rates to a shared store",
              "pricora-cli quotes copy --to postgresql://sales@db.example/pricora", common);
  c->add_option("--to", copy_to, "The shared store's connection string")
      ->type_name("URI")
      ->required();
  c->callback([&] { run = [&](const CommandContext& ctx) { return CopyQuotes(ctx, copy_to); }; });

  c = Command(app, "vat", "VAT and total of an amount in one country or all eight",
              "pricora-cli vat 270 --country Germany", common);
  // Held as text and handed to ShowVat unconverted, so CLI11 does not judge whether it is a
  // number.
  c->add_option("AMOUNT", amount, "The net amount, such as 57.5")->required();
  c->add_option("--country", country, "One country, as the country menu names it (default: all)")
      ->type_name("C");
  c->callback([&] { run = [&](const CommandContext& ctx) { return ShowVat(ctx, amount, country); }; });

  // CLI11 wants the program's name first.
  std::vector<std::string> argv_text = {"pricora-cli"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  // The pointers lead into the strings of `argv_text`, which must not change from here until the
  // parse is over.
  for (const std::string& a : argv_text) argv.push_back(a.c_str());
  // A word where a command belongs that names none is named, with the
  // commands there are: CLI11 alone would only say that one is required.
  {
    const CLI::App* level = &app;
    for (const std::string& word : args) {
      // The walk ends at the first option and leaves the rest to CLI11. "price mailshift
      // --accounts 10" goes from the program to price to mailshift and stops at --accounts.
      if (word.empty() || word[0] == '-') break;
      // Given a filter, CLI11 lists the commands that are defined; without one it lists those
      // already parsed, and at this point there are none.
      const auto commands = level->get_subcommands([](const CLI::App*) { return true; });
      // A command without commands of its own takes arguments next: in "vat 270" the 270 must not
      // be reported as an unknown command.
      if (commands.empty()) break;
      const CLI::App* found = nullptr;
      std::string names;
      for (const CLI::App* command : commands) {
        names += (names.empty() ? "" : ", ") + command->get_name();
        if (command->get_name() == word) found = command;
      }
      if (found == nullptr) {
        // The word is repeated as it was typed, so it too goes through the buffer that shows
        // control characters as escapes.
        PrintableBuf printable(err.rdbuf());
        std::ostream said(&printable);
        // "price foo" gives: Unknown command "foo" of price. At the top level the "of" part is
        // left out.
        said << "Unknown command \"" << word << "\""
             << (level == &app ? "" : " of " + level->get_name()) << ". The commands are: "
             << names << ".\nRun with --help for more information.\n";
        return kExitUsage;
      }
      level = found;
    }
  }
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as an exception as well: exit() then prints the help to `out` and
    // returns 0. For real errors it writes to `err` and returns codes of its own, which are
    // reduced to kExitUsage.
    const int status = app.exit(e, out, err);
    return status == 0 ? kExitSuccess : kExitUsage;
  }

  // Messages, and the text form meant for a terminal, show control characters
  // from price lists and quotes as escapes. CSV and JSON are written as they
  // are: CSV quotes such a field, JSON escapes it, and a program reads them.
  PrintableBuf printable_err(err.rdbuf());
  std::ostream err_text(&printable_err);
  // What a command writes is held until it has ended: a command that stops
  // half way leaves no partial table behind, and the write is checked once,
  // whole.
  std::ostringstream held;
  PrintableBuf printable_out(held.rdbuf());
  std::ostream out_text(&printable_out);
  // A --format that was given has already passed the IsMember check; the fallback keeps text for a
  // value that yields no format.
  const OutputFormat format = OutputFormatFromName(common.format).value_or(OutputFormat::kText);
  // Both choices end in `held`: text passes through the escaping buffer on its way, while CSV and
  // JSON go in directly.
  CommandContext ctx{env, common, format == OutputFormat::kText ? out_text : held, err_text};
  int status = kExitUsage;
  std::optional<std::string> failed;
  // Three kinds of failure are turned into a message and a status. Any other exception leaves
  // RunCli, and what was held is then never written.
  try {
    // Calling an empty std::function would throw, so a parse that chose no command counts as a
    // usage error.
    status = run ? run(ctx) : kExitUsage;
  } catch (const CliFailure& failure) {
    failed = failure.what();
    status = failure.status();
  } catch (const ConvertError& e) {
    failed = e.what();
    status = kExitFailure;
  } catch (const UnknownCountryError& e) {
    failed = e.what();
    status = kExitUsage;
  }
  // Flushed before `held` is read, so that nothing still on its way through `printable_out` is
  // missed.
  out_text.flush();
  std::string output = held.str();
  // Only a thrown failure discards the held output. A command that returns a non-zero status, as
  // fetch does when a list kept its old copy, still has its table written.
  if (failed) {
    err_text << *failed << "\n";
    // Other programs read the JSON form: it says what failed.
    output = format == OutputFormat::kJson ? JsonText(nlohmann::json{{"error", *failed}}) : "";
  }
  // With nothing to write the stream is left alone, so its state cannot turn a silent command into
  // a failure.
  if (!output.empty()) {
    out.write(output.data(), static_cast<std::streamsize>(output.size()));
    // Without the flush, an error such as a full disk could stay hidden in the stream's buffer
    // until after the check below.
    out.flush();
    if (!out) {
      // When errno was not set, strerror(0) would read like a success, so a general input/output
      // error stands in. Failing to write also overrides the command's own status.
      err_text << "Cannot write the output: " << std::strerror(errno != 0 ? errno : EIO) << ".\n";
      return kExitFailure;
    }
  }
  return status;
}

}  // namespace pricora
