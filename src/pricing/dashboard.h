#pragma once
// Texts of the dashboard page: where each price list's copies are and how fresh.
#include <ctime>
#include <string>
#include <vector>

namespace pricora {

// Where the copies of catalogue list `index` are: "Profile", "Local",
// "Profile, Local" or "Not Found". The profile copy is PriceListLocalCopy in
// the data folder `data_dir`, the local one the file of that name in the
// current working folder.
std::string DashboardLocation(const std::string& data_dir, int index);
// Modification times (FAT two-second resolution) of the existing copies, the
// profile copy first, joined by ", ", each with the UTC offset
// `utc_offset_minutes`; empty when neither exists.
std::string DashboardUpdatedOn(const std::string& data_dir, int index, int utc_offset_minutes);

// "yyyy-mm-ddThh:mm:ss" followed by UtcOffsetText(utc_offset_minutes).
std::string IsoTimestamp(const std::tm& local_time, int utc_offset_minutes);
// "+02:00", "-05:00", "+00:00"; half-hour zones lose their minutes.
std::string UtcOffsetText(int offset_minutes);
// The offset of the system's local time from UTC at this moment, in minutes,
// east of UTC positive. Every date of the dashboard carries the offset of the
// moment it is shown, whatever the date.
int CurrentUtcOffsetMinutes();

// The titles of the dashboard's columns: "Price Data", "Location", "Updated On".
extern const char* const DashboardTitles[3];

struct DashboardRow {
  std::string name, location, updated_on;
};
// The eight rows in catalogue order.
std::vector<DashboardRow> DashboardRows(const std::string& data_dir, int utc_offset_minutes);

}  // namespace pricora
