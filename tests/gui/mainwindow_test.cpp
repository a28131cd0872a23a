// The main window as a reseller meets it: start-up, pages, ribbon, layout.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <functional>

#include "platform/gui/ribbon.h"
#include "platform/gui/stringgrid.h"
#include "shell/statusbar.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

TEST_F(WindowTest, StartsOnTheDashboardWithGreeceAndNoRecalculation) {
  // No Documents folder: the folders cannot be made, so nothing is loaded either.
  TpricoraForm& w = Start();
  EXPECT_EQ(w.windowTitle(), "Zorvane Reseller Calculator");
  EXPECT_EQ(w.PageControl1->currentIndex(), 0);
  EXPECT_EQ(w.RecalculationCount(), 0);
  EXPECT_EQ(w.State().SelectedVATCountry, 3);
  EXPECT_EQ(w.SpkToolbar1->VATButtonDropdown->ImageIndex(), 14);
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(root_ / "home" / "Documents"));
  EXPECT_FALSE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());

  QStringList captions;
  for (int i = 0; i < w.PageControl1->count(); ++i) captions << w.PageControl1->tabText(i);
  EXPECT_EQ(captions, QStringList({"Dashboard", "Dealerdesk", "Stravo", "Mailshift", "Webnest",
                                   "Nodefarm", "Debug"}));
  EXPECT_TRUE(w.SpkToolbar1->OfflineModeButton->isCheckable());
  EXPECT_FALSE(w.SpkToolbar1->OfflineModeButton->isChecked());
  EXPECT_TRUE(w.SpkToolbar1->StdSpkRadioButton->isChecked());
  EXPECT_FALSE(w.DealerDeskSheet->sitesSpinEdit->isEnabled());
  EXPECT_TRUE(w.Timer30S->isActive());
  EXPECT_EQ(w.Timer30S->interval(), 30000);
}

TEST_F(WindowTest, UserPageChangesRecalculateButChangesFromCodeDoNot) {
  TpricoraForm& w = Start();
  w.SelectPage(3);
  EXPECT_EQ(w.RecalculationCount(), 0);

  QTabBar* bar = w.PageControl1->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(w.PageControl1->currentIndex(), 1);
  EXPECT_EQ(w.RecalculationCount(), 1);
  EXPECT_TRUE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());

  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.PageControl1->currentIndex(), 2);
  EXPECT_EQ(w.RecalculationCount(), 2);
  // The Dealerdesk pane shows only with its page.
  EXPECT_FALSE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());
}

TEST_F(WindowTest, SpinEditsHaveTheirRangesAndStartValues) {
  TpricoraForm& w = Start();
  struct Case {
    QSpinBox* spin;
    int min, max, value;
    const char* name;
  } cases[] = {
      {w.DealerDeskSheet->clientSpinEdit, 1, 10000, 1, "Clients"},
      {w.DealerDeskSheet->dbSpinEdit, 0, 1000, 0, "Databases"},
      {w.DealerDeskSheet->sitesSpinEdit, 1, 1000, 1, "Sites"},
      {w.MailShiftSheet->mailshiftaccounts, 1, 100, 1, "eMail Accounts"},
      {w.MailShiftSheet->mailshiftdata, 1000, 100000000, 1000, "Total MB"},
      {w.WebNestSheet->accounts, 1, 100, 1, "Accounts"},
      {w.NodeFarmSheet->accounts, 1, 100, 1, "Accounts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.spin->minimum(), c.min);
    EXPECT_EQ(c.spin->maximum(), c.max);
    EXPECT_EQ(c.spin->value(), c.value);
    EXPECT_EQ(c.spin->accessibleName(), c.name);
  }
}

TEST_F(WindowTest, RightSideGridsKeepTheirWidthWhenTheWindowGrows) {
  TpricoraForm& w = Start();
  for (int page : {0, 3, 4, 5}) {
    w.SelectPage(page);
    QApplication::processEvents();
  }
  const int dashboard_before = w.DashboardSheet->dashboardgrid->width();
  w.resize(1300, 700);
  for (int page : {3, 4, 5, 0}) {
    w.SelectPage(page);
    QApplication::processEvents();
  }
  EXPECT_EQ(w.MailShiftSheet->mailshiftgrid->width(), 612);
  EXPECT_EQ(w.WebNestSheet->grid->width(), 612);
  EXPECT_EQ(w.NodeFarmSheet->grid->width(), 612);
  EXPECT_EQ(w.DashboardSheet->dashboardgrid->width(), dashboard_before + 400);
  // The message panel of the status bar follows the window, the network panel does not.
  EXPECT_EQ(w.StatusBar1->PanelAt(0).width, w.StatusBar1->width() - 60);
}

TEST_F(WindowTest, ResultGridsHaveTheirColumns) {
  TpricoraForm& w = Start();
  auto titles = [](StringGrid* g) {
    std::vector<std::pair<std::string, int>> out;
    for (const GridColumn& c : g->Table().columns) out.emplace_back(c.title, c.width);
    return out;
  };
  using V = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(titles(w.StravoSheet->StravoCalculationStringGrid), (V{{"Services & Addons", 320},
                                                      {"Month", 90},
                                                      {"Quarter", 90},
                                                      {"Semi Annual", 90},
                                                      {"Annual", 90}}));
  EXPECT_EQ(titles(w.MailShiftSheet->mailshiftgrid), (V{{"Services", 200}, {"Cost", 100}}));
  EXPECT_EQ(titles(w.WebNestSheet->grid), (V{{"Services", 300}, {"Anual", 100}, {"Monthly", 100}}));
  EXPECT_EQ(titles(w.NodeFarmSheet->grid), (V{{"Services", 300}, {"Anual", 90}, {"Monthly", 90}}));
  EXPECT_EQ(titles(w.DashboardSheet->dashboardgrid),
            (V{{"Price Data", 240}, {"Location", 150}, {"Updated On", 310}}));
  EXPECT_FALSE(w.DashboardSheet->dashboardgrid->Editable());
  EXPECT_TRUE(w.DealerDeskSheet->PriceStringGrid->Editable());
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->Table().fixed_cols, 1);
  EXPECT_EQ(w.MailShiftSheet->mailshiftgrid->Table().fixed_cols, 0);
}

TEST_F(WindowTest, StatusMessagesAreStoredWithTheirCode) {
  TpricoraForm& w = Start();
  EXPECT_TRUE(w.StatusBar1->PanelAt(0).text.isEmpty());
  w.UpdateStatus("No Network Access", 3);
  EXPECT_EQ(w.StatusBar1->PanelAt(0).text, "3No Network Access");
}

TEST_F(WindowTest, RibbonMenuEntriesDoNothingAndTheVatButtonPopsTheCountries) {
  TpricoraForm& w = Start();
  QStringList entries;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu() != nullptr) {
        entries << action->text();
        walk(action->menu());
      } else {
        entries << (action->isSeparator() ? "-" : action->text());
        action->trigger();
      }
    }
  };
  walk(w.SpkToolbar1->MainMenu);
  EXPECT_EQ(entries, QStringList({"-", "About", "Pricora", "WiKi", "About", "-", "Exit"}));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.RecalculationCount(), 0);

  w.SpkToolbar1->VATButtonDropdown->click();
  EXPECT_TRUE(w.SpkToolbar1->VATPopMenu->isVisible());
  w.SpkToolbar1->VATPopMenu->close();
  EXPECT_EQ(w.State().SelectedVATCountry, 3);
}

TEST_F(WindowTest, EveryInputCarriesAnAccessibleName) {
  TpricoraForm& w = Start();
  for (QWidget* widget : w.findChildren<QWidget*>()) {
    QString name = widget->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // The tab bar's scroll arrows and the grids' corner buttons are parts of
      // their controls, not controls of their own.
      if (qobject_cast<QTabBar*>(widget->parentWidget())) continue;
      if (qobject_cast<QTableView*>(widget->parentWidget())) continue;
      if (name.isEmpty()) name = button->text();
    } else if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QSpinBox*>(widget) &&
               !qobject_cast<StringGrid*>(widget) && !qobject_cast<QListWidget*>(widget)) {
      continue;
    }
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className() << " "
                                 << widget->objectName().toStdString();
  }
}

}  // namespace
}  // namespace pricora::testing
