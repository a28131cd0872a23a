/*
 * Turns a quote's stored status, its dates and the day passed in as `today` into what is shown,
 * filtered and counted, and decides which status changes are allowed. Nothing here reads the clock
 * or keeps state: the functions work only on their arguments and two constant word tables.
 * IsExpired is the shared base, since the shown status, the question before accepting, the filters
 * and the pipeline figures all go through it. TransitionRefusal and InvalidChange answer with a
 * reason in words, and an empty optional means the change may go ahead.
 */
#include "quotes/lifecycle.h"

#include <algorithm>
#include <map>

#include "quotes/dates.h"

namespace pricora {

namespace {

// Both limits count bytes, not characters, so a text with umlauts reaches them sooner.
constexpr size_t kChangeTextLimit = 1024;
constexpr size_t kChangeNoteLimit = 64 * 1024;

struct StatusWords {
  QuoteStatus status;
  const char* key;
};
// Read in both directions by StatusKey and StatusFromKey, so each status needs its own row and a
// key no other row has. A status without a row would be written as "draft".
constexpr StatusWords kStatuses[] = {{QuoteStatus::kDraft, "draft"},
                                     {QuoteStatus::kSent, "sent"},
                                     {QuoteStatus::kAccepted, "accepted"},
                                     {QuoteStatus::kDeclined, "declined"}};

struct FilterWords {
  QuoteFilter filter;
  const char* key;
  const char* name;
};
// `key` is the word that is parsed back and must stay stable; `name` is only for display and can
// be reworded freely.
constexpr FilterWords kFilters[] = {
    {QuoteFilter::kAll, "all", "All"},
    {QuoteFilter::kOpen, "open", "Open"},
    {QuoteFilter::kExpiring, "expiring", "Expiring within 7 days"},
    {QuoteFilter::kSent, "sent", "Sent"},
    {QuoteFilter::kAccepted, "accepted", "Accepted"},
    {QuoteFilter::kDeclined, "declined", "Declined"},
    {QuoteFilter::kExpired, "expired", "Expired"},
};

bool IsOpenStatus(QuoteStatus status) {
  return status == QuoteStatus::kDraft || status == QuoteStatus::kSent;
}

// The day `days` before `today`; the earliest date when `today` is no date,
// so that nothing is taken for recent.
std::string DaysBefore(const std::string& today, int days) {
  // The fallback sorts after ordinary dates, so the callers' `>=` tests fail and their windows
  // stay empty.
  return AddDays(today, -days).value_or("9999-12-31");
}

// Adds the row to its currency's entry, creating that entry at zero the first time the currency
// turns up. Codes are compared exactly.
void AddNet(std::vector<CurrencyNet>& sums, const PipelineRow& row) {
  auto at = std::find_if(sums.begin(), sums.end(),
                         [&](const CurrencyNet& n) { return n.currency == row.currency; });
  if (at == sums.end()) {
    sums.push_back(CurrencyNet{row.currency, 0, 0});
    // push_back may move the elements and invalidates the end iterator, so `at` has to be taken
    // anew.
    at = sums.end() - 1;
  }
  at->monthly += row.monthly_net;
  at->yearly += row.yearly_net;
}

void SortByCode(std::vector<CurrencyNet>& sums) {
  std::sort(sums.begin(), sums.end(),
            [](const CurrencyNet& a, const CurrencyNet& b) { return a.currency < b.currency; });
}

}  // namespace

std::string_view StatusKey(QuoteStatus status) {
  for (const StatusWords& s : kStatuses) {
    if (s.status == status) return s.key;
  }
  return "draft";
}

// Matches the exact lower-case key; "Sent" or an empty text gives nothing, and the caller decides
// what that means.
std::optional<QuoteStatus> StatusFromKey(std::string_view key) {
  for (const StatusWords& s : kStatuses) {
    if (key == s.key) return s.status;
  }
  return std::nullopt;
}

const char* ShownStatusName(ShownStatus status) {
  switch (status) {
    case ShownStatus::kDraft: return "Draft";
    case ShownStatus::kSent: return "Sent";
    case ShownStatus::kAccepted: return "Accepted";
    case ShownStatus::kDeclined: return "Declined";
    case ShownStatus::kExpired: return "Expired";
    case ShownStatus::kSuperseded: return "Superseded";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new status is not handled.
  return "Draft";
}

// The last day itself still counts: a Sent quote valid until 2026-03-31 is open on that day and
// expired on 2026-04-01.
bool IsExpired(QuoteStatus status, const std::string& valid_until, const std::string& today) {
  // ISO dates compare as texts; a date that is none never expires.
  return IsOpenStatus(status) && IsIsoDate(valid_until) && IsIsoDate(today) &&
         valid_until < today;
}

ShownStatus ShownStatusOf(QuoteStatus status, const std::string& valid_until, bool superseded,
                          const std::string& today) {
  switch (status) {
    case QuoteStatus::kAccepted: return ShownStatus::kAccepted;
    case QuoteStatus::kDeclined: return ShownStatus::kDeclined;
    case QuoteStatus::kSent:
      // Tested before expiry, so a replaced revision shows Superseded even when its date has
      // passed as well.
      if (superseded) return ShownStatus::kSuperseded;
      return IsExpired(status, valid_until, today) ? ShownStatus::kExpired : ShownStatus::kSent;
    case QuoteStatus::kDraft:
      return IsExpired(status, valid_until, today) ? ShownStatus::kExpired : ShownStatus::kDraft;
  }
  return ShownStatus::kDraft;
}

std::optional<std::string> TransitionRefusal(QuoteStatus from, QuoteStatus to) {
  const auto name = [](QuoteStatus s) { return std::string(StatusKey(s)); };
  // Comes first, so that even Draft to Draft gets this answer rather than "it is draft already".
  if (to == QuoteStatus::kDraft) return "a quote never goes back to draft: make a revision";
  if (from == to) return "it is " + name(from) + " already";
  if (from == QuoteStatus::kAccepted || from == QuoteStatus::kDeclined) {
    return "it was " + name(from) + " and cannot be marked " + name(to) +
           ": make a revision to change it";
  }
  if (from == QuoteStatus::kSent && to == QuoteStatus::kSent) return "it is sent already";
  return std::nullopt;
}

std::optional<std::string> InvalidChange(const StatusChange& change) {
  if (change.status == QuoteStatus::kDraft) return "a quote cannot be marked as a draft";
  if (!IsIsoDate(change.on)) return "the day \"" + change.on + "\" is no date such as 2026-03-31";
  // The reason must equal one of the listed texts exactly, case included: "price" is refused.
  // Other statuses skip this test.
  if (change.status == QuoteStatus::kDeclined &&
      std::none_of(std::begin(kDeclineReasons), std::end(kDeclineReasons),
                   [&](const char* r) { return change.reason == r; })) {
    return "the reason \"" + change.reason +
           "\" is none of Price, Chose another provider, No longer needed and Other";
  }
  if (change.by.size() > kChangeTextLimit || change.accepted_by.size() > kChangeTextLimit ||
      change.reason.size() > kChangeTextLimit) {
    return "a name is longer than 1 KB";
  }
  if (change.note.size() > kChangeNoteLimit) return "the note is longer than 64 KB";
  return std::nullopt;
}

bool AsksBeforeAccepting(QuoteStatus status, const std::string& valid_until,
                         const std::string& today) {
  return IsExpired(status, valid_until, today);
}

std::string HistoryLine(const StatusChange& change) {
  std::string line;
  switch (change.status) {
    case QuoteStatus::kDraft: line = "Draft"; break;
    case QuoteStatus::kSent: line = "Sent"; break;
    case QuoteStatus::kAccepted:
      line = "Accepted";
      if (!change.accepted_by.empty()) line += " by " + change.accepted_by;
      line += " on " + change.on;
      break;
    case QuoteStatus::kDeclined:
      line = "Declined: " + change.reason;
      if (!change.note.empty()) {
        // One line in the list: a note's own line breaks become spaces.
        std::string note = change.note;
        // A Windows line break (\r\n) therefore turns into two spaces.
        std::replace(note.begin(), note.end(), '\n', ' ');
        std::replace(note.begin(), note.end(), '\r', ' ');
        line += " (" + note + ")";
      }
      break;
  }
  line += " — marked";
  if (!change.by.empty()) line += " by " + change.by;
  // Drops the seconds: the first 16 characters of "2026-12-18 14:02:31" are "2026-12-18 14:02". A
  // shorter text is taken whole.
  if (!change.at.empty()) line += " at " + change.at.substr(0, 16);
  return line;
}

std::string RevisionNumber(const std::string& root, int revision) {
  return revision <= 1 ? root : root + "-" + std::to_string(revision);
}

// Undoes RevisionNumber: with revision 3 the suffix is "-3", and "Q-2026-0007-3" becomes
// "Q-2026-0007". A number that does not end in that suffix comes back unchanged.
std::string RootNumber(const std::string& number, int revision) {
  const std::string suffix = "-" + std::to_string(revision);
  // First revisions carry no suffix, so a root that happens to end in "-1" is not cut. The size
  // test keeps the subtraction below from wrapping and the result from being empty.
  if (revision > 1 && number.size() > suffix.size() &&
      number.compare(number.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return number.substr(0, number.size() - suffix.size());
  }
  return number;
}

std::string_view FilterKey(QuoteFilter filter) {
  for (const FilterWords& f : kFilters) {
    if (f.filter == filter) return f.key;
  }
  return "all";
}

std::optional<QuoteFilter> FilterFromKey(std::string_view key) {
  for (const FilterWords& f : kFilters) {
    if (key == f.key) return f.filter;
  }
  return std::nullopt;
}

const char* FilterName(QuoteFilter filter) {
  for (const FilterWords& f : kFilters) {
    if (f.filter == filter) return f.name;
  }
  return "All";
}

// Expiry is worked out once, and Accepted and Declined ignore it because IsExpired is true only
// for Draft and Sent.
bool MatchesFilter(QuoteFilter filter, QuoteStatus status, const std::string& valid_until,
                   const std::string& today) {
  const bool expired = IsExpired(status, valid_until, today);
  switch (filter) {
    case QuoteFilter::kAll: return true;
    case QuoteFilter::kOpen: return IsOpenStatus(status) && !expired;
    case QuoteFilter::kExpiring:
      return IsOpenStatus(status) && !expired &&
             valid_until <= AddDays(today, kExpiringDays).value_or("");
    case QuoteFilter::kSent: return status == QuoteStatus::kSent && !expired;
    case QuoteFilter::kAccepted: return status == QuoteStatus::kAccepted;
    case QuoteFilter::kDeclined: return status == QuoteStatus::kDeclined;
    case QuoteFilter::kExpired: return expired;
  }
  return false;
}

// Each row takes at most one branch: open, expired, accepted or declined. The amounts are summed
// per currency and sorted at the end, so the order of the rows does not affect the result.
PipelineFigures ComputePipeline(const std::vector<PipelineRow>& rows, const std::string& today) {
  PipelineFigures out;
  const std::string accepted_from = DaysBefore(today, kAcceptedDays);
  const std::string window_from = DaysBefore(today, kWinRateDays);
  for (const PipelineRow& row : rows) {
    if (MatchesFilter(QuoteFilter::kOpen, row.status, row.valid_until, today)) {
      ++out.open;
      AddNet(out.open_net, row);
      if (MatchesFilter(QuoteFilter::kExpiring, row.status, row.valid_until, today)) {
        ++out.expiring;
      }
    } else if (IsExpired(row.status, row.valid_until, today)) {
      // An expired quote is dated by its last valid day, not by `status_on`. No upper bound is
      // needed, as IsExpired has already put that day before `today`.
      if (row.valid_until >= window_from) ++out.expired_90;
    } else if (row.status == QuoteStatus::kAccepted) {
      // The upper bound leaves out days after `today`. A recent acceptance is counted here and
      // again in the longer window below.
      if (row.status_on >= accepted_from && row.status_on <= today) {
        ++out.accepted_30;
        AddNet(out.accepted_net, row);
      }
      if (row.status_on >= window_from && row.status_on <= today) ++out.accepted_90;
    } else if (row.status == QuoteStatus::kDeclined) {
      if (row.status_on >= window_from && row.status_on <= today) ++out.declined_90;
    }
  }
  SortByCode(out.open_net);
  SortByCode(out.accepted_net);
  const int decided = out.accepted_90 + out.declined_90 + out.expired_90;
  // With 6 accepted, 3 declined and 1 expired this gives 6 / 10 = 0.6. The cast avoids integer
  // division, and with nothing decided the rate stays empty instead of dividing by zero.
  if (decided > 0) out.win_rate = static_cast<double>(out.accepted_90) / decided;
  return out;
}

}  // namespace pricora
