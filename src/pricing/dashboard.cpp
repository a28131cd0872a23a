/*
 * Builds the dashboard's rows by probing two places for each price list, the data folder and the
 * current working folder. The location text and the date text are worked out separately, each with
 * its own look at the file system, and nothing is cached between calls. The caller passes in the
 * UTC offset, so one value serves for every date in a set of rows.
 */
#include "pricing/dashboard.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "platform/folders.h"
#include "pricing/catalogue.h"

namespace pricora {

const char* const DashboardTitles[3] = {"Price Data", "Location", "Updated On"};

namespace {

std::string LocalCopy(int index) { return CurrentDir() + PriceListFileName(index); }

// The modification time of an existing file as shown on the dashboard; the
// seconds are cut to the even second below, the two-second steps that the
// price lists' dates have always been shown in.
std::string ModifiedText(const std::string& path, int utc_offset_minutes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  std::tm local{};
  time_t when = st.st_mtime;
  if (localtime_r(&when, &local) == nullptr) return {};
  // The seconds only ever go down, 37 to 36 for example, so nothing carries into the minutes.
  local.tm_sec -= local.tm_sec % 2;
  return IsoTimestamp(local, utc_offset_minutes);
}

}  // namespace

std::string DashboardLocation(const std::string& data_dir, int index) {
  bool profile = FileExists(PriceListLocalCopy(data_dir, index));
  bool local = FileExists(LocalCopy(index));
  if (profile && local) return "Profile, Local";
  if (profile) return "Profile";
  if (local) return "Local";
  return "Not Found";
}

std::string DashboardUpdatedOn(const std::string& data_dir, int index, int utc_offset_minutes) {
  std::string text;
  // The profile copy comes first, as in "Profile, Local", so the dates line up with the places
  // named by DashboardLocation.
  for (const std::string& path : {PriceListLocalCopy(data_dir, index), LocalCopy(index)}) {
    if (!FileExists(path)) continue;
    if (!text.empty()) text += ", ";
    text += ModifiedText(path, utc_offset_minutes);
  }
  return text;
}

std::string IsoTimestamp(const std::tm& local_time, int utc_offset_minutes) {
  char buffer[96];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", local_time.tm_year + 1900,
                local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min,
                local_time.tm_sec);
  return buffer + UtcOffsetText(utc_offset_minutes);
}

int CurrentUtcOffsetMinutes() {
  time_t now = time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  // tm_gmtoff is in seconds east of UTC: 7200 gives 120 minutes.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string UtcOffsetText(int offset_minutes) {
  // Whole hours only: division truncates towards zero, so +5:30 reads +05:00
  // and -9:30 reads -09:00.
  int hours = std::abs(offset_minutes / 60);
  char buffer[24];
  // The sign comes from the offset itself because `hours` has already lost it: -300 gives 5 hours
  // and reads "-05:00".
  std::snprintf(buffer, sizeof buffer, "%c%02d:00", offset_minutes < 0 ? '-' : '+', hours);
  return buffer;
}

std::vector<DashboardRow> DashboardRows(const std::string& data_dir, int utc_offset_minutes) {
  std::vector<DashboardRow> rows;
  rows.reserve(kPriceListCount);
  for (int i = 0; i < kPriceListCount; ++i) {
    rows.push_back({PriceListNames[static_cast<size_t>(i)], DashboardLocation(data_dir, i),
                    DashboardUpdatedOn(data_dir, i, utc_offset_minutes)});
  }
  return rows;
}

}  // namespace pricora
