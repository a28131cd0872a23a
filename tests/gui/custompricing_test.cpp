// The reseller's own prices: editing the Dealerdesk price grid, saving the sell
// prices and a custom price list, and switching between the two pricings.
#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <sstream>

#include "widgets/controls.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

const char kPrices[] =
    "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
    "Shared DB,2.5,12,4,12,10,1\r\n"
    "Shared Pro,2.5,12,4,12,10,5\r\n"
    "Dedicated,9.9,12,14,12,50,1\r\n"
    "Cluster,20,12,30,12,200,1\r\n"
    "Free,0,12,0,12,10,1\r\n";

class CustomPricingTest : public WindowTest {
 protected:
  TpricoraForm& StartWithPrices() {
    MakeDocuments();
    WriteData("dealerdesk.csv", kPrices);
    WriteData("stravo.csv",
              "serversize,S1,2 GB,50 GB,10,27,50,96\nserversize,S2,4 GB,100 GB,20,54,100,192\n"
              "storagesize,T1,1 TB,5,14,27,50\naddon,-,Backup,-,S2,3,8,15,28\n");
    TpricoraForm& w = Start();
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    return w;
  }

  // Types `keys` into cell (col, row) of the price grid the way a user does:
  // select, start typing, Return.
  static void TypeInto(StringGrid* grid, int col, int row, const QString& keys) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row - 1, col));
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;  // closed editors linger until deleted: take the open one
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>()) {
      if (e->isVisible()) editor = e;
    }
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Every file of the data folder, hidden ones included.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DataDir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CustomPricingTest, APriceCellKeepsANumberAndRefusesAnythingElse) {
  TpricoraForm& w = StartWithPrices();
  StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
  const int sell = GridColumnByTitle(grid->Table(), "Month (Sell)");
  // Each case starts from the cell as the case before left it; a refused text
  // leaves the old price and says why in the status bar.
  const struct {
    const char* typed;
    const char* kept;
    const char* status;  // "" when nothing is said
  } cases[] = {{"12,5", "12.5", ""},
               {"4.50", "4.50", ""},
               {"125", "125", ""},
               {"abc", "125", "0\"abc\" is not a price: the cell keeps 125"},
               {"", "0", ""},
               {"-7", "-7", ""},
               {"1.2.3", "-7", "0\"1.2.3\" is not a price: the cell keeps -7"},
               {"99999999999", "99999999999", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    w.UpdateStatus("", 0);
    const int before = w.RecalculationCount();
    TypeInto(grid, sell, 1, c.typed);
    EXPECT_EQ(grid->Cell(sell, 1).toStdString(), c.kept);
    EXPECT_EQ(w.CodedStatus().toStdString(), std::string(c.status).empty() ? "0" : c.status);
    EXPECT_EQ(w.RecalculationCount(), before + 1);  // the end of an edit recalculates
  }
  // A decimal sell price is priced as typed.
  TypeInto(grid, sell, 1, "4,5");
  w.DealerDeskSheet->dbSpinEdit->setValue(10);
  EXPECT_EQ(w.DealerDeskSheet->CalculationStringGrid->Cell(3, 1).toStdString(), "4.5");
}

TEST_F(CustomPricingTest, SaveUnderStandardPricingWritesTheSellPricesOnly) {
  TpricoraForm& w = StartWithPrices();
  StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
  TypeInto(grid, GridColumnByTitle(grid->Table(), "Month (Sell)"), 2, "6");
  const TextGrid shown = grid->Table();
  const int loads_before = w.RecalculationCount();

  w.SpkToolbar1->SaveHostingButton->click();
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n4,12\r\n6,12\r\n14,12\r\n30,12\r\n0,12\r\n");
  EXPECT_FALSE(fs::exists(DataDir() / "custpricelist.csv"));
  EXPECT_EQ(grid->Table().RowCells(2), shown.RowCells(2));
  EXPECT_EQ(w.RecalculationCount(), loads_before);  // no reload, no recalculation
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CustomPricingTest, SaveUnderCustomPricingKeepsTheWholeListAndReloads) {
  TpricoraForm& w = StartWithPrices();
  StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  // Custom Pricing before any custom save finds no list: the grid keeps the
  // downloaded one, which the first Save then stores as the user's own.
  w.SpkToolbar1->CustSpkRadioButton->click();
  EXPECT_EQ(grid->Table().RowCells(1), (V{"Shared DB", "2.5", "12", "4", "12", "10", "1"}));
  TypeInto(grid, GridColumnByTitle(grid->Table(), "DB"), 1, "20");
  TypeInto(grid, GridColumnByTitle(grid->Table(), "Months (Sell)"), 3, "11");

  w.SpkToolbar1->SaveHostingButton->click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(ReadData("custpricelist.csv"),
            "Plan,\"Month (Cost)\",\"Months (Cost)\",\"Month (Sell)\",\"Months (Sell)\",DB,"
            "Clients\r\n"
            "\"Shared DB\",2.5,12,0,0,20,1\r\n"
            "\"Shared Pro\",2.5,12,0,0,10,5\r\n"
            "Dedicated,9.9,12,0,0,50,1\r\n"
            "Cluster,20,12,0,0,200,1\r\n"
            "Free,0,12,0,0,10,1\r\n");
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n4,12\r\n4,12\r\n14,11\r\n30,12\r\n0,12\r\n");
  // The reload lays the sell prices back over the custom list, unquoted titles
  // and all, and reloads the other pages.
  EXPECT_EQ(grid->Table().RowCells(1), (V{"Shared DB", "2.5", "12", "4", "12", "20", "1"}));
  EXPECT_EQ(grid->Table().RowCells(3), (V{"Dedicated", "9.9", "12", "14", "11", "50", "1"}));
  EXPECT_FALSE(CheckListIsTicked(w.StravoSheet->StravoAddonsCheckListBox, 0));
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentIndex(), 0);
  EXPECT_EQ(DataFiles(), (V{"custpricelist.csv", "dealerdesk.csv", "stravo.csv", "userdata.csv"}));
}

// A file that cannot be replaced stops the command with a message naming it;
// both files stay as they were and no temporary file is left.
TEST_F(CustomPricingTest, AFileThatCannotBeWrittenChangesNothing) {
  const struct {
    const char* name;
    const char* blocked;  // the file whose place is taken by a folder
    bool read_only_folder;
  } cases[] = {{"userdata.csv is a folder", "userdata.csv", false},
               {"custpricelist.csv is a folder", "custpricelist.csv", false},
               {"read-only data folder", nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.reset();
    dialogs.messages.clear();
    fs::remove_all(DataDir());
    TpricoraForm& w = StartWithPrices();
    WriteData("userdata.csv", ",\r\n1,1\r\n");
    if (c.blocked != nullptr) {
      fs::remove(DataDir() / c.blocked);
      fs::create_directory(DataDir() / c.blocked);
    } else {
      WriteData("custpricelist.csv", "Plan,DB\r\nOld,1\r\n");
    }
    const std::vector<std::string> files = DataFiles();
    const std::string userdata =
        fs::is_regular_file(DataDir() / "userdata.csv") ? ReadData("userdata.csv") : std::string();
    // Root too is stopped by a folder that nobody may write.
    if (c.read_only_folder) {
      fs::permissions(DataDir(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    {
      // Custom Pricing chosen from code, as a change of state the window does
      // not act on (no reload): the session says so, the radio button shows it.
      const QSignalBlocker quiet(w.SpkToolbar1->CustSpkRadioButton);
      w.SpkToolbar1->CustSpkRadioButton->setChecked(true);
      w.CurrentSession().SetCustomPricing(true);
    }
    const int before = w.RecalculationCount();
    w.saveHosting();
    if (c.read_only_folder) fs::permissions(DataDir(), fs::perms::owner_all);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string failed = c.blocked ? c.blocked : "userdata.csv";
    EXPECT_NE(dialogs.messages[0].indexOf(QString::fromStdString(failed)), -1)
        << dialogs.messages[0].toStdString();
    EXPECT_EQ(DataFiles(), files);
    if (!userdata.empty() && std::string(failed) != "userdata.csv") {
      // userdata.csv was saved before custpricelist.csv failed.
      EXPECT_EQ(ReadData("userdata.csv"), ",\r\n4,12\r\n4,12\r\n14,12\r\n30,12\r\n0,12\r\n");
    }
    EXPECT_EQ(w.RecalculationCount(), before);  // the reload did not run
  }
}

// Edit, save, switch to the other pricing and back: what was saved comes back.
TEST_F(CustomPricingTest, ARoundTripThroughTheWindowGivesBackWhatWasSaved) {
  TpricoraForm& w = StartWithPrices();
  StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
  const int sell = GridColumnByTitle(grid->Table(), "Month (Sell)");
  const int cost = GridColumnByTitle(grid->Table(), "Month (Cost)");
  TypeInto(grid, sell, 4, "35");
  w.SpkToolbar1->SaveHostingButton->click();

  w.SpkToolbar1->CustSpkRadioButton->click();
  TypeInto(grid, cost, 4, "18");
  w.SpkToolbar1->SaveHostingButton->click();
  EXPECT_EQ(grid->Table().RowCells(4), (V{"Cluster", "18", "12", "35", "12", "200", "1"}));

  // Standard Pricing shows the downloaded list with the saved sell price.
  w.SpkToolbar1->StdSpkRadioButton->click();
  EXPECT_EQ(grid->Table().RowCells(4), (V{"Cluster", "20", "12", "35", "12", "200", "1"}));
  // Custom Pricing shows the user's own list again.
  w.SpkToolbar1->CustSpkRadioButton->click();
  EXPECT_EQ(grid->Table().RowCells(4), (V{"Cluster", "18", "12", "35", "12", "200", "1"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

// Without a price table (the list cannot be used, or holds no plans) the grid
// has no plans to save: Save says so and the saved prices stay as they were.
TEST_F(CustomPricingTest, SaveWithoutAPriceTableKeepsTheSavedPrices) {
  const struct {
    const char* name;
    bool custom;
  } cases[] = {{"unusable price list, Standard Pricing", false},
               {"price list of titles only, Custom Pricing", true}};
  const std::string saved = ",\r\n4,12\r\n6,12\r\n14,12\r\n30,12\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.reset();
    fs::remove_all(DataDir());
    MakeDocuments();
    if (c.custom) {
      WriteData("dealerdesk.csv", "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell)\r\n");
    } else {
      fs::create_directories(DataDir() / "dealerdesk.csv");
    }
    WriteData("userdata.csv", saved);
    TpricoraForm& w = Start();
    if (c.custom) w.SpkToolbar1->CustSpkRadioButton->click();
    dialogs.messages.clear();
    w.SpkToolbar1->SaveHostingButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Nothing was saved: no Dealerdesk price table is loaded. Your saved prices in " +
                  (DataDir() / "userdata.csv").string() + " stay as they are.");
    EXPECT_EQ(ReadData("userdata.csv"), saved);
    EXPECT_EQ(DataFiles(), (V{"dealerdesk.csv", "userdata.csv"}));
  }
}

// Temporary files of saves that were killed halfway are gone after the next
// start; one written a moment ago may belong to a running save and stays.
TEST_F(CustomPricingTest, StartRemovesStaleTemporaryFiles) {
  MakeDocuments();
  WriteData(".pricora-part-101-7-0", std::string(100000, 'x'));
  WriteData(".pricora-part-102-7-0", "");
  WriteData(".pricora-part-103-7-0", "being written");
  for (const char* stale : {".pricora-part-101-7-0", ".pricora-part-102-7-0"}) {
    fs::last_write_time(DataDir() / stale,
                        fs::file_time_type::clock::now() - std::chrono::minutes(2));
  }
  Start();
  EXPECT_EQ(DataFiles(), (V{".pricora-part-103-7-0"}));
}

}  // namespace
}  // namespace pricora::testing
