/*
 * Checks the table that shows, for each price list of the catalogue, where copies lie and when
 * they were changed. The fixture builds a home and a working folder inside a temporary one, and
 * the tests place files with fixed times there before asking for the rows. A copy in the data
 * folder is reported as "Profile", one in the working folder as "Local". The last tests cover the
 * offset text that ends each timestamp.
 */
#include "pricing/dashboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/folders.h"
#include "pricing/catalogue.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

// Local time of 2021-03-15 at the given clock time, as file times are set.
time_t LocalTime(int hour, int minute, int second) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
  t.tm_year = 2021 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // With -1 mktime works out itself whether daylight saving time applies; a fixed 0 or 1 could
  // shift the result by an hour.
  t.tm_isdst = -1;
  return mktime(&t);
}

// The stream has to be closed before the time is set, or its late write would replace that time
// with the present one. The unnamed stream sees to that by ending with its statement.
void WriteWithTime(const fs::path& path, time_t when) {
  std::ofstream(path) << "x";
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class DashboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = root_ / "work";
    data_ = root_ / "home/Documents/Zorvane/pricora/Data";
    fs::create_directories(data_);
    sandbox_.emplace(root_ / "home", work_);
  }

  void TearDown() override { sandbox_.reset(); }

  // The data folder of a program file named "pricora", and the dashboard's
  // rows with the offset of a zone two hours east of UTC.
  static std::string Data() { return GetDataDir("/opt/Pricora/pricora"); }
  static std::vector<DashboardRow> Rows() { return DashboardRows(Data(), 120); }

  test_support::TempDir temp_{"dashboard"};
  // Initialised from temp_, so it must stay declared after it.
  const fs::path root_ = temp_.path();
  fs::path work_, data_;
  // Optional because its paths are only known once SetUp has filled in work_.
  std::optional<test_support::ProcessSandbox> sandbox_;
};

TEST_F(DashboardTest, NoCopiesGiveEightEmptyRowsInCatalogueOrder) {
  const char* names[] = {"Dealerdesk", "Stravo Vaults", "Mailshift",  "Webnest",
                         "Nodefarm",   "Bucketry",      "Supplydesk", "Mailcast"};
  std::vector<DashboardRow> rows = Rows();
  ASSERT_EQ(rows.size(), 8u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, names[i]);
    EXPECT_EQ(rows[i].location, "Not Found");
    EXPECT_EQ(rows[i].updated_on, "");
  }
  // Files that are not catalogue entries never show.
  std::ofstream(data_ / "userdata.csv") << "x";
  std::ofstream(data_ / "custpricelist.csv") << "x";
  for (const DashboardRow& row : Rows()) EXPECT_EQ(row.location, "Not Found");
}

TEST_F(DashboardTest, LocationsAndTimesOfTheCopies) {
  // The times are made as local time and shown as local time, so 09:30 is expected whatever the
  // zone of the machine. The 120 minutes passed by Rows only supply the "+02:00" text.
  WriteWithTime(data_ / "stravo.csv", LocalTime(9, 30, 0));
  WriteWithTime(work_ / "webnest.csv", LocalTime(10, 0, 7));
  WriteWithTime(data_ / "mailcast.csv", LocalTime(23, 59, 59));
  WriteWithTime(work_ / "mailcast.csv", LocalTime(0, 0, 1));
  // A folder named like a price list is no copy.
  fs::create_directory(work_ / "bucketry.csv");

  std::vector<DashboardRow> rows = Rows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[1].location, "Profile");
  EXPECT_EQ(rows[1].updated_on, "2021-03-15T09:30:00+02:00");
  EXPECT_EQ(rows[3].location, "Local");
  EXPECT_EQ(rows[3].updated_on, "2021-03-15T10:00:06+02:00");  // odd second shown as even
  // With two copies both columns list the data folder first, so the first time belongs to
  // "Profile". Seconds go down to the even number: 59 becomes 58 and 1 becomes 0.
  EXPECT_EQ(rows[7].location, "Profile, Local");
  EXPECT_EQ(rows[7].updated_on, "2021-03-15T23:59:58+02:00, 2021-03-15T00:00:00+02:00");
  EXPECT_EQ(rows[5].location, "Not Found");
  EXPECT_EQ(rows[0].location, "Not Found");

  EXPECT_EQ(DashboardLocation(Data(), kWebNestList), "Local");
  EXPECT_EQ(DashboardUpdatedOn(Data(), kStravoList, 120), "2021-03-15T09:30:00+02:00");
}

TEST_F(DashboardTest, CatalogueFileNames) {
  EXPECT_EQ(PriceListFileName(0), "dealerdesk.csv");
  EXPECT_EQ(PriceListFileName(7), "mailcast.csv");
  // Despite the name, this path lies in the data folder, the one the dashboard calls "Profile".
  EXPECT_EQ(PriceListLocalCopy(Data(), 1), data_.string() + "/stravo.csv");
}

TEST(UtcOffset, WholeHoursWithSign) {
  struct Case {
    int minutes;
    const char* text;
  };
  // Minutes beyond the whole hour are dropped towards zero: 330 is 5 h 30 min and gives "+05:00",
  // -570 is -9 h 30 min and gives "-09:00", not "-10:00".
  const Case cases[] = {{120, "+02:00"}, {-300, "-05:00"}, {0, "+00:00"},  {600, "+10:00"},
                        {330, "+05:00"}, {-570, "-09:00"}, {840, "+14:00"}};
  for (const Case& c : cases) EXPECT_EQ(UtcOffsetText(c.minutes), c.text) << c.minutes;
}

TEST(UtcOffset, IsoTimestampUsesTheGivenOffset) {
  std::tm t{};
  t.tm_year = 2021 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 8;
  // The offset is only appended; the clock time stays 14:05:08 for both offsets.
  EXPECT_EQ(IsoTimestamp(t, 120), "2021-03-15T14:05:08+02:00");
  EXPECT_EQ(IsoTimestamp(t, -300), "2021-03-15T14:05:08-05:00");
}

TEST(UtcOffset, CurrentOffsetOfTheSystem) {
  std::optional<std::string> old_tz;
  // The value is copied, since the pointer from getenv may not outlive the setenv calls below.
  if (const char* tz = std::getenv("TZ")) old_tz = tz;
  struct Case {
    const char* tz;
    const char* text;
  };
  // POSIX TZ strings count west as positive, the other way round.
  const Case cases[] = {{"UTC0", "+00:00"}, {"IST-5:30", "+05:00"}, {"EST5", "-05:00"}};
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    // Makes the C library take over the changed TZ before the offset is asked for.
    tzset();
    EXPECT_EQ(UtcOffsetText(CurrentUtcOffsetMinutes()), c.text) << c.tz;
  }
  if (old_tz) {
    setenv("TZ", old_tz->c_str(), 1);
  } else {
    // A TZ that was not set is removed again, because an empty one would not mean the same.
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace pricora
