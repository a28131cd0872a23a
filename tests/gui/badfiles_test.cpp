// Damaged or strange files in the data folder: the program starts, never
// hangs, and names every file it could not use with the reason.
#include <sys/stat.h>

#include <QComboBox>
#include <QListWidget>
#include <fstream>

#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

class BadFilesTest : public WindowTest {
 protected:
  std::string Path(const std::string& name) const { return (DataDir() / name).string(); }
};

TEST_F(BadFilesTest, EveryUnusableFileIsNamedWithItsReason) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\nA,1\r\n");
  fs::create_directory(DataDir() / "stravo.csv");                     // a folder
  fs::create_symlink("webnest.csv", DataDir() / "webnest.csv");       // a link to itself
  fs::create_symlink("/proc/self/mem", DataDir() / "mailshift.csv");  // fails on reading
  {
    std::ofstream big(DataDir() / "nodefarm.csv", std::ios::binary);
    const std::string line(1023, 'x');
    for (int i = 0; i < 16 * 1024 + 1; ++i) big << line << '\n';
  }
  TpricoraForm& w = Start();
  EXPECT_TRUE(dialogs.questions.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const QStringList lines = dialogs.messages[0].split('\n');
  EXPECT_EQ(
      lines,
      (QStringList{
          QString::fromStdString("Cannot read " + Path("stravo.csv") + ": Is a directory"),
          QString::fromStdString("Cannot read " + Path("mailshift.csv") + ": Input/output error"),
          QString::fromStdString("Cannot read " + Path("webnest.csv") +
                                 ": Too many levels of symbolic links"),
          QString::fromStdString("Cannot read " + Path("nodefarm.csv") + ": larger than 16 MB"),
      }));
  // The files that could be used are; the others count as absent.
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->RowCount(), 2);
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->count(), 0);
  EXPECT_EQ(w.NodeFarmSheet->plans->count(), 0);
}

// A dealerdesk.csv that is there but unusable is named, not taken for missing.
TEST_F(BadFilesTest, AFolderInThePlaceOfThePriceListIsNoMissingList) {
  MakeDocuments();
  fs::create_directories(DataDir() / "dealerdesk.csv");
  Start();
  EXPECT_TRUE(dialogs.questions.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot read " + Path("dealerdesk.csv") + ": Is a directory");
}

// A FIFO or a device reads as nothing: it counts as missing, and start-up
// does not wait for a writer that never comes.
TEST_F(BadFilesTest, AFifoCountsAsMissingAndHangsNothing) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\nA,1\r\n");
  ASSERT_EQ(mkfifo(Path("stravo.csv").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", DataDir() / "mailshift.csv");
  TpricoraForm& w = Start();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->count(), 0);
  EXPECT_TRUE(w.State().MailShiftPriceList.empty());
}

TEST_F(BadFilesTest, AHugeTitleLineIsCutToAGridsWidth) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan" + std::string(1000000, ',') + "\r\nA,1\r\n");
  TpricoraForm& w = Start();
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->Table().ColCount(), 1000);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            Path("dealerdesk.csv") +
                " is larger than a price table can be: only its first 1000 columns and 100000 "
                "rows are shown");
}

// Without a Documents folder the program just starts empty; with one where
// its folders cannot be made, it says so.
TEST_F(BadFilesTest, AFolderThatCannotBeMadeIsNamed) {
  MakeDocuments();
  std::ofstream(root_ / "home" / "Documents" / "Zorvane") << "in the way";
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot create the folder " + (root_ / "home" / "Documents" / "Zorvane").string() +
                "/: File exists");
}

}  // namespace
}  // namespace pricora::testing
