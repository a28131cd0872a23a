// Edits of the Dealerdesk price table that are not saved yet: they are marked,
// and nothing throws them away without asking first.
#include <QAbstractItemModel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;
using Answer = Dialogs::SaveAnswer;

const char kPrices[] =
    "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
    "Shared DB,2.5,12,4,12,10,1\r\n"
    "Dedicated,9.9,12,14,12,50,1\r\n";

class UnsavedEditsTest : public WindowTest {
 protected:
  TpricoraForm& StartWithPrices() {
    MakeDocuments();
    WriteData("dealerdesk.csv", kPrices);
    // The same list as the user's own, so that Custom Pricing loads a table too.
    WriteData("custpricelist.csv", kPrices);
    TpricoraForm& w = Start();
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    return w;
  }

  // Ends an edit of the sell price of the first plan with `text`, the way the
  // cell editor hands it over.
  static void EditSellPrice(TpricoraForm& w, const QString& text) {
    StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
    grid->model()->setData(grid->model()->index(0, 3), text, Qt::EditRole);
  }
  static QString SellPrice(TpricoraForm& w) {
    return w.DealerDeskSheet->PriceStringGrid->Cell(3, 1);
  }
};

TEST_F(UnsavedEditsTest, AnEditThatChangesAPriceIsMarkedUntilSaved) {
  TpricoraForm& w = StartWithPrices();
  EditSellPrice(w, "4");  // the value it held
  EXPECT_FALSE(w.PricesEdited());
  EXPECT_EQ(w.windowTitle(), "Zorvane Reseller Calculator");

  EditSellPrice(w, "7");
  EXPECT_TRUE(w.PricesEdited());
  EXPECT_EQ(w.windowTitle(), "*Zorvane Reseller Calculator");
  EXPECT_TRUE(w.SpkToolbar1->SaveHostingButton->isEnabled());

  w.SpkToolbar1->SaveHostingButton->click();
  EXPECT_FALSE(w.PricesEdited());
  EXPECT_EQ(w.windowTitle(), "Zorvane Reseller Calculator");
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n7,12\r\n14,12\r\n");
  EXPECT_TRUE(dialogs.save_discard_questions.empty());
}

// Every action that reloads the price table, and closing the window, asks
// first: Cancel leaves everything as it was, Discard goes on without saving.
TEST_F(UnsavedEditsTest, EveryActionThatDropsEditsAsksFirst) {
  struct Action {
    const char* name;
    bool start_custom;  // start under Custom Pricing
    std::function<void(TpricoraForm&)> run;
    std::function<bool(TpricoraForm&)> done;  // whether the action took place
  };
  const Action actions[] = {
      {"Reload", false, [](TpricoraForm& w) { w.SpkToolbar1->ReloadButton->click(); },
       [](TpricoraForm& w) { return SellPrice(w) == "4"; }},
      {"Custom Pricing", false,
       [](TpricoraForm& w) { w.SpkToolbar1->CustSpkRadioButton->click(); },
       [](TpricoraForm& w) { return w.SpkToolbar1->CustSpkRadioButton->isChecked(); }},
      {"Standard Pricing", true,
       [](TpricoraForm& w) { w.SpkToolbar1->StdSpkRadioButton->click(); },
       [](TpricoraForm& w) { return w.SpkToolbar1->StdSpkRadioButton->isChecked(); }},
      {"Fetch", false, [](TpricoraForm& w) { w.SpkToolbar1->FetchButton->click(); },
       [](TpricoraForm& w) { return SellPrice(w) == "4"; }},
      {"close", false, [](TpricoraForm& w) { w.close(); },
       [](TpricoraForm& w) { return !w.isVisible(); }},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    window.reset();
    dialogs.save_discard_questions.clear();
    TpricoraForm& w = StartWithPrices();
    if (a.start_custom) w.SpkToolbar1->CustSpkRadioButton->click();
    const int recalculations = w.RecalculationCount();
    EditSellPrice(w, "7");
    const bool custom = w.SpkToolbar1->CustSpkRadioButton->isChecked();

    dialogs.save_answer = Answer::kCancel;
    a.run(w);
    ASSERT_EQ(dialogs.save_discard_questions, std::vector<QString>{"Save your price changes?"});
    EXPECT_FALSE(a.done(w));
    EXPECT_EQ(SellPrice(w), "7");
    EXPECT_TRUE(w.PricesEdited());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.SpkToolbar1->CustSpkRadioButton->isChecked(), custom);
    EXPECT_EQ(w.SpkToolbar1->StdSpkRadioButton->isChecked(), !custom);
    EXPECT_EQ(w.RecalculationCount(), recalculations + 1);  // the edit's own only

    dialogs.save_answer = Answer::kDiscard;
    a.run(w);
    EXPECT_EQ(dialogs.save_discard_questions.size(), 2u);
    EXPECT_TRUE(a.done(w));
    EXPECT_FALSE(w.PricesEdited());
    EXPECT_FALSE(fs::exists(DataDir() / "userdata.csv"));
  }
}

// Save writes the edits under the pricing they were made in, then the action
// goes on; a save that fails stops it.
TEST_F(UnsavedEditsTest, SaveKeepsTheEditsBeforeTheActionGoesOn) {
  TpricoraForm& w = StartWithPrices();
  EditSellPrice(w, "7");
  dialogs.save_answer = Answer::kSave;
  w.SpkToolbar1->CustSpkRadioButton->click();
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n7,12\r\n14,12\r\n");
  EXPECT_EQ(ReadData("custpricelist.csv"), kPrices);  // saved under Standard Pricing
  EXPECT_TRUE(w.SpkToolbar1->CustSpkRadioButton->isChecked());
  EXPECT_EQ(SellPrice(w), "7");  // the saved sell price, laid over the custom list
  EXPECT_FALSE(w.PricesEdited());

  EditSellPrice(w, "9");
  fs::remove(DataDir() / "userdata.csv");
  fs::create_directory(DataDir() / "userdata.csv");
  w.SpkToolbar1->ReloadButton->click();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(SellPrice(w), "9");
  EXPECT_TRUE(w.PricesEdited());
}

TEST_F(UnsavedEditsTest, WithoutEditsNothingAsks) {
  TpricoraForm& w = StartWithPrices();
  w.SpkToolbar1->ReloadButton->click();
  w.SpkToolbar1->CustSpkRadioButton->click();
  w.SpkToolbar1->FetchButton->click();
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(dialogs.save_discard_questions.empty());
}

}  // namespace
}  // namespace pricora::testing
