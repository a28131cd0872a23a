#pragma once
// Texts of the dashboard page: where each price list's copies are and how fresh.
#include <ctime>
#include <string>
#include <vector>

namespace pricora {

// Where the copies of catalogue list `index` are: "Profile", "Local",
// "Profile, Local" or "Not Found". The profile copy is PriceListLocalCopy, the
// local one the file of that name in the current working folder.
std::string DashboardLocation(int index);
// Modification times (FAT two-second resolution) of the existing copies, the
// profile copy first, joined by ", "; empty when neither exists.
std::string DashboardUpdatedOn(int index);

// "yyyy-mm-ddThh:mm:ss" followed by UtcOffsetText().
std::string IsoTimestamp(const std::tm& local_time);
// "+02:00", "-05:00", "+00:00"; half-hour zones lose their minutes.
std::string UtcOffsetText();
std::string UtcOffsetText(int offset_minutes);

// Tests fix the current offset here; std::nullopt-like: pass a value below
// -24*60 to go back to the system's.
void SetUtcOffsetOverride(int offset_minutes);

struct DashboardRow {
  std::string name, location, updated_on;
};
// The eight rows in catalogue order.
std::vector<DashboardRow> DashboardRows();

}  // namespace pricora
