#pragma once
// Calendar dates of quotes as ISO texts ("2026-03-31"): they sort as texts,
// read the same in every locale, and are what the database keeps.
#include <optional>
#include <string>

namespace pricora {

// How long a new quote holds: "valid until" is its date plus this many days.
inline constexpr int kQuoteValidityDays = 30;

// True for "YYYY-MM-DD" naming a real day of the years 1 to 9999 ("2026-02-29"
// is not one). Nothing else is accepted: no time, no spaces.
bool IsIsoDate(const std::string& text);
// `date` moved by `days` (negative: back); std::nullopt when `date` is no ISO
// date or the result leaves the years 1 to 9999.
std::optional<std::string> AddDays(const std::string& date, int days);
// Today in the machine's local time zone.
std::string TodayIso();
// Now in the machine's local time zone, to the second: "2026-12-18 14:02:31".
std::string NowLocalText();
// The days from `from` to `to` (negative when `to` is earlier); std::nullopt
// when either is no ISO date.
std::optional<int> DaysBetween(const std::string& from, const std::string& to);

}  // namespace pricora
