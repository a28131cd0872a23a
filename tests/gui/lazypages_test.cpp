// The pages that do not show at start are built when they first show, and
// keep what the loader gave them until then: a page built late shows what the
// same page built at start shows. The About and Settings windows are made at
// their first opening.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

#include "app/program.h"
#include "base/csv.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"
#include "windows/quotewindow.h"

namespace pricora::testing {
namespace {

class LazyPagesTest : public WindowTest {
 protected:
  void WriteDemoLists() {
    MakeDocuments();
    std::filesystem::create_directories(DataDir());
    for (const auto& entry : std::filesystem::directory_iterator(PRICORA_DEMO_DATA_DIR)) {
      std::filesystem::copy_file(entry.path(), DataDir() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // What a page shows, control by control: selectors and check lists with
  // their entries and choice, inputs, labels and the hint, grids, splitters.
  static std::vector<std::string> Snapshot(QWidget* page) {
    std::vector<std::string> out;
    for (QWidget* c : page->findChildren<QWidget*>()) {
      std::string line = c->objectName().toStdString() + ": ";
      if (auto* combo = qobject_cast<QComboBox*>(c)) {
        for (int i = 0; i < combo->count(); ++i) line += combo->itemText(i).toStdString() + "|";
        line += " @" + std::to_string(combo->currentIndex());
      } else if (auto* list = qobject_cast<QListWidget*>(c)) {
        for (int i = 0; i < list->count(); ++i) {
          line += list->item(i)->text().toStdString() +
                  (list->item(i)->checkState() == Qt::Checked ? "+|" : "-|");
        }
      } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
        line += std::to_string(spin->value());
      } else if (auto* grid = qobject_cast<StringGrid*>(c)) {
        line += SaveGridToCsv(grid->Table());
      } else if (auto* label = qobject_cast<QLabel*>(c)) {
        line += label->text().toStdString() + (label->isHidden() ? " (hidden)" : "");
      } else if (auto* splitter = qobject_cast<QSplitter*>(c)) {
        for (int size : splitter->sizes()) line += std::to_string(size) + "|";
      } else {
        continue;
      }
      out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Starts on the demo lists, reloads over changed ones, then shows pages 1
  // to 6 in turn, each as the user selects it; what each page shows then.
  // With `build_first` every page is built before anything is loaded.
  std::vector<std::vector<std::string>> LoadReloadAndShow(bool build_first) {
    WriteDemoLists();
    window = std::make_unique<TpricoraForm>(TestSettings(), kProgram, &dialogs, &prober);
    TpricoraForm& w = *window;
    if (build_first) {
      for (Page* page : w.findChildren<Page*>()) page->EnsureBuilt();
    }
    w.show();
    EXPECT_TRUE(WaitUntil([&w] { return !w.StartingUp(); }));
    EXPECT_GT(w.RecalculationCount(), 0);
    // Other lists: fewer Stravo sizes and add-ons, another Webnest plan,
    // no Mailshift list, and a Dealerdesk table of one plan.
    WriteData("stravo.csv",
              "serversize,S1,2 GB,50 GB,10,27,50,96\n"
              "storagesize,T1,1 TB,5,14,27,50\n"
              "storagesize,T2,2 TB,9,25,49,90\n"
              "addon,-,Backup,-,S1,3,8,15,28\n");
    WriteData("webnest.csv", "plan,Solo,30,3\nwebsupport,Gold,24,2\n");
    std::filesystem::remove(DataDir() / "mailshift.csv");
    WriteData("dealerdesk.csv",
              "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
              "Shared DB,2.5,12,4,12,10,1\r\n");
    w.SpkToolbar1->ReloadButton->click();
    EXPECT_EQ(w.DashboardSheet->IsBuilt(), true);
    for (Page* page : std::initializer_list<Page*>{w.DealerDeskSheet, w.StravoSheet,
                                                   w.MailShiftSheet, w.WebNestSheet,
                                                   w.NodeFarmSheet, w.DebugSheet}) {
      EXPECT_EQ(page->IsBuilt(), build_first) << page->objectName().toStdString();
    }
    std::vector<std::vector<std::string>> shown;
    for (int i = 1; i < 7; ++i) {
      w.PageControl1->setCurrentIndex(i);
      shown.push_back(Snapshot(w.PageControl1->widget(i)));
    }
    window.reset();
    return shown;
  }
};

TEST_F(LazyPagesTest, APageBuiltOnFirstShowShowsWhatItWouldHaveShownBuiltAtStart) {
  const auto late = LoadReloadAndShow(false);
  const auto early = LoadReloadAndShow(true);
  ASSERT_EQ(late.size(), early.size());
  for (size_t i = 0; i < late.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(late[i], early[i]);
  }
  // The figures are there: the reloaded Webnest plan, priced.
  const std::string webnest = [&] {
    std::string all;
    for (const std::string& line : late[3]) all += line + "\n";
    return all;
  }();
  EXPECT_NE(webnest.find("Solo| @0"), std::string::npos) << webnest;
  EXPECT_NE(webnest.find("webnestgrid: "), std::string::npos);
}

TEST_F(LazyPagesTest, ReachingAControlBuildsItsPageWithItsExportActions) {
  WriteDemoLists();
  TpricoraForm& w = Start();
  ASSERT_FALSE(w.StravoSheet->IsBuilt());
  // Reached from code, not shown: the page builds and fills itself.
  EXPECT_GT(w.StravoSheet->stravoServerCombo->count(), 0);
  EXPECT_TRUE(w.StravoSheet->IsBuilt());
  EXPECT_FALSE(w.StravoSheet->isVisible());
  for (StringGrid* grid : {w.DealerDeskSheet->CalculationStringGrid.get(),
                           w.StravoSheet->StravoCalculationStringGrid.get(),
                           w.MailShiftSheet->mailshiftgrid.get(), w.WebNestSheet->grid.get(),
                           w.NodeFarmSheet->grid.get()}) {
    const auto actions =
        grid->findChildren<QAction*>("ExportCsvAction", Qt::FindDirectChildrenOnly);
    EXPECT_EQ(actions.size(), 1) << grid->objectName().toStdString();
  }
}

TEST_F(WindowTest, AboutAndSettingsAreMadeAtTheirFirstOpening) {
  ProgramWindows windows(TestSettings(), kProgram, &dialogs, &prober);
  TpricoraForm& w = windows.main;
  w.show();
  ASSERT_TRUE(WaitUntil([&w] { return !w.StartingUp(); }));
  EXPECT_EQ(w.findChild<TAboutForm*>(), nullptr);
  EXPECT_EQ(w.findChild<Tsettingsform*>(), nullptr);

  w.SpkToolbar1->SpkSmallButton3->click();
  auto* about = w.findChild<TAboutForm*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  about->hide();
  w.SpkToolbar1->SpkSmallButton3->click();
  EXPECT_EQ(w.findChildren<TAboutForm*>().size(), 1);
  EXPECT_TRUE(about->isVisible());

  emit w.SpkToolbar1->SpkPaneSettings->MoreOptionsClicked();
  auto* settings = w.findChild<Tsettingsform*>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isVisible());
  // Made late, still wired: the home country reaches the main window.
  settings->HomeCountryCombo->setCurrentText("Spain");
  EXPECT_EQ(w.State().HomeCountry, "Spain");

  // The Quote and price-changes windows likewise: the ribbon's "Quote" makes
  // the first, once; closing the program asks nothing of a quote never made.
  EXPECT_FALSE(w.QuoteForm.Made());
  EXPECT_FALSE(w.PriceChangesWindow.Made());
  w.SpkToolbar1->QuoteButton->click();
  ASSERT_TRUE(w.QuoteForm.Made());
  EXPECT_TRUE(w.QuoteForm->isVisible());
  w.SpkToolbar1->QuoteButton->click();
  EXPECT_EQ(w.findChildren<QuoteWindow*>().size(), 1);
  EXPECT_FALSE(w.PriceChangesWindow.Made());
}

}  // namespace
}  // namespace pricora::testing
