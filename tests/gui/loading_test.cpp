// Price files in the data folder fill the pages; the Dealerdesk page computes
// on every change; the VAT menu picks the country.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <clocale>

#include "widgets/controls.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

// Each test writes price files into a sandbox data folder, starts the main window on them and
// compares what the pages, the window's state and the recalculation count hold afterwards. Files
// and the dialog answer have to be in place before Start(), because the window loads during
// start-up. Later changes go through the same controls a user has, such as spin boxes, ribbon
// buttons and grid edits. Questions and error messages land in the fixture's dialogs object, so a
// test can count them.
const char kDealerdesk[] =
    "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
    "\"Shared DB, Small\",2.5,12,4,12,10,1\r\n"
    "\r\n"
    "Shared Pro,2.5,12,4,12,10,5\r\n"
    "Free,0,12,0,12,10,1\r\n";

// Seven lines, two of them edge cases: "Addon" with a capital must not be taken for an add-on, and
// the closing line has only three fields, which makes its long name the last field and so subject
// to the length limit.
const char kStravo[] =
    "serversize,S1,2 GB,50 GB,10,27,50,96\n"
    "serversize,S2,4 GB,100 GB,20,54,100,192\n"
    "storagesize,T1,1 TB,5,14,27,50\n"
    "addon,-,Backup,-,S2,3,8,15,28\n"
    "Addon,-,Skipped,-,S2,1,1,1,1\n"
    "integration,-,Sync,-,T1,1,2,3,4\n"
    "addon,-,"
    "A name that goes on and on well past the hundred characters that the last field of a "
    "record may hold, so it is cut\n";

class LoadingTest : public WindowTest {
 protected:
  // Call this before Start(). It covers five of the eight price lists, which is enough to avoid
  // the missing-file question and leaves the others absent for the dashboard test.
  void WriteAll() {
    MakeDocuments();
    WriteData("dealerdesk.csv", kDealerdesk);
    WriteData("stravo.csv", kStravo);
    WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
    WriteData("webnest.csv", "plan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
    WriteData("nodefarm.csv", "server,N1,100,10\nserversupport,Care,20,2\n");
  }

  // Clicks the real tab instead of setting the index, so the page comes up as it does for a user.
  // The assertion inside needs a void function, and its failure ends only this helper, not the
  // calling test.
  void ShowDealerdesk(TpricoraForm& w) {
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(w.PageControl1->currentIndex(), 1);
  }

  // Row 0 of the table holds the column titles, so the data is read from row 1.
  static std::vector<std::string> Column(const StringGrid* grid, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < grid->Table().RowCount(); ++r) out.emplace_back(grid->Table().Cell(col, r));
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(LoadingTest, StartUpFillsEveryPageFromTheDataFolder) {
  WriteAll();
  TpricoraForm& w = Start();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(w.RecalculationCount(), 1);  // the load ends with one

  // The quotes of the CSV table hold a name with a comma together.
  EXPECT_EQ(Column(w.DealerDeskSheet->PriceStringGrid, 0),
            (V{"Shared DB, Small", "Shared Pro", "Free"}));
  for (const GridColumn& c : w.DealerDeskSheet->PriceStringGrid->Table().columns)
    EXPECT_EQ(c.width, 95);

  EXPECT_EQ(ComboItems(w.StravoSheet->stravoServerCombo), (V{"S1", "S2"}));
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentIndex(), 0);
  EXPECT_EQ(ComboItems(w.StravoSheet->stravoStorageCombo), (V{"T1"}));
  EXPECT_EQ(w.StravoSheet->stravoStorageCombo->currentIndex(), 0);
  // The file has three add-on lines in all, counting the capitalised one; the two that match
  // exactly remain, in file order.
  ASSERT_EQ(w.StravoSheet->StravoAddonsCheckListBox->count(), 2);  // "Addon" is not "addon"
  EXPECT_EQ(w.StravoSheet->StravoAddonsCheckListBox->item(0)->text(), "Backup");
  // A last field reaches the list cut to 100 characters.
  const QString long_name = w.StravoSheet->StravoAddonsCheckListBox->item(1)->text();
  EXPECT_EQ(long_name.size(), 100);
  EXPECT_TRUE(long_name.startsWith("A name that goes on"));
  EXPECT_EQ(w.StravoSheet->StravoIntegrationsCheckListBox->count(), 1);
  // The state keeps all seven lines as read, including the "Addon" line that no check list shows.
  EXPECT_EQ(w.State().StravoPriceList.size(), 7u);
  EXPECT_EQ(w.State().MailShiftPriceList, (V{"accounts,2", "data,1.5,1000"}));

  EXPECT_EQ(ComboItems(w.WebNestSheet->plans), (V{"Basic", "Pro"}));
  EXPECT_EQ(ComboItems(w.WebNestSheet->support), (V{"None", "Gold"}));
  EXPECT_EQ(w.WebNestSheet->plans->currentIndex(), 0);
  EXPECT_EQ(w.WebNestSheet->support->currentIndex(), 0);
  EXPECT_EQ(ComboItems(w.NodeFarmSheet->support), (V{"None", "Care"}));
  EXPECT_EQ(w.NodeFarmSheet->plans->currentIndex(), 0);
  // Unlike the Webnest support selector, this one stays without a selection after a load, although
  // it has entries.
  EXPECT_EQ(w.NodeFarmSheet->support->currentIndex(), -1);
}

TEST_F(LoadingTest, DealerdeskPageFollowsItsInputs) {
  WriteAll();
  // The user's sell price for the first plan is laid over the downloaded one.
  WriteData("userdata.csv", ",\r\n5,12\r\n");
  TpricoraForm& w = Start();
  ShowDealerdesk(w);
  const int before = w.RecalculationCount();
  w.DealerDeskSheet->clientSpinEdit->setValue(3);
  w.DealerDeskSheet->dbSpinEdit->setValue(45);
  // Each changed input recalculates once, so two changes add exactly two.
  EXPECT_EQ(w.RecalculationCount(), before + 2);

  const StringGrid* g = w.DealerDeskSheet->CalculationStringGrid;
  ASSERT_EQ(g->Table().RowCount(), 4);
  EXPECT_EQ(g->Table().ColumnTitle(1), "DB/Month");
  EXPECT_EQ(g->Table().ColumnTitle(5), "Profit");
  // The yearly figures show the overlaid price: cost 2.5 x 12 x 2 = 60.0, sell 5 x 12 x 2 = 120.0,
  // profit 120.0 - 60.0 = 60.0. With the downloaded price of 4 the sell figure would be 96.0.
  EXPECT_EQ(g->Table().RowCells(1),
            (V{"Shared DB, Small", "15.0", "60.0", "10.0", "120.0", "60.0"}));
  // No user price lies over this row, so it sells at 4: 4 x 12 x 5 = 240.0, less the cost 2.5 x 12
  // x 5 = 150.0, leaves 90.0.
  EXPECT_EQ(g->Table().RowCells(2), (V{"Shared Pro", "37.5", "150.0", "20.0", "240.0", "90.0"}));
  // A plan with zero cost gets a bare "0" in both cost cells and blanks after them, not figures
  // with a decimal.
  EXPECT_EQ(g->Table().RowCells(3), (V{"Free", "0", "0", "", "", ""}));
  EXPECT_TRUE(dialogs.messages.empty());

  // Ending an edit in the price grid recalculates with the new price.
  QAbstractItemModel* model = w.DealerDeskSheet->PriceStringGrid->model();
  const int month_cost =
      GridColumnByTitle(w.DealerDeskSheet->PriceStringGrid->Table(), "Month (Cost)");
  // The model counts data rows from 0 while the table counts the titles as row 0, so model row 0
  // is table row 1. The monthly figure scales with the cost: 2.5 gave 15.0, a factor of 6, so 3
  // gives 18.0.
  ASSERT_TRUE(model->setData(model->index(0, month_cost), "3", Qt::EditRole));
  EXPECT_EQ(w.DealerDeskSheet->CalculationStringGrid->Table().Cell(1, 1), "18.0");
}

TEST_F(LoadingTest, AnUnparsableNumberStopsWithTheRowsBeforeItKept) {
  MakeDocuments();
  WriteData("dealerdesk.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
            "Good,2.5,12,4,12,10,1\r\nBad,abc,12,4,12,10,1\r\nLater,1,12,4,12,10,1\r\n");
  TpricoraForm& w = Start();
  ShowDealerdesk(w);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "\"abc\" is an invalid float (price table, row 2)");
  const TextGrid& g = w.DealerDeskSheet->CalculationStringGrid->Table();
  // The inputs are untouched here, and the good row still comes out as computed zeros. The bad row
  // has only its name, and the row after it has no figure, which shows where the calculation
  // stopped.
  EXPECT_EQ(g.RowCells(1), (V{"Good", "0.0", "0.0", "0.0", "0.0", "0.0"}));
  EXPECT_EQ(g.RowCells(2), (V{"Bad", "", "", "", "", ""}));
  EXPECT_EQ(g.Cell(1, 3), "");
  // The window stays usable: the next trigger starts again.
  w.DoRecalculate();
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(LoadingTest, MissingDealerdeskAsksUnderStandardPricingOnly) {
  MakeDocuments();
  TpricoraForm& w = Start();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0],
            "Price list files dont exist, would you like to fetch them from the API?");
  // Cancel goes on with the other steps.
  EXPECT_EQ(ComboItems(w.WebNestSheet->support), (V{"None"}));
  // "None" is in the list even without a file, but nothing is selected, whereas a loaded Webnest
  // list selects entry 0.
  EXPECT_EQ(w.WebNestSheet->support->currentIndex(), -1);
  EXPECT_EQ(ComboItems(w.NodeFarmSheet->support), (V{"None"}));
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->count(), 0);
  EXPECT_EQ(w.StravoSheet->StravoAddonsCheckListBox->count(), 0);
  EXPECT_EQ(w.RecalculationCount(), 1);

  w.SpkToolbar1->ReloadButton->click();
  EXPECT_EQ(dialogs.questions.size(), 2u);
  w.SpkToolbar1->CustSpkRadioButton->click();
  EXPECT_TRUE(w.SpkToolbar1->CustSpkRadioButton->isChecked());
  EXPECT_EQ(dialogs.questions.size(), 2u);
  // One recalculation each for the start, the reload and the switch to custom pricing. The custom
  // list is missing too, yet the switch asks nothing.
  EXPECT_EQ(w.RecalculationCount(), 3);
}

// The pricing radio buttons choose the source of the price table; the same
// sell prices of userdata.csv lie over either, row by row.
TEST_F(LoadingTest, PricingButtonsSwitchBetweenTheDownloadedAndTheCustomList) {
  MakeDocuments();
  WriteData("dealerdesk.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
            "Std A,1,12,0,0,10,1\r\nStd B,2,12,0,0,10,1\r\n");
  WriteData("custpricelist.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients,Notes\r\n"
            "\"Own A\",3,12,0,0,20,1,mine\r\nOwn B,4,12,0,0,20,1,\"x, y\"\r\n");
  WriteData("userdata.csv", ",\r\n5,12\r\n6,11\r\n");
  TpricoraForm& w = Start();
  const StringGrid* prices = w.DealerDeskSheet->PriceStringGrid;
  EXPECT_EQ(prices->Table().RowCells(1), (V{"Std A", "1", "12", "5", "12", "10", "1"}));
  EXPECT_EQ(prices->Table().RowCells(2), (V{"Std B", "2", "12", "6", "11", "10", "1"}));

  w.SpkToolbar1->CustSpkRadioButton->click();
  // The count leaves out the plan column: eight titles in the custom file give 7, and the seven of
  // the downloaded file give 6 after switching back.
  EXPECT_EQ(prices->Table().columns.size(), 7u);
  EXPECT_EQ(prices->Table().RowCells(1), (V{"Own A", "3", "12", "5", "12", "20", "1", "mine"}));
  EXPECT_EQ(prices->Table().RowCells(2), (V{"Own B", "4", "12", "6", "11", "20", "1", "x, y"}));

  w.SpkToolbar1->StdSpkRadioButton->click();
  EXPECT_EQ(prices->Table().columns.size(), 6u);
  // The same values as before the switch, so neither the custom rows nor the extra Notes column
  // linger in the grid.
  EXPECT_EQ(prices->Table().RowCells(1), (V{"Std A", "1", "12", "5", "12", "10", "1"}));
  EXPECT_EQ(prices->Table().RowCells(2), (V{"Std B", "2", "12", "6", "11", "10", "1"}));
  EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(LoadingTest, AnsweringOkStartsTheDownloadBeforeGoingOn) {
  MakeDocuments();
  // Has to be set before Start(), since the question comes up during the start-up load.
  dialogs.answer_ok = true;
  TpricoraForm& w = Start();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  // No network check has found the network, so the download refuses at once.
  EXPECT_EQ(w.CodedStatus(), "3No Network Access");
  // The refused download does not cut the load short; it still ends with its single recalculation.
  EXPECT_EQ(w.RecalculationCount(), 1);
}

TEST_F(LoadingTest, DashboardListsTheEightPriceListsAfterEveryRebuild) {
  WriteAll();
  // Placed in the sandbox's working folder and not in the data folder, so this list must be
  // reported as "Local" where the others found say "Profile".
  std::ofstream(root_ / "cwd" / "bucketry.csv") << "x\n";
  TpricoraForm& w = Start();
  w.UpdateDashboard();
  const TextGrid& g = w.DashboardSheet->dashboardgrid->Table();
  // Eight lists and the title row. The extra rebuild must replace the rows, as appending would
  // raise this count.
  ASSERT_EQ(g.RowCount(), 9);
  EXPECT_EQ(g.RowCells(1)[0], "Dealerdesk");
  EXPECT_EQ(g.RowCells(1)[1], "Profile");
  EXPECT_EQ(g.RowCells(6)[0], "Bucketry");
  EXPECT_EQ(g.RowCells(6)[1], "Local");
  EXPECT_EQ(g.RowCells(8)[1], "Not Found");
  EXPECT_EQ(g.RowCells(8)[2], "");
}

TEST_F(LoadingTest, ReloadSelectsFirstEntriesAgainAndClearsTicks) {
  WriteAll();
  TpricoraForm& w = Start();
  // Moves the selection and a tick away from their defaults first; otherwise the checks after the
  // reload would pass even if it reset nothing.
  w.StravoSheet->stravoServerCombo->setCurrentIndex(1);
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  w.SpkToolbar1->ReloadButton->click();
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentIndex(), 0);
  EXPECT_EQ(w.StravoSheet->StravoAddonsCheckListBox->item(0)->checkState(), Qt::Unchecked);
}

TEST_F(LoadingTest, AMissingFileKeepsTheLinesOfTheLastLoad) {
  WriteAll();
  TpricoraForm& w = Start();
  std::filesystem::remove(DataDir() / "mailshift.csv");
  w.SpkToolbar1->ReloadButton->click();
  // The removed file does not empty the list: the lines read at start-up stay in the state.
  EXPECT_EQ(w.State().MailShiftPriceList, (V{"accounts,2", "data,1.5,1000"}));
}

TEST_F(LoadingTest, VatMenuSetsTheCountryAndItsFlag) {
  TpricoraForm& w = Start();
  const QList<QAction*> entries = w.SpkToolbar1->VATPopMenu->actions();
  ASSERT_EQ(entries.size(), 8);
  const int before = w.RecalculationCount();
  entries[7]->trigger();
  // The country is the entry's position in the menu counted from 0, so the last of eight entries
  // gives 7.
  EXPECT_EQ(w.State().SelectedVATCountry, 7);
  EXPECT_EQ(w.SpkToolbar1->VATButtonDropdown->ImageIndex(), 18);
  EXPECT_EQ(w.RecalculationCount(), before + 1);
}

TEST_F(LoadingTest, NumbersUseAPointUnderACommaDecimalLocale) {
  // Both the C library's locale and Qt's default are switched before the window starts, because
  // number formatting may go through either. setlocale returns null and changes nothing when the
  // locale is not installed.
  const bool have_locale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  WriteAll();
  TpricoraForm& w = Start();
  ShowDealerdesk(w);
  w.DealerDeskSheet->clientSpinEdit->setValue(3);
  w.DealerDeskSheet->dbSpinEdit->setValue(45);
  EXPECT_EQ(w.DealerDeskSheet->CalculationStringGrid->Table().Cell(1, 2), "37.5");
  // The default was German, with a comma, until Start(), so the point shows that starting the
  // program sets Qt's default locale itself.
  EXPECT_EQ(QLocale().decimalPoint(), ".");
  w.MailShiftSheet->mailshiftdata->setValue(25000);
  // No group separator either: a German format could show 25.000.
  EXPECT_EQ(w.MailShiftSheet->mailshiftdata->text(), "25000");
  // Both locales are process-wide and would leak into later tests. They are restored before
  // GTEST_SKIP, which returns from the test at once.
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  if (!have_locale) GTEST_SKIP() << "de_DE.UTF-8 is not installed; checked Qt's locale only";
}

}  // namespace
}  // namespace pricora::testing
