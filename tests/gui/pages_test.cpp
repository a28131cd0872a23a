// The Stravo, Mailshift, Webnest and Nodefarm pages with their VAT totals.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The tests drive the whole window: each writes small price lists into the data folder, starts the
// window on them, moves to a page by clicking its tab, changes the inputs and compares the page's
// grid with figures that can be worked out by hand. Faults are read from the recorded dialogs,
// notices from the status bar.
class PagesTest : public WindowTest {
 protected:
  // The lists have to be on disk before Start(), which loads them; a list written later needs a
  // reload. The prices are round so that the sums can be checked in the head.
  TpricoraForm& StartWithPrices() {
    MakeDocuments();
    // A heading without plans is enough here: with no dealerdesk.csv at all, the start-up would
    // ask whether to fetch the lists.
    WriteData("dealerdesk.csv", "Plan,DB\r\n");
    // The last four fields of each line are the four price columns. The addon line names S2 before
    // its prices: that is the server size Backup needs.
    WriteData("stravo.csv",
              "serversize,S1,2 GB,50 GB,10,27,50,96\n"
              "serversize,S2,4 GB,100 GB,20,54,100,192\n"
              "storagesize,T1,1 TB,5,14,27,50\n"
              "addon,-,Backup,-,S2,3,8,15,28\n");
    // Mailshift costs 2 for each account and 1.5 for each 1000 MB, so 10 accounts and 25000 MB
    // make 20 + 37.5 = 57.5.
    WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
    WriteData("webnest.csv", "plan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
    WriteData("nodefarm.csv", "server,N1,100,10\nserversupport,Care,20,2\n");
    return Start();
  }

  // Clicks the tab as a user would. A failed ASSERT leaves only this helper, not the calling test,
  // and it compiles only because the helper returns void.
  void ShowPage(TpricoraForm& w, int index) {
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(w.PageControl1->currentIndex(), index);
  }

  // Row 0 holds the headings and is skipped, so index 3 of the result is row 4 of the grid. A grid
  // with nothing but headings gives an empty result.
  static Rows RowsOf(const StringGrid* grid) {
    Rows rows;
    for (int r = 1; r < grid->Table().RowCount(); ++r) rows.push_back(grid->Table().RowCells(r));
    return rows;
  }
};

TEST_F(PagesTest, TickingAnAddonMovesTheServerSizeAndTotalsCarryVat) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  // S1 is selected to begin with, so the later S2 can only come from ticking the addon.
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentText(), "S1");
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);

  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentText(), "S2");
  // First column: 20 + 5 + 3 = 28, VAT 28 x 0.24 = 6.72, together 34.72. Each price column is
  // totalled on its own.
  EXPECT_EQ(RowsOf(w.StravoSheet->StravoCalculationStringGrid),
            (Rows{{"S2", "20", "54", "100", "192"},
                  {"T1", "5", "14", "27", "50"},
                  {"Backup", "3", "8", "15", "28"},
                  {"Final Cost", "28", "76", "142", "270"},
                  {"VAT 24%", "6.72", "18.24", "34.08", "64.8"},
                  {"Total Cost (with 24% VAT)", "34.72", "94.24", "176.08", "334.8"}}));
  EXPECT_EQ(w.StravoSheet->stravoServerSizeLabel->text(), "4 GB RAM\r\n100 GB Disk");
  EXPECT_EQ(w.StravoSheet->stravoStorageSizeLabel->text(), "1 TB");

  // Unticking drops the Backup row but does not take the size back to S1. Five rows remain:
  // server, storage and the three totals.
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentText(), "S2");
  EXPECT_EQ(RowsOf(w.StravoSheet->StravoCalculationStringGrid).size(), 5u);
}

TEST_F(PagesTest, ChoosingACountryRebuildsOnlyTheShowingPage) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  // Taken after the page has been shown, so these are rows calculated with the first country's 24
  // %.
  const Rows stravo_before = RowsOf(w.StravoSheet->StravoCalculationStringGrid);
  ShowPage(w, 3);
  w.MailShiftSheet->mailshiftaccounts->setValue(10);
  w.MailShiftSheet->mailshiftdata->setValue(25000);
  EXPECT_EQ(RowsOf(w.MailShiftSheet->mailshiftgrid), (Rows{{"10 Accounts", "20"},
                                                           {"25000 MB", "37.5"},
                                                           {"Final Cost", "57.5"},
                                                           {"VAT 24%", "13.8"},
                                                           {"Total Cost (with 24% VAT)", "71.3"}}));
  w.SpkToolbar1->VATPopMenu->actions()[7]->trigger();  // UK
  // The new rate reaches the showing grid without any input being touched: 57.5 x 0.20 = 11.5, and
  // 57.5 + 11.5 = 69.
  EXPECT_EQ(RowsOf(w.MailShiftSheet->mailshiftgrid)[3],
            (std::vector<std::string>{"VAT 20%", "11.5"}));
  EXPECT_EQ(RowsOf(w.MailShiftSheet->mailshiftgrid)[4],
            (std::vector<std::string>{"Total Cost (with 20% VAT)", "69"}));
  EXPECT_EQ(RowsOf(w.StravoSheet->StravoCalculationStringGrid), stravo_before);
}

TEST_F(PagesTest, PlanPagesPriceAPlanAndItsSupportPerAccount) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 4);
  w.WebNestSheet->accounts->setValue(3);
  w.WebNestSheet->support->setCurrentIndex(1);  // Gold
  // Both the plan and its support are multiplied by the accounts: 3 x 60 = 180 and 3 x 24 = 72,
  // which makes 252 before VAT and 312.48 with it.
  EXPECT_EQ(RowsOf(w.WebNestSheet->grid), (Rows{{"3x Basic", "180", "18"},
                                                {"3x Gold", "72", "6"},
                                                {"Final Cost", "252", "24"},
                                                {"VAT 24%", "60.48", "5.76"},
                                                {"Total Cost (with 24% VAT)", "312.48", "29.76"}}));
  EXPECT_EQ(w.WebNestSheet->sizeLabel->text(), "Plan Information");

  // Nodefarm's support selector starts without a selection: no support row.
  ShowPage(w, 5);
  EXPECT_EQ(RowsOf(w.NodeFarmSheet->grid)[0], (std::vector<std::string>{"1x N1", "100", "10"}));
  EXPECT_EQ(RowsOf(w.NodeFarmSheet->grid)[1],
            (std::vector<std::string>{"Final Cost", "100", "10"}));
}

// A bad price is no fault at loading or when the page opens; it is reported once a calculation
// needs it. That calculation stops there, so the Basic row stays and no totals follow.
TEST_F(PagesTest, AnUnparsablePlanPriceIsReportedAndTheRowsBeforeItStay) {
  MakeDocuments();
  WriteData("webnest.csv", "plan,Basic,60,6\nwebsupport,Gold,lots,2\n");
  dialogs.answer_ok = false;  // no dealerdesk.csv: the start-up question is declined
  TpricoraForm& w = Start();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  ShowPage(w, 4);
  EXPECT_TRUE(dialogs.messages.empty());
  w.WebNestSheet->support->setCurrentIndex(1);  // Gold
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.back(), "\"lots\" is an invalid float (webnest.csv, line 2)");
  EXPECT_EQ(RowsOf(w.WebNestSheet->grid), (Rows{{"1x Basic", "60", "6"}}));
}

// Totals beyond the double range cannot carry VAT: the rows stay on screen
// and the fault is reported, instead of the last calculation's rows staying.
TEST_F(PagesTest, TotalsThatCannotBeFiguredLeaveTheRowsOfThisCalculation) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\n");
  WriteData("stravo.csv",
            "serversize,S1,2 GB,50 GB,1e308,1,1,1\n"
            "serversize,S2,4 GB,100 GB,2,2,2,2\n"
            "storagesize,T1,1 TB,1e308,1,1,1\n");
  TpricoraForm& w = Start();
  // S2 is chosen before the page is shown so that the first totals stay finite: 2 + 1e308, and
  // even with 24 % VAT about 1.24e308, fit below the double limit of about 1.8e308.
  w.StravoSheet->stravoServerCombo->setCurrentIndex(1);
  ShowPage(w, 2);
  ASSERT_EQ(RowsOf(w.StravoSheet->StravoCalculationStringGrid).size(), 5u);
  EXPECT_TRUE(dialogs.messages.empty());

  // S1 and T1 now add up to 2e308, which overflows. Only the two item rows are left, without the
  // three totals.
  w.StravoSheet->stravoServerCombo->setCurrentIndex(0);
  EXPECT_EQ(RowsOf(w.StravoSheet->StravoCalculationStringGrid),
            (Rows{{"S1", "1e308", "1", "1", "1"}, {"T1", "1e308", "1", "1", "1"}}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages.back().indexOf("is an invalid float"), -1);
}

// A page without its price list says so and how to get it, as the dashboard does.
TEST_F(PagesTest, PagesWithoutTheirListSayHowToGetIt) {
  MakeDocuments();
  WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
  TpricoraForm& w = Start();
  const std::pair<Page*, const char*> empty[] = {{w.DealerDeskSheet, "Dealerdesk"},
                                                 {w.StravoSheet, "Stravo"},
                                                 {w.WebNestSheet, "Webnest"},
                                                 {w.NodeFarmSheet, "Nodefarm"}};
  for (const auto& [page, list] : empty) {
    SCOPED_TRACE(list);
    ASSERT_NE(page->ListHint(), nullptr);
    // The pages checked here are not the current tab, where isVisible() would be false for a hint
    // that is switched on. isHidden() tells whether the hint itself was hidden.
    EXPECT_FALSE(page->ListHint()->isHidden());
    EXPECT_EQ(page->ListHint()->text().toStdString(),
              std::string("No ") + list +
                  " price list is loaded: press \"Fetch\" on the ribbon to download the price "
                  "lists.");
  }
  EXPECT_TRUE(w.MailShiftSheet->ListHint()->isHidden());

  WriteData("dealerdesk.csv", "Plan,DB\r\nSmall,10\r\n");
  WriteData("stravo.csv", "serversize,S1,2 GB,50 GB,10,27,50,96\n");
  // Reloading updates the hints of pages that are not showing too; Webnest still has no list and
  // keeps its hint.
  w.SpkToolbar1->ReloadButton->click();
  EXPECT_TRUE(w.DealerDeskSheet->ListHint()->isHidden());
  EXPECT_TRUE(w.StravoSheet->ListHint()->isHidden());
  EXPECT_FALSE(w.WebNestSheet->ListHint()->isHidden());
}

// Inputs the program raises or limits on its own say so in the status bar.
TEST_F(PagesTest, RaisedAndLimitedInputsAreTold) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(w.StravoSheet->stravoServerCombo->currentText(), "S2");
  EXPECT_EQ(w.CodedStatus(), "0Server size raised from S1 to S2: Backup needs S2");

  ShowPage(w, 4);
  QSpinBox* accounts = w.WebNestSheet->accounts;
  accounts->setFocus();
  // With the old value selected, the typed digits replace it instead of joining it.
  accounts->selectAll();
  // Typed key by key, the value passes through 1, 10 and 100; the last 0 would make 1000 and is
  // refused, so 100 stays.
  QTest::keyClicks(accounts, "1000");
  EXPECT_EQ(accounts->value(), 100);
  EXPECT_EQ(w.CodedStatus(),
            "0Accounts go from 1 to 100 on this page: 1000 was not taken, 100 stays");
  EXPECT_TRUE(dialogs.messages.empty());
}

// The country comes from the entry's place in the menu, whatever its text
// shows: a theme may add an accelerator mark to menu texts.
TEST_F(PagesTest, TheVatCountryFollowsTheMenuEntryNotItsText) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 3);
  QAction* ireland = w.SpkToolbar1->VATPopMenu->actions()[4];
  // Qt reads the ampersand as an accelerator mark, so the text no longer equals the plain country
  // name; the entry at index 4 must still select country 4.
  ireland->setText("&Ireland");
  ireland->trigger();
  EXPECT_EQ(w.State().SelectedVATCountry, 4);
  EXPECT_EQ(w.SpkToolbar1->VATButtonDropdown->ImageIndex(), 15);
  EXPECT_TRUE(dialogs.messages.empty());
  // 57.5 with 23 %: exactly 13.225 and 70.725, so 13.23 and 70.73.
  w.MailShiftSheet->mailshiftaccounts->setValue(10);
  w.MailShiftSheet->mailshiftdata->setValue(25000);
  // Halves round up in both cells; rounding them to the even digit would give 13.22 and 70.72.
  EXPECT_EQ(RowsOf(w.MailShiftSheet->mailshiftgrid)[3],
            (std::vector<std::string>{"VAT 23%", "13.23"}));
  EXPECT_EQ(RowsOf(w.MailShiftSheet->mailshiftgrid)[4],
            (std::vector<std::string>{"Total Cost (with 23% VAT)", "70.73"}));
}

}  // namespace
}  // namespace pricora::testing
