// "quotes mark": the reseller tells Pricora what became of a quote (sent,
// accepted, declined), as the Quote window's status buttons do. Besides
// "quotes copy" it is the only command that writes: this computer's
// database is opened for writing for it alone.
#include <iterator>
#include <memory>
#include <vector>

#include "base/numbers.h"
#include "cli/commands.h"
#include "cli/quoteaccess.h"
#include "quotes/dates.h"
#include "quotes/lifecycle.h"

namespace pricora {

namespace {

// The statuses a quote can be marked with: none goes back to draft.
const std::vector<std::string> kMarks = {"sent", "accepted", "declined"};

// Ends the command as a wrong command line when `option` was given for a
// status that has no use for it.
void OnlyFor(bool given, const char* option, QuoteStatus status, QuoteStatus wanted) {
  if (given && status != wanted) {
    throw CliFailure(kExitUsage, std::string(option) + " is for marking a quote " +
                                     std::string(StatusKey(wanted)) + " only");
  }
}

std::string DeclineReason(const MarkOptions& options) {
  const std::vector<std::string> reasons(std::begin(kDeclineReasons), std::end(kDeclineReasons));
  if (!options.reason) {
    std::string message = "Marking a quote declined needs --reason, one of:";
    for (const std::string& reason : reasons) message += "\n  " + reason;
    throw CliFailure(kExitUsage, message);
  }
  return reasons[static_cast<size_t>(ChooseName(reasons, *options.reason, "reason"))];
}

// The day the customer accepted: an ISO date, today when not given, never
// one still to come.
std::string AcceptanceDay(const MarkOptions& options, const std::string& today) {
  const std::string day = options.on.value_or(today);
  if (!IsIsoDate(day)) {
    throw CliFailure(kExitFailure,
                     "--on: \"" + QuoteForMessage(day) + "\" is no date such as 2026-03-31");
  }
  if (day > today) {
    throw CliFailure(kExitFailure, "--on: " + day +
                                       " is still to come; name the day the "
                                       "customer accepted");
  }
  return day;
}

}  // namespace

int MarkQuote(const CommandContext& ctx, const MarkOptions& options) {
  const QuoteStatus status =
      *StatusFromKey(kMarks[static_cast<size_t>(ChooseName(kMarks, options.status, "status"))]);
  OnlyFor(options.accepted_by.has_value(), "--by", status, QuoteStatus::kAccepted);
  OnlyFor(options.on.has_value(), "--on", status, QuoteStatus::kAccepted);
  OnlyFor(options.reason.has_value(), "--reason", status, QuoteStatus::kDeclined);
  OnlyFor(options.note.has_value(), "--note", status, QuoteStatus::kDeclined);

  // One day for the expiry, the default acceptance day and the day marked.
  const std::string today = TodayIso();
  StatusChange change;
  change.status = status;
  change.on = today;
  if (status == QuoteStatus::kAccepted) {
    change.on = AcceptanceDay(options, today);
    change.accepted_by = options.accepted_by.value_or("");
  } else if (status == QuoteStatus::kDeclined) {
    change.reason = DeclineReason(options);
    change.note = options.note.value_or("");
  }

  const std::unique_ptr<QuoteStore> store = OpenStore(ctx, true);
  Quote quote = LoadByNumber(ctx, store.get(), options.number);
  const QuoteHeader& h = quote.header;
  const std::string not_marked =
      "Quote " + h.number + " was not marked " + std::string(StatusKey(status)) + ": ";
  if (std::optional<std::string> refusal = TransitionRefusal(h.status, status)) {
    throw CliFailure(kExitFailure, not_marked + *refusal + ".");
  }
  if (std::optional<std::string> invalid = InvalidChange(change)) {
    throw CliFailure(kExitFailure, not_marked + *invalid + ".");
  }
  // The window asks before it takes an expired quote for accepted; here the
  // question is --yes.
  if (status == QuoteStatus::kAccepted && !options.yes &&
      AsksBeforeAccepting(h.status, h.valid_until, today)) {
    throw CliFailure(kExitFailure, "Quote " + h.number + " has expired: it was valid until " +
                                       h.valid_until +
                                       ". Repeat the command with --yes to mark it accepted "
                                       "all the same. Nothing was marked.");
  }

  store->SetUserName(UserName(ctx));
  // Saved by someone else since it was read, the store's message says who and when.
  if (StoreResult failure = store->MarkStatus(quote, change)) {
    throw CliFailure(kExitFailure, failure->message);
  }

  nlohmann::json extra = StatusJson(h, today);
  extra["number"] = h.number;
  extra["history"] = nlohmann::json::array();
  for (const StatusChange& kept : h.history) extra["history"].push_back(ChangeJson(kept));
  Table table{{"Number", "Status", "Revision", "Valid until", "Change"},
              {{h.number, extra["shown_status"].get<std::string>(), std::to_string(h.revision),
                h.valid_until, h.history.empty() ? std::string() : HistoryLine(h.history.back())}},
              {ColumnKind::kText, ColumnKind::kText, ColumnKind::kQuantity}};
  ctx.Print(table, extra);
  return kExitSuccess;
}

}  // namespace pricora
