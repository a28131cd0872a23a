// The VAT modes beside the country (VAT Excempt, Local VAT, VIES), and what the
// window remembers between runs: the country and its mode, the home country,
// its place and size, the last page and the start-up fetch.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

using Row = std::vector<std::string>;

class VatModesTest : public WindowTest {
 protected:
  TpricoraForm& StartOnMailshift() {
    MakeDocuments();
    WriteData("dealerdesk.csv", "Plan,DB\r\n");
    WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
    TpricoraForm& w = Start();
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    w.MailShiftSheet->mailshiftaccounts->setValue(10);
    w.MailShiftSheet->mailshiftdata->setValue(25000);  // 57.5 net
    return w;
  }
  // The VAT row and the total row of the Mailshift block.
  static std::vector<Row> Block(const TpricoraForm& w) {
    const TextGrid& t = w.MailShiftSheet->mailshiftgrid->Table();
    return {t.RowCells(t.RowCount() - 2), t.RowCells(t.RowCount() - 1)};
  }
  std::filesystem::path ConfigFile() const {
    return root_ / "home" / ".config" / "Zorvane" / "pricora.conf";
  }
  // Closes the window as the user does and starts the next run.
  TpricoraForm& Restart() {
    window->close();
    window.reset();
    return Start();
  }
};

TEST_F(VatModesTest, TheModesExcludeEachOtherAndReplaceTheCountrysRate) {
  TpricoraForm& w = StartOnMailshift();
  PricoraRibbon* r = w.SpkToolbar1;
  w.SetHomeCountry("Germany");
  const struct {
    QAbstractButton* pressed;
    std::vector<Row> block;
    const char* status;
    bool exempt, local, vies;
  } steps[] = {
      {r->VATExcemptSmallButton,
       {{"VAT exempt", "0"}, {"Total Cost", "57.5"}},
       "0VAT exempt",
       true,
       false,
       false},
      {r->SpkCheckbox1,
       {{"Local VAT 19%", "10.93"}, {"Total Cost (with 19% VAT)", "68.43"}},
       "0Local VAT: Germany, 19%",
       false,
       true,
       false},
      {r->SpkCheckbox2,
       {{"Reverse charge (VAT paid by the customer)", "0"}, {"Total Cost", "57.5"}},
       "0Reverse charge (VAT paid by the customer)",
       false,
       false,
       true},
      // Pressing the pressed one again goes back to the country's rate.
      {r->SpkCheckbox2,
       {{"VAT 24%", "13.8"}, {"Total Cost (with 24% VAT)", "71.3"}},
       "0VAT: Greece, 24%",
       false,
       false,
       false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.status);
    const int before = w.RecalculationCount();
    step.pressed->click();
    EXPECT_EQ(Block(w), step.block);
    EXPECT_EQ(w.CodedStatus().toStdString(), step.status);
    EXPECT_EQ(r->VATExcemptSmallButton->isChecked(), step.exempt);
    EXPECT_EQ(r->SpkCheckbox1->isChecked(), step.local);
    EXPECT_EQ(r->SpkCheckbox2->isChecked(), step.vies);
    EXPECT_EQ(w.RecalculationCount(), before + 1);
  }
  // Local VAT charges the home country's rate whatever country is chosen.
  r->SpkCheckbox1->click();
  r->VATPopMenu->actions()[7]->trigger();  // UK
  EXPECT_EQ(Block(w), (std::vector<Row>{{"Local VAT 19%", "10.93"},
                                        {"Total Cost (with 19% VAT)", "68.43"}}));
  w.SetHomeCountry("Finland");
  EXPECT_EQ(Block(w)[0], (Row{"Local VAT 24%", "13.8"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VatModesTest, TheMenuShowsRatesAndChecksTheChosenCountry) {
  TpricoraForm& w = Start();
  const QList<QAction*> entries = w.SpkToolbar1->VATPopMenu->actions();
  QStringList captions;
  for (QAction* a : entries) captions << a->text();
  EXPECT_EQ(captions, QStringList({"Finland \u2013 24%", "France \u2013 20%", "Germany \u2013 19%",
                                   "Greece \u2013 24%", "Ireland \u2013 23%", "Spain \u2013 21%",
                                   "Sweden \u2013 25%", "UK \u2013 20%"}));
  auto checked = [&] {
    std::vector<int> on;
    for (int i = 0; i < entries.size(); ++i) {
      if (entries[i]->isChecked()) on.push_back(i);
    }
    return on;
  };
  EXPECT_EQ(checked(), std::vector<int>{3});
  entries[2]->trigger();
  EXPECT_EQ(checked(), std::vector<int>{2});
  EXPECT_EQ(w.CodedStatus(), "0VAT: Germany, 19%");
}

TEST_F(VatModesTest, TheNextRunStartsWithWhatThisOneChose) {
  TpricoraForm& first = Start();
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));  // nothing chosen, nothing written
  first.SpkToolbar1->VATPopMenu->actions()[7]->trigger();
  first.SpkToolbar1->VATExcemptSmallButton->click();
  first.SetHomeCountry("Spain");
  first.setGeometry(20, 50, 760, 500);
  first.SelectPage(4);

  TpricoraForm& second = Restart();
  EXPECT_EQ(second.State().SelectedVATCountry, 7);
  EXPECT_EQ(second.State().SelectedVATMode, VatMode::kExempt);
  EXPECT_EQ(second.State().HomeCountry, "Spain");
  EXPECT_EQ(second.SpkToolbar1->VATButtonDropdown->ImageIndex(), 18);
  EXPECT_TRUE(second.SpkToolbar1->VATPopMenu->actions()[7]->isChecked());
  EXPECT_TRUE(second.SpkToolbar1->VATExcemptSmallButton->isChecked());
  EXPECT_EQ(second.size(), QSize(760, 500));
  // "Last Used Tab" is not ticked: the run opens on the Dashboard.
  EXPECT_EQ(second.PageControl1->currentIndex(), 0);
  second.SelectPage(5);
  window->close();
  window.reset();

  // The file is read once, at the start: a line added by hand counts from
  // the next run on.
  std::ofstream(ConfigFile(), std::ios::app) << "[startup]\nlast_used_tab=true\n";
  EXPECT_EQ(Start().PageControl1->currentIndex(), 5);
}

TEST_F(VatModesTest, AMissingOrDamagedFileGivesTheFirstStartDefaults) {
  for (const char* text :
       {"\x01\x02[[[\n=\n", "[vat]\ncountry=Atlantis\nmode=sometimes\nhome_country=Mars\n"
                            "[window]\ngeometry=@ByteArray(xyz)\npage=99\n"
                            "[startup]\nlast_used_tab=true\n"}) {
    SCOPED_TRACE(text);
    std::filesystem::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile(), std::ios::binary | std::ios::trunc) << text;
    TpricoraForm& w = Start();
    EXPECT_EQ(w.State().SelectedVATCountry, 3);
    EXPECT_EQ(w.State().SelectedVATMode, VatMode::kCountry);
    EXPECT_EQ(w.State().HomeCountry, "Greece");
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.size(), QSize(900, 600));
    window.reset();
  }
}

}  // namespace
}  // namespace pricora::testing
