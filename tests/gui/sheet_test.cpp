// The printed sheet and its PDF, the print dialog, and the window with the VAT
// of every country.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>

#include "export_fixture.h"
#include "widgets/ribbon.h"
#include "widgets/placement.h"
#include "windows/vatcountriesform.h"

namespace pricora::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A line of `text` that holds `cells` in order, separated by spaces only.
bool HasRow(const std::string& text, const std::vector<std::string>& cells) {
  // Empty cells leave no trace in extracted text, so they are skipped here. Each other cell is
  // escaped, because a label such as "Total Cost (with 24% VAT)" has brackets that would otherwise
  // act as a group.
  QStringList parts;
  for (const std::string& cell : cells) {
    if (!cell.empty()) parts << QRegularExpression::escape(QString::fromStdString(cell));
  }
  const QString pattern = "^\\s*" + parts.join("\\s+") + "\\s*$";
  // The multiline option lets ^ and $ match at line ends, so the cells must make up the line from
  // end to end. A search for "Plan 1" followed by its amounts is therefore not met by the line of
  // "Plan 12".
  return QRegularExpression(pattern, QRegularExpression::MultilineOption)
      .match(QString::fromStdString(text))
      .hasMatch();
}

// The right edge, in points, of each word of the PDF that equals one of `words`.
std::map<std::string, std::vector<double>> RightEdges(const std::string& bbox_html,
                                                      const std::vector<std::string>& words) {
  std::map<std::string, std::vector<double>> edges;
  // Group 1 is xMax, the right edge, and group 2 is the word itself. The expression is static, so
  // it is built once for all calls.
  static const QRegularExpression word(
      R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  auto it = word.globalMatch(QString::fromStdString(bbox_html));
  while (it.hasNext()) {
    const auto m = it.next();
    const std::string text = m.captured(2).toStdString();
    // A word that was asked for but not found gets no key at all, so callers must check the size
    // of the map before they use at().
    if (std::find(words.begin(), words.end(), text) != words.end()) {
      edges[text].push_back(m.captured(1).toDouble());
    }
  }
  return edges;
}

// Saves the sheet of each of five pages through the page's own action, then reads the file back
// with command-line PDF tools. What is expected in the table part comes from the grid itself, so
// only the input and VAT lines are spelled out in the cases.
TEST_F(ExportTest, PdfSheetHoldsPageInputsEveryRowAndTheVAT) {
  TpricoraForm& w = StartOnMailshift();
  // The first item of each list is what the Stravo case later expects as "Add-ons: Backup" and
  // "Integrations: Sync".
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  w.StravoSheet->StravoIntegrationsCheckListBox->item(0)->setCheckState(Qt::Checked);
  const struct {
    // Index of the page in PageControl1. It is used both to show the page and to fetch its widget,
    // so it must belong to the same page as the grid beside it.
    int page;
    StringGrid* grid;
    const char* name;
    std::vector<std::string> inputs;
    // Null where the case has no VAT line to look for. The check is then left out; the sheet is
    // not tested for the absence of such a line.
    const char* vat;
  } cases[] = {
      {0, w.DashboardSheet->dashboardgrid, "Dashboard", {}, nullptr},
      {1,
       w.DealerDeskSheet->CalculationStringGrid,
       "Dealerdesk",
       {"1 client, 0 databases", "Prices: Standard Pricing"},
       nullptr},
      {2,
       w.StravoSheet->StravoCalculationStringGrid,
       "Stravo",
       {"Server size: S2", "Storage size: T1", "Add-ons: Backup", "Integrations: Sync"},
       "VAT: Greece, 24%"},
      {3,
       w.MailShiftSheet->mailshiftgrid,
       "Mailshift",
       {"10 e-mail accounts, 25000 MB"},
       "VAT: Greece, 24%"},
      {4,
       w.WebNestSheet->grid,
       "Webnest",
       {"1 account, plan Basic", "Support plan: None"},
       "VAT: Greece, 24%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPage(w, c.page);
    const auto pdf = OutDir() / (std::string(c.name) + ".pdf");
    // The answer for the save dialog must be in place before the action is triggered, as the
    // export asks for the path while it runs.
    dialogs.save_as = QString::fromStdString(pdf.string());
    Action(c.grid, "SavePdfAction")->trigger();
    // A message to the user would mean that the export had something to report, so the test stops
    // before it reads a file that may not exist.
    ASSERT_TRUE(dialogs.messages.empty());
    // The proposed path is independent of the answer given above: the dialog suggests the home
    // Documents folder and a dated name, while the file itself goes to OutDir().
    EXPECT_EQ(
        dialogs.save_questions.back().proposed.toStdString(),
        (root_ / "home" / "Documents" / (std::string(c.name) + "-" + Today() + ".pdf")).string());

    const std::string info = Run("pdfinfo '" + pdf.string() + "'");
    EXPECT_TRUE(HasRow(info, {"Pages:", "1"})) << info;
    EXPECT_TRUE(HasRow(info, {"Page size:", "595 x 842 pts (A4)"})) << info;

    const std::string text = PdfText(pdf);
    EXPECT_TRUE(HasRow(text, {"Pricora", Today()})) << text;
    EXPECT_TRUE(HasRow(text, {c.name})) << text;
    for (const std::string& line : c.inputs) EXPECT_TRUE(HasRow(text, {line})) << text;
    if (c.vat) {
      EXPECT_TRUE(HasRow(text, {c.vat})) << text;
    }
    // Money on paper has two decimals (the Dashboard holds none).
    const Page* page = static_cast<const Page*>(w.PageControl1->widget(c.page));
    // The expected rows go through the same two-decimal conversion as the paper, guided by the
    // amounts the page reports. Comparing with the raw grid would fail wherever it shows "20" and
    // the sheet "20.00".
    const TextGrid shown =
        c.page == 0 ? c.grid->Table()
                    : WithAmountsInTwoDecimals(c.grid->Table(), page->ShownAmounts());
    std::vector<std::string> titles;
    for (int col = 0; col < shown.ColCount(); ++col) titles.push_back(shown.ColumnTitle(col));
    EXPECT_TRUE(HasRow(text, titles)) << text;
    // Row 0 holds the titles, so more than one row is needed. Without this check an empty table
    // would pass, since the loop below would have nothing to compare.
    ASSERT_GT(shown.RowCount(), 1);
    for (int r = 1; r < shown.RowCount(); ++r) {
      EXPECT_TRUE(HasRow(text, shown.RowCells(r))) << "row " << r << "\n" << text;
    }
  }
}

// Finds the place of each amount in the finished PDF instead of asking the drawing code, so it
// covers the fonts and column widths really used.
TEST_F(ExportTest, AmountsOnTheSheetAreRightAligned) {
  TpricoraForm& w = StartOnMailshift();
  const auto pdf = OutDir() / "mail.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  Action(w.MailShiftSheet->mailshiftgrid, "SavePdfAction")->trigger();
  // The -bbox option writes every word with its coordinates. The amounts belong together: 20.00 +
  // 37.50 = 57.50, 24% of that is 13.80, and the total is 71.30.
  const auto edges = RightEdges(Run("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null"),
                                {"Cost", "20.00", "37.50", "57.50", "13.80", "71.30"});
  // All six words must have been found, or at("20.00") below would throw.
  ASSERT_EQ(edges.size(), 6u);
  // Each amount once; "Cost" also ends the labels "Final Cost" and "Total Cost".
  const double right = edges.at("20.00").at(0);
  for (const auto& [word, xs] : edges) {
    if (word != "Cost") {
      ASSERT_EQ(xs.size(), 1u) << word;
    }
    // One matching edge is enough, which matters only for "Cost": its column title must line up,
    // while the same word at the end of a row label lies elsewhere. Half a point of tolerance
    // absorbs rounding in the coordinates.
    EXPECT_TRUE(
        std::any_of(xs.begin(), xs.end(), [&](double x) { return std::abs(x - right) < 0.5; }))
        << word << " ends at " << xs[0] << ", not at " << right;
  }
}

TEST_F(ExportTest, LongTablesGoOnNumberedPagesWithTheirTitles) {
  TpricoraForm& w = StartWithPrices();
  std::string prices = "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n";
  // The plans differ only in their names, so the row of each one can be told apart in the text of
  // the PDF.
  for (int i = 1; i <= 120; ++i) prices += "Plan " + std::to_string(i) + ",2.5,12,4,12,10,1\r\n";
  WriteData("dealerdesk.csv", prices);
  // The window has already started with other prices, so the new file has to be loaded explicitly
  // before the page is shown and printed.
  w.DoLoadPrices();
  ShowPage(w, 1);
  const auto pdf = OutDir() / "long.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  Action(w.DealerDeskSheet->CalculationStringGrid, "SavePdfAction")->trigger();
  const std::string info = Run("pdfinfo '" + pdf.string() + "'");
  const std::string text = PdfText(pdf);
  // pdftotext ends each page with a form feed, so counting them gives the number of pages. The
  // count is checked against pdfinfo below.
  const int pages = std::count(text.begin(), text.end(), '\f');
  // With a single page the checks of numbering and repeated titles would prove nothing.
  ASSERT_GE(pages, 2) << info;
  EXPECT_TRUE(HasRow(info, {"Pages:", std::to_string(pages)})) << info;
  EXPECT_NE(text.find("Page 1 of " + std::to_string(pages)), std::string::npos);
  EXPECT_NE(text.find("Page " + std::to_string(pages) + " of "), std::string::npos);
  // The titles head every page; every plan is there once.
  size_t titles = 0;
  // The search resumes one character after each hit, so every occurrence is counted and the loop
  // ends at npos.
  for (size_t at = text.find("DB/Month (Sell)"); at != std::string::npos;
       at = text.find("DB/Month (Sell)", at + 1)) {
    ++titles;
  }
  EXPECT_EQ(titles, static_cast<size_t>(pages));
  const TextGrid paper = WithAmountsInTwoDecimals(w.DealerDeskSheet->CalculationStringGrid->Table(),
                                                  w.DealerDeskSheet->ShownAmounts());
  // Table rows 1 to 120 are the plans, as row 0 is the title row. Because HasRow matches whole
  // lines, a row lost at a page break cannot be hidden by a similar one.
  for (int i = 1; i <= 120; ++i) {
    EXPECT_TRUE(HasRow(text, paper.RowCells(i))) << i;
  }
}

TEST_F(ExportTest, PrintGoesThroughThePrintDialog) {
  TpricoraForm& w = StartOnMailshift();
  StringGrid* grid = w.MailShiftSheet->mailshiftgrid;
  // The shortcut is sent as a key press, so the window must be active and the grid must have the
  // focus for Ctrl+P to reach its action.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  grid->setFocus();

  dialogs.print_to.clear();  // cancelled: nothing printed
  QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(dialogs.print_questions, 1);
  // Checked before the second attempt, while the folder must still be empty; afterwards it holds
  // printed.pdf.
  EXPECT_TRUE(test_support::FileNames(OutDir()).empty());

  const auto printed = OutDir() / "printed.pdf";
  dialogs.print_to = QString::fromStdString(printed.string());
  QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
  // The counter runs on from the cancelled attempt, so 2 means that the second key press asked
  // exactly once.
  EXPECT_EQ(dialogs.print_questions, 2);
  const std::string text = PdfText(printed);
  EXPECT_TRUE(HasRow(text, {"Mailshift"})) << text;
  EXPECT_TRUE(HasRow(text, {"10 e-mail accounts, 25000 MB"})) << text;
  EXPECT_TRUE(HasRow(text, {"Total Cost (with 24% VAT)", "71.30"})) << text;
  EXPECT_TRUE(dialogs.messages.empty());
  // The dialog proposes the name Export and Save as PDF propose, and where
  // no printer is set up, their folder too.
  EXPECT_EQ(dialogs.print_document.toStdString(), "Mailshift-" + Today());
  // This check depends on the machine: where a printer is installed, the proposed path is not
  // tested.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    EXPECT_EQ(dialogs.print_proposed.toStdString(),
              (root_ / "home" / "Documents" / ("Mailshift-" + Today() + ".pdf")).string());
  }
}

// On paper money reads as money, two decimals; the page keeps its own cells.
TEST_F(ExportTest, ASheetShowsAmountsWithTwoDecimals) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  StringGrid* grid = w.StravoSheet->StravoCalculationStringGrid;
  const auto pdf = OutDir() / "Stravo.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  Action(grid, "SavePdfAction")->trigger();
  const std::string text = PdfText(pdf);
  // The last two rows follow from the totals before VAT. For the first period that is 28: 24%
  // gives 6.72, and 28 + 6.72 = 34.72. For the last it is 270, with 64.80 and 334.80.
  for (const std::vector<std::string>& row :
       {std::vector<std::string>{"S2", "20.00", "54.00", "100.00", "192.00"},
        {"Backup", "3.00", "8.00", "15.00", "28.00"},
        {"VAT 24%", "6.72", "18.24", "34.08", "64.80"},
        {"Total Cost (with 24% VAT)", "34.72", "94.24", "176.08", "334.80"}}) {
    EXPECT_TRUE(HasRow(text, row)) << text;
  }
  // The export must format a copy. If it wrote its two decimals back into the grid, this row would
  // read "20.00" instead of "20".
  EXPECT_EQ(grid->Table().RowCells(1),
            (std::vector<std::string>{"S2", "20", "54", "100", "192"}));
}

// Returns copies of the rows below the titles, so a result kept from earlier does not change with
// the grid and can serve as a snapshot.
Rows RowsOf(const StringGrid* grid) {
  Rows rows;
  for (int r = 1; r < grid->Table().RowCount(); ++r) rows.push_back(grid->Table().RowCells(r));
  return rows;
}

// Takes a row in table numbering, where 0 is the title row. The model has no title row, hence row
// - 1. Only the first cell is looked at.
bool IsBold(const StringGrid* grid, int row) {
  return grid->model()->index(row - 1, 0).data(Qt::FontRole).value<QFont>().bold();
}

// Opens the window from the Mailshift grid, checks its figures, and then changes the country and
// an input while it stays open, to see that it follows.
TEST_F(ExportTest, VATInAllCountriesForAMailshiftTotal) {
  TpricoraForm& w = StartOnMailshift();
  Action(w.MailShiftSheet->mailshiftgrid, "VATAllCountriesAction")->trigger();
  TVATCountriesForm* form = w.Exports->VATCountriesForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  StringGrid* grid = form->VATCountriesGrid;
  // The cost before VAT is 57.5. Germany shows the rounding: 19% is 10.925, shown as 10.93, and
  // the sum 68.425 is shown as 68.43. Trailing zeros are dropped, so France reads 11.5 and 69.
  EXPECT_EQ(RowsOf(grid), (Rows{{"Finland", "24", "13.8", "71.3"},
                                {"France", "20", "11.5", "69"},
                                {"Germany", "19", "10.93", "68.43"},
                                {"Greece", "24", "13.8", "71.3"},
                                {"Ireland", "23", "13.23", "70.73"},
                                {"Spain", "21", "12.08", "69.58"},
                                {"Sweden", "25", "14.38", "71.88"},
                                {"UK", "20", "11.5", "69"}}));
  // Rows are counted from 1 below the titles: Greece, the country in force, is row 4 and the UK is
  // row 8.
  EXPECT_TRUE(IsBold(grid, 4));
  EXPECT_FALSE(IsBold(grid, 8));
  EXPECT_EQ(form->ChosenLabel->text(), "The selected country, Greece, is shown in bold.");

  // It copies like any grid.
  grid->selectAll();
  grid->CopyAction->trigger();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
      "Country\tVAT Rate (%)\tCost VAT\tCost with VAT\nFinland\t24\t13.8\t71.3\n"));

  // While open it follows the page: another country, then another input.
  QMenu* countries = w.SpkToolbar1->VATPopMenu;
  // Menu actions are counted from 0, so index 7 is the eighth country, the UK, which is row 8 of
  // the grid.
  w.VATMenuItemClick(countries->actions().at(7));
  EXPECT_TRUE(IsBold(grid, 8));
  EXPECT_FALSE(IsBold(grid, 4));
  EXPECT_EQ(form->ChosenLabel->text(), "The selected country, UK, is shown in bold.");
  // The eleventh account raises the cost from 57.5 to 59.5. For Greece the VAT becomes 14.28 and
  // the sum 73.78, without the window being opened again.
  w.MailShiftSheet->mailshiftaccounts->setValue(11);
  EXPECT_EQ(grid->Table().RowCells(4),
            (std::vector<std::string>{"Greece", "24", "14.28", "73.78"}));
}

TEST_F(ExportTest, VATInAllCountriesOfStravoHasTwoColumnsPerAmount) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  // Calls the export object directly instead of through the action of the grid. The result is
  // asserted because the form is used without a null check just below.
  ASSERT_TRUE(w.Exports->ShowVATInAllCountries(
      {w.StravoSheet->StravoCalculationStringGrid, "Stravo", nullptr, true, nullptr}));
  StringGrid* grid = w.Exports->VATCountriesForm()->VATCountriesGrid;
  std::vector<std::string> titles;
  for (int col = 0; col < grid->Table().ColCount(); ++col) {
    titles.push_back(grid->Table().ColumnTitle(col));
  }
  // Two columns for the country and its rate, then a pair for each of the four periods, VAT first
  // and the amount with VAT second: ten in all.
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Country", "VAT Rate (%)", "Month VAT", "Month with VAT",
                                      "Quarter VAT", "Quarter with VAT", "Semi Annual VAT",
                                      "Semi Annual with VAT", "Annual VAT", "Annual with VAT"}));
  // The totals 28, 76, 142 and 270, as the totals rows show them.
  EXPECT_EQ(grid->Table().RowCells(3),
            (std::vector<std::string>{"Germany", "19", "5.32", "33.32", "14.44", "90.44", "26.98",
                                      "168.98", "51.3", "321.3"}));
  // At Greece's 24% the first pair is 6.72 and 34.72, the same figures that the VAT and total rows
  // of the Stravo sheet show.
  EXPECT_EQ(grid->Table().RowCells(4),
            (std::vector<std::string>{"Greece", "24", "6.72", "34.72", "18.24", "94.24", "34.08",
                                      "176.08", "64.8", "334.8"}));
}

// Every column of the widest table as wide as its title and figures, and the
// window no wider than the screen.
TEST_F(ExportTest, VATInAllCountriesFitsItsColumnsAndTheScreen) {
  // Stravo with its four periods gives ten columns, which makes this the hard case for the width
  // of the window.
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 2);
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  Action(w.StravoSheet->StravoCalculationStringGrid, "VATAllCountriesAction")->trigger();
  TVATCountriesForm* form = w.Exports->VATCountriesForm();
  ASSERT_TRUE(form != nullptr && form->isVisible());
  StringGrid* grid = form->VATCountriesGrid;
  // Titles are measured in the font of the header and cells in that of the grid, since the two may
  // differ.
  const QFontMetrics titles(grid->horizontalHeader()->font());
  for (int col = 0; col < grid->Table().ColCount(); ++col) {
    const QString title = QString::fromStdString(grid->Table().ColumnTitle(col));
    // Strictly greater, because a column exactly as wide as its text would leave no room for the
    // margins.
    EXPECT_GT(grid->columnWidth(col), titles.horizontalAdvance(title)) << title.toStdString();
    for (int row = 1; row < grid->Table().RowCount(); ++row) {
      const QString cell = grid->Cell(col, row);
      EXPECT_GT(grid->columnWidth(col), grid->fontMetrics().horizontalAdvance(cell));
    }
  }
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_LE(form->frameGeometry().width(), screen.width());
  // The frame geometry includes title bar and borders, and the available geometry leaves out space
  // the desktop reserves, such as a task bar. The width is checked separately above so that a
  // failure shows the two numbers.
  EXPECT_TRUE(screen.contains(form->frameGeometry()));
  if (const char* out = std::getenv("PRICORA_SCREENSHOT_DIR"); out != nullptr && *out != '\0') {
    form->grab().save(QString(out) + "/vat-all-countries-stravo.png");
  }
}

// Beside the main window where there is room: right, else left, else as far
// right as the screen allows; always on the screen.
TEST(BesideOwner, RightLeftOrAsFarRightAsTheScreenAllows) {
  // BesideOwner works on plain rectangles, so this test needs neither a window nor the fixture.
  const QRect screen(0, 0, 1920, 1080);
  // First case: the owner ends at 100 + 900 = 1000 and 1000 + 700 fits in 1920. Second: the right
  // has no room, so 900 - 700 = 200. Third: neither side fits, so 1920 - 700 = 1220. A window
  // wider than the screen starts at 0, and a low owner has its top moved up to 1080 - 400 = 680.
  const struct {
    const char* name;
    QRect owner;
    QSize size;
    QPoint expected;
  } cases[] = {
      {"room on the right", {100, 50, 900, 600}, {700, 400}, {1000, 50}},
      {"room on the left only", {900, 50, 900, 600}, {700, 400}, {200, 50}},
      {"room on neither side", {400, 50, 1100, 600}, {700, 400}, {1220, 50}},
      {"wider than the screen", {400, 50, 900, 600}, {2000, 400}, {0, 50}},
      {"owner low on the screen", {100, 900, 900, 600}, {700, 400}, {1000, 680}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BesideOwner(c.owner, c.size, screen), c.expected);
  }
}

// Takes a snapshot of seven grids, triggers their actions, and compares. It guards the rule that
// copying, exporting and printing only read the figures.
TEST_F(ExportTest, TakingFiguresOutChangesNoFigure) {
  TpricoraForm& w = StartOnMailshift();
  std::vector<StringGrid*> grids = {w.DashboardSheet->dashboardgrid,
                                    w.DealerDeskSheet->PriceStringGrid,
                                    w.DealerDeskSheet->CalculationStringGrid,
                                    w.StravoSheet->StravoCalculationStringGrid,
                                    w.MailShiftSheet->mailshiftgrid,
                                    w.WebNestSheet->grid,
                                    w.NodeFarmSheet->grid};
  std::vector<Rows> before;
  for (StringGrid* g : grids) before.push_back(RowsOf(g));
  // Read after the window has started and the rows were collected, so any increase seen later
  // comes from the actions below.
  const int recalculations = w.RecalculationCount();

  // Both dialogs get an answer, so that the save and print actions run to the end instead of
  // stopping as cancelled.
  dialogs.save_as = QString::fromStdString((OutDir() / "x").string());
  dialogs.print_to = QString::fromStdString((OutDir() / "p.pdf").string());
  for (StringGrid* g : grids) {
    g->selectAll();
    for (QAction* action : g->actions()) {
      // The all-countries action is left out of the loop and triggered once below, from the
      // Mailshift grid.
      if (!action->isSeparator() && action->objectName() != "VATAllCountriesAction") {
        action->trigger();
      }
    }
  }
  Action(w.MailShiftSheet->mailshiftgrid, "VATAllCountriesAction")->trigger();

  for (size_t i = 0; i < grids.size(); ++i) {
    EXPECT_EQ(RowsOf(grids[i]), before[i]) << grids[i]->objectName().toStdString();
  }
  // Equal rows alone would not show a needless recalculation that gave the same result; the
  // counter does.
  EXPECT_EQ(w.RecalculationCount(), recalculations);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Pictures of the context menu, the all-countries window and the PDF sheets
// when PRICORA_SCREENSHOT_DIR names a folder; skipped otherwise.
TEST_F(ExportTest, SavesPictures) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  const std::string dir = out;
  TpricoraForm& w = StartOnMailshift();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  StringGrid* mail = w.MailShiftSheet->mailshiftgrid;
  mail->setFocus();
  // Model row 2 is table row 3, because the model does not count the titles.
  mail->setCurrentIndex(mail->model()->index(2, 1));
  // Set up before the menu is opened: a menu that runs its own event loop holds up sendEvent until
  // it is closed, and this callback both takes the picture and closes it.
  QTimer::singleShot(0, [&] {
    QWidget* menu = QApplication::activePopupWidget();
    if (menu == nullptr) return;
    // Grabbing the main window leaves out the menu, which is a window of its own. It is therefore
    // grabbed separately and painted in at its place, converted from screen to window coordinates.
    QPixmap shot = w.grab();
    QPainter p(&shot);
    p.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
    // Painting must be finished before the pixmap is saved.
    p.end();
    shot.save(QString::fromStdString(dir + "/export-menu.png"));
    menu->close();
  });
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QApplication::sendEvent(mail, &key);

  Action(mail, "VATAllCountriesAction")->trigger();
  // Lets pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(w.Exports->VATCountriesForm()->grab().save(
      QString::fromStdString(dir + "/vat-all-countries.png")));
  w.Exports->VATCountriesForm()->close();

  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  w.StravoSheet->StravoIntegrationsCheckListBox->item(0)->setCheckState(Qt::Checked);
  // Inputs beyond the defaults, so that the pictures show fuller sheets.
  w.DealerDeskSheet->clientSpinEdit->setValue(3);
  w.DealerDeskSheet->dbSpinEdit->setValue(45);
  const struct {
    int page;
    StringGrid* grid;
    const char* name;
  } sheets[] = {{1, w.DealerDeskSheet->CalculationStringGrid, "dealerdesk"},
                {2, w.StravoSheet->StravoCalculationStringGrid, "stravo"},
                {3, mail, "mailshift"}};
  for (const auto& s : sheets) {
    ShowPage(w, s.page);
    const std::string pdf = dir + "/sheet-" + s.name + ".pdf";
    dialogs.save_as = QString::fromStdString(pdf);
    Action(s.grid, "SavePdfAction")->trigger();
    // pdftoppm takes a prefix, not a file name, and adds the page number and .png itself, so a
    // sheet of several pages gives several pictures.
    Run("pdftoppm -png -r 80 '" + pdf + "' '" + dir + "/sheet-" + s.name + "'");
  }
}

}  // namespace
}  // namespace pricora::testing
