#pragma once
// A quote's life: a Draft the reseller works on, Sent to the customer, then
// Accepted or Declined. What was sent is kept as it was; a change is a new
// revision ("Q-2026-0007-2"). Two more states are worked out, never kept:
// Expired (a Draft or Sent quote past its valid-until date) and Superseded (a
// sent revision with a newer one sent after it). Neither ever hides an
// Accepted or Declined quote, so the win and loss figures stay true.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pricora {

using Cents = int64_t;

enum class QuoteStatus { kDraft, kSent, kAccepted, kDeclined };

// "draft", "sent", "accepted", "declined": how the stores and the command line keep them.
std::string_view StatusKey(QuoteStatus status);
std::optional<QuoteStatus> StatusFromKey(std::string_view key);

// What a quote shows as its status.
enum class ShownStatus { kDraft, kSent, kAccepted, kDeclined, kExpired, kSuperseded };
// "Draft", "Sent", "Accepted", "Declined", "Expired", "Superseded".
const char* ShownStatusName(ShownStatus status);

// A Sent, Accepted or Declined quote is kept exactly as it was sent.
inline bool IsReadOnly(QuoteStatus status) { return status != QuoteStatus::kDraft; }
// A Draft or Sent quote whose last day (`valid_until`) is before `today`.
// Dates are ISO texts; a date that is no ISO date never expires.
bool IsExpired(QuoteStatus status, const std::string& valid_until, const std::string& today);
ShownStatus ShownStatusOf(QuoteStatus status, const std::string& valid_until, bool superseded,
                          const std::string& today);

// The reasons a customer declines, as the Decline question offers them.
inline constexpr const char* kDeclineReasons[] = {"Price", "Chose another provider",
                                                  "No longer needed", "Other"};

// One change of a quote's status, as its history lists it.
struct StatusChange {
  QuoteStatus status = QuoteStatus::kSent;  // the status the quote took
  std::string by;                           // who marked it (the Settings window's name)
  std::string at;                           // when, local time: "2026-12-18 14:02:31"
  // The day it counts for: the day the customer accepted (which the reseller
  // gives), else the day it was marked.
  std::string on;
  std::string accepted_by;  // Accepted: who accepted at the customer's
  std::string reason;       // Declined: one of kDeclineReasons
  std::string note;         // Declined: anything the reseller adds
  bool operator==(const StatusChange&) const = default;
};

// Why a quote of status `from` cannot be marked `to`, or nothing. A Draft
// may be marked Sent, Accepted or Declined; a Sent one Accepted or Declined;
// an Accepted or Declined quote is final (a change is a revision); no quote
// goes back to Draft.
std::optional<std::string> TransitionRefusal(QuoteStatus from, QuoteStatus to);
// Why `change` cannot be kept, or nothing: a day that is no ISO date, a
// decline without one of kDeclineReasons, a text over 1 KB (the note 64 KB).
std::optional<std::string> InvalidChange(const StatusChange& change);
// True when marking the quote Accepted must be asked first: it has expired.
bool AsksBeforeAccepting(QuoteStatus status, const std::string& valid_until,
                         const std::string& today);
// "Sent by Anna on 2026-12-18 14:02", "Accepted by Jonas Berg (customer) on
// 2026-12-20, marked by Anna", "Declined: Price – too dear, marked by Anna
// on …": one line of the History list.
std::string HistoryLine(const StatusChange& change);

// "Q-2026-0007" for the first revision, "Q-2026-0007-2" for the second.
std::string RevisionNumber(const std::string& root, int revision);
// The number without a revision's suffix: "Q-2026-0007" of "Q-2026-0007-3".
std::string RootNumber(const std::string& number, int revision);

// Which quotes a listing keeps. Every filter but kAll looks at the shown
// status on `today`:
// - kOpen: Draft and Sent, not expired; kSent: Sent, not expired;
// - kExpiring: open, and its last day within the next 7 days (today included);
// - kAccepted, kDeclined: as marked; kExpired: Draft or Sent, expired.
enum class QuoteFilter { kAll, kOpen, kExpiring, kSent, kAccepted, kDeclined, kExpired };
inline constexpr int kExpiringDays = 7;
// "all", "open", "expiring", "sent", "accepted", "declined", "expired".
std::string_view FilterKey(QuoteFilter filter);
std::optional<QuoteFilter> FilterFromKey(std::string_view key);
// "All", "Open", "Expiring within 7 days", "Sent", "Accepted", "Declined", "Expired".
const char* FilterName(QuoteFilter filter);
bool MatchesFilter(QuoteFilter filter, QuoteStatus status, const std::string& valid_until,
                   const std::string& today);

// The Dashboard's pipeline, worked out from the latest revision of each quote.
struct PipelineRow {
  QuoteStatus status = QuoteStatus::kDraft;
  std::string valid_until;
  std::string status_on;  // the day of its last status change; empty for a Draft
  std::string currency;
  Cents monthly_net = 0;
  Cents yearly_net = 0;
};
// Net amounts in one currency: quotes in several currencies are not added up.
struct CurrencyNet {
  std::string currency;
  Cents monthly = 0;
  Cents yearly = 0;
  bool operator==(const CurrencyNet&) const = default;
};
struct PipelineFigures {
  int open = 0;                       // Draft and Sent, not expired
  std::vector<CurrencyNet> open_net;  // by currency, in order of the codes
  int expiring = 0;                   // open, last day within 7 days
  int accepted_30 = 0;                // accepted on a day of the last 30 (today included)
  std::vector<CurrencyNet> accepted_net;
  // Over the last 90 days: accepted, declined, and expired (last day passed
  // within them); the win rate is accepted / (all three), none when all are 0.
  int accepted_90 = 0;
  int declined_90 = 0;
  int expired_90 = 0;
  std::optional<double> win_rate;  // 0 to 1
};
inline constexpr int kAcceptedDays = 30;
inline constexpr int kWinRateDays = 90;
PipelineFigures ComputePipeline(const std::vector<PipelineRow>& rows, const std::string& today);

}  // namespace pricora
