/*
 * Reads, writes and counts with dates kept as "YYYY-MM-DD" text. ParseIso is the one way in and
 * Format the one way out, and the arithmetic between them is done on std::chrono days. Text that
 * is not a real date yields an empty result, while today's date and time come from the local
 * clock.
 */
#include "quotes/dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pricora {

namespace {

std::optional<std::chrono::year_month_day> ParseIso(const std::string& text) {
  // The size test comes first, so the fixed positions read below all exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      const char c = text[static_cast<size_t>(i)];
      // Checking each character refuses signs and spaces, which a library number parser might let
      // through.
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const std::chrono::year_month_day day{std::chrono::year{parts[0]},
                                        std::chrono::month{static_cast<unsigned>(parts[1])},
                                        std::chrono::day{static_cast<unsigned>(parts[2])}};
  // ok() refuses days the calendar lacks, such as 2023-02-29. Year 0 is valid to std::chrono, so
  // it is refused separately.
  if (!day.ok() || parts[0] < 1) return std::nullopt;
  return day;
}

std::string Format(int year, unsigned month, unsigned day) {
  char text[32];
  // Zero padding keeps the width fixed, so that ParseIso can read the text back.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
  return text;
}

}  // namespace

bool IsIsoDate(const std::string& text) { return ParseIso(text).has_value(); }

std::optional<std::string> AddDays(const std::string& date, int days) {
  const auto day = ParseIso(date);
  if (!day) return std::nullopt;
  // Counting in sys_days carries over months and leap years: 2024-01-31 plus 30 days is
  // 2024-03-01. A negative count goes back.
  const std::chrono::year_month_day moved{std::chrono::sys_days{*day} + std::chrono::days{days}};
  const int year = static_cast<int>(moved.year());
  // Beyond these years the text would no longer fit the four-digit form ParseIso accepts.
  if (year < 1 || year > 9999) return std::nullopt;
  return Format(year, static_cast<unsigned>(moved.month()), static_cast<unsigned>(moved.day()));
}

std::string TodayIso() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return Format(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                static_cast<unsigned>(local.tm_mday));
}

std::string NowLocalText() {
  // Date and time come from one reading of the clock; calling TodayIso for the date could straddle
  // midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%s %02d:%02d:%02d",
                Format(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday))
                    .c_str(),
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::optional<int> DaysBetween(const std::string& from, const std::string& to) {
  const auto a = ParseIso(from);
  const auto b = ParseIso(to);
  if (!a || !b) return std::nullopt;
  // Negative when `to` is the earlier date, 0 for the same day: 2024-02-28 to 2024-03-01 is 2.
  return static_cast<int>((std::chrono::sys_days{*b} - std::chrono::sys_days{*a}).count());
}

}  // namespace pricora
