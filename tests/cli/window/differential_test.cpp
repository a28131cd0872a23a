// pricora-cli against the window: for the sample price lists and a table of
// choices on every page, the command's CSV holds exactly the titles, rows and
// totals that the window's result grid shows for the same choices.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>

#include "base/csv.h"
#include "gui/window_fixture.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Titles first, then every row.
Rows GridRows(const TextGrid& grid) {
  // Starts with one empty row, so the titles have their place at rows[0] even for a grid with no
  // columns.
  Rows rows(1);
  for (int c = 0; c < grid.ColCount(); ++c) rows[0].push_back(grid.ColumnTitle(c));
  // Starts at 1 because the titles already stand at index 0 of the result.
  for (int r = 1; r < grid.RowCount(); ++r) rows.push_back(grid.RowCells(r));
  return rows;
}

// The order matters: ChooseCountry uses a name's position here as the position of its action in
// the VAT menu, so both must list the countries alike.
const std::vector<std::string> kCountries = {"Finland", "France", "Germany", "Greece",
                                             "Ireland", "Spain",  "Sweden",  "UK"};

// Each test makes its choices in the running window, passes the same choices to the command as
// arguments, and compares both results as GridRows. The two programs share nothing but the data
// folder.
class CliDifferentialTest : public WindowTest {
 protected:
  // The price lists and the user's prices are all on disk before Start(). copy_file throws when
  // its target exists, so userdata.csv is written after the copying and the data folder must not
  // yet hold the lists.
  void SetUp() override {
    MakeDocuments();
    fs::create_directories(DataDir());
    for (const auto& entry : fs::directory_iterator(PRICORA_DEMO_DATA_DIR)) {
      fs::copy_file(entry.path(), DataDir() / entry.path().filename());
    }
    // The user's own sell prices lie over the Dealerdesk list in both programs.
    WriteData("userdata.csv", ",\r\n3.99,40\r\n5,60\r\n");
    Start();
    ASSERT_TRUE(dialogs.messages.empty());
  }

  // The rows of the command's CSV output.
  Rows Cli(QStringList args) {
    // args is a copy, so the options every call needs can be appended without changing the
    // caller's list.
    args << "--data" << QString::fromStdString(DataDir().string()) << "--format" << "csv";
    QProcess process;
    process.start(PRICORA_CLI_PROGRAM, args);
    // EXPECT rather than ASSERT, since ASSERT only works in functions returning void. After a
    // timeout or an error exit the function still returns whatever rows the output gave.
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    TextGrid grid;
    // The output is read back into a grid, so cell texts are compared and not the quoting or line
    // ends of the CSV.
    LoadGridFromCsv(grid, process.readAllStandardOutput().toStdString());
    return GridRows(grid);
  }

  void ShowPage(const QString& caption) {
    for (int i = 0; i < window->PageControl1->count(); ++i) {
      if (window->PageCaption(i) == caption) window->PageControl1->setCurrentIndex(i);
    }
    // A caption that no page has leaves the former page current, which this check reports.
    ASSERT_EQ(window->PageCaption(window->PageControl1->currentIndex()), caption);
  }
  void ChooseCountry(const std::string& country) {
    // The name must be in kCountries: "Greece" gives 3 and so the fourth action, while an unknown
    // name would give 8, past the last country.
    const auto at = std::find(kCountries.begin(), kCountries.end(), country) - kCountries.begin();
    window->VATMenuItemClick(window->SpkToolbar1->VATPopMenu->actions().at(at));
  }
  static void Select(QComboBox* combo, const std::string& text) {
    const int index = combo->findText(QString::fromStdString(text));
    // findText returns -1 for a missing text, and setting that index would clear the choice.
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
  }
  // Sets every item, not just the named ones, so an empty list of names clears all ticks.
  static void Tick(QListWidget* list, const std::vector<std::string>& names) {
    for (int i = 0; i < list->count(); ++i) {
      const bool on = std::find(names.begin(), names.end(), list->item(i)->text().toStdString()) !=
                      names.end();
      list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
  }
};

TEST_F(CliDifferentialTest, Dealerdesk) {
  ShowPage("Dealerdesk");
  for (auto [clients, databases] : {std::pair{1, 0}, {3, 45}, {7, 3}, {10000, 1000}}) {
    // A spin box clamps values to its range, so the numbers in the table must lie within it, or
    // the window would price other amounts than the command.
    window->DealerDeskSheet->clientSpinEdit->setValue(clients);
    window->DealerDeskSheet->dbSpinEdit->setValue(databases);
    EXPECT_EQ(Cli({"price", "dealerdesk", "--clients", QString::number(clients), "--db",
                   QString::number(databases)}),
              GridRows(window->DealerDeskSheet->CalculationStringGrid->Table()))
        << clients << " clients, " << databases << " databases";
  }
}

TEST_F(CliDifferentialTest, Stravo) {
  const struct {
    std::string server, storage;
    std::vector<std::string> addons, integrations;
    std::string country;
  } cases[] = {
      {"S1", "T1", {}, {}, "Greece"},
      {"S2", "T4", {"Monitoring"}, {}, "Spain"},
      {"S1", "T1", {"Private Network"}, {"Mail Archive"}, "Germany"},
      {"S4", "T8", {"Daily Backup", "Monitoring", "Snapshots"},
       {"Desktop Sync", "Media Library"}, "UK"},
  };
  ShowPage("Stravo");
  StravoPage* page = window->StravoSheet;
  for (const auto& c : cases) {
    ChooseCountry(c.country);
    // Ticks of the case before are cleared first, so none is set while server and storage change;
    // this case's own ticks follow those choices.
    Tick(page->StravoAddonsCheckListBox, {});
    Tick(page->StravoIntegrationsCheckListBox, {});
    Select(page->stravoServerCombo, c.server);
    Select(page->stravoStorageCombo, c.storage);
    Tick(page->StravoAddonsCheckListBox, c.addons);
    Tick(page->StravoIntegrationsCheckListBox, c.integrations);
    QStringList args = {"price", "stravo", "--server", QString::fromStdString(c.server),
                        "--storage", QString::fromStdString(c.storage), "--vat",
                        QString::fromStdString(c.country)};
    // The option is repeated for each name: the last case passes --addon three times and
    // --integration twice, the first case neither.
    for (const std::string& a : c.addons) args << "--addon" << QString::fromStdString(a);
    for (const std::string& i : c.integrations) args << "--integration" << QString::fromStdString(i);
    EXPECT_EQ(Cli(args), GridRows(page->StravoCalculationStringGrid->Table()))
        << c.server << " " << c.storage;
  }
}

TEST_F(CliDifferentialTest, Mailshift) {
  ShowPage("Mailshift");
  // The first element fixes the type as two ints and a const char*, which the other braces are
  // converted to. The largest size, 100000000, still fits an int.
  for (auto [accounts, megabytes, country] :
       {std::tuple{1, 1000, "Greece"}, {10, 25000, "Ireland"}, {100, 100000000, "Sweden"},
        {33, 1500, "Finland"}}) {
    ChooseCountry(country);
    window->MailShiftSheet->mailshiftaccounts->setValue(accounts);
    window->MailShiftSheet->mailshiftdata->setValue(megabytes);
    EXPECT_EQ(Cli({"price", "mailshift", "--accounts", QString::number(accounts), "--megabytes",
                   QString::number(megabytes), "--vat", country}),
              GridRows(window->MailShiftSheet->mailshiftgrid->Table()))
        << accounts << " accounts, " << megabytes << " MB";
  }
}

TEST_F(CliDifferentialTest, WebnestAndNodefarm) {
  const struct {
    const char* page;
    std::string plan, support;
    int accounts;
    std::string country;
  } cases[] = {
      {"Webnest", "Basic", "None", 1, "Greece"},   {"Webnest", "Agency", "Platinum", 3, "France"},
      {"Webnest", "Pro", "Gold", 100, "Ireland"},  {"Nodefarm", "Node S", "None", 1, "Greece"},
      {"Nodefarm", "Node XL", "Care", 5, "UK"},    {"Nodefarm", "Node M", "None", 42, "Spain"},
  };
  for (const auto& c : cases) {
    // Both pages are of one type, so the same steps serve either. The name is made a std::string
    // because comparing two char pointers would compare addresses.
    PlanPage* page = std::string(c.page) == "Webnest" ? window->WebNestSheet : window->NodeFarmSheet;
    ShowPage(c.page);
    ChooseCountry(c.country);
    Select(page->plans, c.plan);
    Select(page->support, c.support);
    page->accounts->setValue(c.accounts);
    // The command takes the page name in lower case, so "Webnest" becomes "webnest".
    EXPECT_EQ(Cli({"price", QString(c.page).toLower(), "--plan", QString::fromStdString(c.plan),
                   "--support", QString::fromStdString(c.support), "--accounts",
                   QString::number(c.accounts), "--vat", QString::fromStdString(c.country)}),
              GridRows(page->grid->Table()))
        << c.page << " " << c.plan;
  }
}

TEST_F(CliDifferentialTest, Dashboard) {
  // The list disappears after the window has started, so the dashboard must be updated before its
  // grid is read. The command is a new process and meets the folder as it is now.
  fs::remove(DataDir() / "mailcast.csv");
  window->UpdateDashboard();
  Rows cli = Cli({"lists"});
  Rows shown = GridRows(window->DashboardSheet->dashboardgrid->Table());
  // Differing row counts end the test here, before the cells are compared.
  ASSERT_EQ(cli.size(), shown.size());
  EXPECT_EQ(cli, shown);
}

}  // namespace
}  // namespace pricora::testing
