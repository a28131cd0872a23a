// Copying blocks of cells, the context menus of the grids, and CSV export.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include "base/csv.h"
#include "export_fixture.h"
#include "widgets/statusbar.h"

namespace pricora::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST_F(ExportTest, CopiesABlockOrWholeRowsFromTheKeyboard) {
  TpricoraForm& w = StartOnMailshift();
  StringGrid* grid = w.MailShiftSheet->mailshiftgrid;
  w.activateWindow();
  // Shortcuts such as Ctrl+C reach their action just while the window is active, so the keys below
  // have to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // A marker: if a copy did nothing, this text would still be there.
  QApplication::clipboard()->setText("before");

  // Click the first cost, extend the block down by two with the keyboard.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(0, 1)).center());
  // Model rows start below the titles, so the click was on the first data row. Two steps down make
  // a block of three cells in the cost column, and a block that is not whole rows is copied
  // without titles.
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "20\n37.5\n57.5");

  // Shift+Space widens the block to whole rows: the titles come along.
  QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Services\tCost\n10 Accounts\t20\n25000 MB\t37.5\nFinal Cost\t57.5");

  // The whole grid adds the VAT rows: 24% of 57.5 is 13.8, and 57.5 + 13.8 = 71.3.
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Services\tCost\n10 Accounts\t20\n25000 MB\t37.5\nFinal Cost\t57.5\nVAT 24%\t13.8\n"
            "Total Cost (with 24% VAT)\t71.3");
}

TEST_F(ExportTest, CopiesTheRowTitlesOfTheDealerdeskGrids) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 1);
  StringGrid* prices = w.DealerDeskSheet->PriceStringGrid;
  prices->selectAll();
  prices->CopyAction->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Plan\tMonth (Cost)\tMonths (Cost)\tMonth (Sell)\tMonths (Sell)\tDB\tClients\n"
            "Shared DB\t2.5\t12\t4\t12\t10\t1\nDedicated\t9.9\t12\t14\t12\t50\t1");

  StringGrid* results = w.DealerDeskSheet->CalculationStringGrid;
  // Model row 1 is row 2 of the table, whose row 0 holds the titles; hence the 2 in the cells read
  // below.
  results->setCurrentIndex(results->model()->index(1, 0));
  results->SelectWholeRows();
  results->CopyAction->trigger();
  // The first line, the titles, is cut off. The amounts are taken from the grid itself, so this
  // checks the copying and not the calculation.
  EXPECT_EQ(QApplication::clipboard()->text().section('\n', 1),
            QString::fromStdString("Dedicated\t" + std::string(results->Table().Cell(1, 2)) + "\t" +
                                   std::string(results->Table().Cell(2, 2)) + "\t" +
                                   std::string(results->Table().Cell(3, 2)) + "\t" +
                                   std::string(results->Table().Cell(4, 2)) + "\t" +
                                   std::string(results->Table().Cell(5, 2))));

  // An empty selection leaves the clipboard alone.
  QApplication::clipboard()->setText("kept");
  results->clearSelection();
  results->CopyAction->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(ExportTest, AnOpenCellEditorCopiesItsOwnText) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 1);
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  StringGrid* prices = w.DealerDeskSheet->PriceStringGrid;
  prices->setFocus();
  prices->setCurrentIndex(prices->model()->index(0, 1));
  QTest::keyClick(prices, Qt::Key_F2);
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : prices->viewport()->findChildren<QLineEdit*>()) {
    // An editor that was closed may still exist as a hidden child, so the visible one is taken.
    if (e->isVisible()) editor = e;
  }
  ASSERT_NE(editor, nullptr);
  editor->setText("12.75");
  // Selects "12" out of "12.75". The cell still holds 2.5, so the clipboard shows whether the
  // editor or the grid answered the shortcut.
  editor->setSelection(0, 2);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "12");
}

// What a grid's context menu offers: item names as a screen reader reads them,
// with their shortcuts. The menu is opened as the context-menu key opens it.
struct MenuItem {
  QString name;
  QString keys;
  bool enabled;
  // Compares name, shortcut and enabled state, which lets a whole menu be checked with one
  // EXPECT_EQ.
  bool operator==(const MenuItem&) const = default;
};

// GoogleTest finds this function by the type's namespace and uses it in failure messages; without
// it a mismatch would print as raw bytes.
void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << '"' << item.name.toStdString() << "\" " << item.keys.toStdString()
       << (item.enabled ? "" : " disabled");
}

std::vector<MenuItem> ContextMenuOf(StringGrid* grid) {
  std::vector<MenuItem> items;
  // Armed before the menu is opened, because the event sent below does not return until the menu
  // is closed. The timer fires inside the menu's own event loop. It writes to items by reference,
  // so it has to run before this function returns.
  QTimer::singleShot(0, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // With no menu open the list stays empty, and the caller's comparison fails.
    if (menu == nullptr) return;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; a != nullptr && i < a->childCount(); ++i) {
      QAccessibleInterface* item = a->child(i);
      // Separators are left out, so the expected lists hold just the items a user can choose.
      if (item->role() == QAccessible::Separator) continue;
      items.push_back({item->text(QAccessible::Name), item->text(QAccessible::Accelerator),
                       !item->state().disabled});
    }
    // Ends the menu's event loop; without this the call that opened it would keep waiting.
    menu->close();
  });
  // What the window system sends for the context-menu key.
  grid->setFocus();
  // The reason Keyboard marks the event as coming from the key, so no mouse position is needed.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QApplication::sendEvent(grid, &key);
  return items;
}

TEST_F(ExportTest, EveryGridHasItsContextMenu) {
  TpricoraForm& w = StartOnMailshift();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The three lists build on each other: copying alone for the editable prices, exports and
  // printing added for the result grids, and the VAT item for the four pages that have it.
  const std::vector<MenuItem> copy = {{"Copy", "Ctrl+C", true}, {"Select All", "Ctrl+A", true}};
  std::vector<MenuItem> out = copy;
  // Items without a shortcut are reached by their underlined letter.
  out.insert(out.end(), {{"Export CSV\u2026", "Alt+E", true},
                         {"Export for spreadsheet (;)\u2026", "Alt+s", true},
                         {"Print\u2026", "Ctrl+P", true},
                         {"Save as PDF\u2026", "Alt+D", true}});
  std::vector<MenuItem> vat = out;
  vat.push_back({"VAT in all countries\u2026", "Alt+V", true});

  const struct {
    int page;
    StringGrid* grid;
    std::vector<MenuItem> items;
  } cases[] = {
      {0, w.DashboardSheet->dashboardgrid, out},
      {1, w.DealerDeskSheet->PriceStringGrid, copy},
      {1, w.DealerDeskSheet->CalculationStringGrid, out},
      {2, w.StravoSheet->StravoCalculationStringGrid, vat},
      {3, w.MailShiftSheet->mailshiftgrid, vat},
      {4, w.WebNestSheet->grid, vat},
      {5, w.NodeFarmSheet->grid, vat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid->objectName().toStdString());
    // The page comes first: its grid can then take the focus, and its totals are computed, without
    // which the VAT item would be disabled.
    ShowPage(w, c.page);
    EXPECT_EQ(ContextMenuOf(c.grid), c.items);
  }
}

TEST_F(ExportTest, AllCountriesNeedTotalsToShow) {
  TpricoraForm& w = StartWithPrices();
  // The Webnest page has never been computed: its grid holds no totals yet.
  StringGrid* grid = w.WebNestSheet->grid;
  // Emitting the signal by hand refreshes the actions as an opening menu would, with no menu to
  // close afterwards.
  emit grid->ContextMenuAboutToShow();
  EXPECT_FALSE(Action(grid, "VATAllCountriesAction")->isEnabled());
  // The command refuses by itself as well and does not depend on the disabled menu item.
  EXPECT_FALSE(w.Exports->ShowVATInAllCountries({grid, "Webnest", nullptr, true, nullptr}));
  // Opening the page computes it, which is what turns the item on.
  ShowPage(w, 4);
  emit grid->ContextMenuAboutToShow();
  EXPECT_TRUE(Action(grid, "VATAllCountriesAction")->isEnabled());
}

// A page whose calculation stopped shows no totals: nothing offers their VAT.
TEST_F(ExportTest, AStoppedCalculationHasNoTotalsToTakeOut) {
  TpricoraForm& w = StartWithPrices();
  // "sixty" stands where the list needs a number. The file changes after the start, so the prices
  // have to be loaded again before the page sees it.
  WriteData("webnest.csv", "plan,Basic,sixty,6\n");
  w.DoLoadPrices();
  ShowPage(w, 4);
  // Makes sure the calculation did stop; otherwise the checks below would test nothing.
  ASSERT_FALSE(dialogs.messages.empty());
  StringGrid* grid = w.WebNestSheet->grid;
  emit grid->ContextMenuAboutToShow();
  EXPECT_FALSE(Action(grid, "VATAllCountriesAction")->isEnabled());
  const ExportSource source{grid, "Webnest", nullptr, true, nullptr};
  EXPECT_FALSE(w.Exports->ShowVATInAllCountries(source));
  // What goes out to a file or printer is built from this sheet, so it must carry no VAT either.
  EXPECT_EQ(w.Exports->SheetOf(source).vat, std::nullopt);
}

TEST_F(ExportTest, ExportedCsvReadsBackAsTheGrid) {
  TpricoraForm& w = StartOnMailshift();
  w.StravoSheet->StravoAddonsCheckListBox->item(0)->setCheckState(Qt::Checked);
  const struct {
    int page;
    StringGrid* grid;
    const char* file;
  } cases[] = {
      {0, w.DashboardSheet->dashboardgrid, "Dashboard"},
      {1, w.DealerDeskSheet->CalculationStringGrid, "Dealerdesk"},
      {2, w.StravoSheet->StravoCalculationStringGrid, "Stravo"},
      {3, w.MailShiftSheet->mailshiftgrid, "Mailshift"},
      {5, w.NodeFarmSheet->grid, "Nodefarm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ShowPage(w, c.page);
    const auto target = OutDir() / (std::string(c.file) + ".csv");
    // The answer the fake dialog will give. It differs from the name the program proposes, so the
    // file's place shows that the answer was followed.
    dialogs.save_as = QString::fromStdString(target.string());
    Action(c.grid, "ExportCsvAction")->trigger();

    // Questions pile up over the rounds; the last one belongs to this export.
    const FakeDialogs::SaveQuestion& asked = dialogs.save_questions.back();
    EXPECT_EQ(asked.title, "Export CSV");
    EXPECT_EQ(
        asked.proposed.toStdString(),
        (root_ / "home" / "Documents" / (std::string(c.file) + "-" + Today() + ".csv")).string());
    EXPECT_EQ(asked.filter, "CSV files (*.csv)");

    TextGrid back;
    // The CSV text does not say how many columns are fixed, so the number is taken from the shown
    // grid before loading.
    back.fixed_cols = c.grid->Table().fixed_cols;
    LoadGridFromCsv(back, test_support::ReadFile(target));
    const TextGrid& shown = c.grid->Table();
    ASSERT_EQ(back.ColCount(), shown.ColCount());
    for (int col = 0; col < shown.ColCount(); ++col) {
      EXPECT_EQ(back.ColumnTitle(col), shown.ColumnTitle(col));
    }
    ASSERT_EQ(back.RowCount(), shown.RowCount());
    // With titles alone the loop below would compare nothing and still pass.
    ASSERT_GT(shown.RowCount(), 1);
    for (int r = 1; r < shown.RowCount(); ++r) EXPECT_EQ(back.RowCells(r), shown.RowCells(r));
  }
  // In the plain export a text with a space is quoted, while single words and numbers stay bare.
  EXPECT_EQ(test_support::ReadFile(OutDir() / "Mailshift.csv"),
            "Services,Cost\r\n\"10 Accounts\",20\r\n\"25000 MB\",37.5\r\n\"Final Cost\",57.5\r\n"
            "\"VAT 24%\",13.8\r\n\"Total Cost (with 24% VAT)\",71.3\r\n");
  EXPECT_TRUE(dialogs.messages.empty());
  // The status line is that of the last round, with the code 1 directly in front of the text.
  EXPECT_EQ(w.CodedStatus().toStdString(),
            "1Exported Nodefarm to " + (OutDir() / "Nodefarm.csv").string());
  // Only the files asked for: no temporary file stays behind.
  EXPECT_EQ(test_support::FileNames(OutDir()),
            (std::set<std::string>{"Dashboard.csv", "Dealerdesk.csv", "Mailshift.csv",
                                   "Nodefarm.csv", "Stravo.csv"}));
}

// The spreadsheet export: semicolons, decimal commas and a byte-order mark,
// while the plain export keeps its points and commas.
TEST_F(ExportTest, ExportForSpreadsheetUsesSemicolonsAndDecimalCommas) {
  TpricoraForm& w = StartOnMailshift();
  const auto target = OutDir() / "Mailshift.csv";
  dialogs.save_as = QString::fromStdString(target.string());
  Action(w.MailShiftSheet->mailshiftgrid, "ExportSpreadsheetAction")->trigger();
  // Both CSV exports propose the same file name, so the dialog's title is what tells them apart.
  EXPECT_EQ(dialogs.save_questions.back().title, "Export for spreadsheet (;)");
  EXPECT_EQ(
      dialogs.save_questions.back().proposed.toStdString(),
      (root_ / "home" / "Documents" / ("Mailshift-" + Today() + ".csv")).string());
  // The file starts with the three bytes of the UTF-8 mark. 37.5 becomes 37,5, which needs no
  // quotes because the separator is a semicolon, and names with spaces go unquoted here too.
  EXPECT_EQ(test_support::ReadFile(target),
            "\xEF\xBB\xBFServices;Cost\r\n10 Accounts;20\r\n25000 MB;37,5\r\nFinal Cost;57,5\r\n"
            "VAT 24%;13,8\r\nTotal Cost (with 24% VAT);71,3\r\n");
  EXPECT_EQ(w.CodedStatus().toStdString(),
            "1Exported Mailshift for a spreadsheet to " + target.string());
  EXPECT_TRUE(dialogs.messages.empty());
}

// A plan name from a price list that a spreadsheet would run as a formula
// goes out as text, in both exports; the amounts stay numbers.
TEST_F(ExportTest, FormulaLikeNamesAreExportedAsText) {
  MakeDocuments();
  // The first name starts with = and the second with +. The second plan costs 9.9 and sells at 1,
  // so its row also holds a negative amount, which the last two checks need.
  WriteData("dealerdesk.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
            "=HYPERLINK(\"http://x\"),2.5,12,4,12,10,1\r\n+cmd|' /C calc'!A0,9.9,12,1,12,50,1\r\n");
  TpricoraForm& w = Start();
  ShowPage(w, 1);
  w.DealerDeskSheet->dbSpinEdit->setValue(10);
  StringGrid* grid = w.DealerDeskSheet->CalculationStringGrid;
  // The grid keeps the name as it was loaded; the apostrophe is added on the way out.
  ASSERT_EQ(grid->Table().Cell(0, 1), "=HYPERLINK(\"http://x\")");
  const auto csv = OutDir() / "plain.csv";
  dialogs.save_as = QString::fromStdString(csv.string());
  Action(grid, "ExportCsvAction")->trigger();
  const auto sheet = OutDir() / "sheet.csv";
  dialogs.save_as = QString::fromStdString(sheet.string());
  Action(grid, "ExportSpreadsheetAction")->trigger();
  for (const auto& [file, separator] : {std::pair{csv, ','}, std::pair{sheet, ';'}}) {
    SCOPED_TRACE(file.string());
    const std::string text = test_support::ReadFile(file);
    // The name contains quotes, so both exports wrap it and double the inner ones, with the
    // apostrophe inside the wrapping. The separator is part of the search, which proves that the
    // field ends there.
    EXPECT_NE(text.find("\"'=HYPERLINK(\"\"http://x\"\")\"" + std::string(1, separator)),
              std::string::npos) << text;
    EXPECT_NE(text.find("'+cmd|' /C calc'!A0"), std::string::npos) << text;
    // An apostrophe before a negative amount would turn the number into text.
    EXPECT_EQ(text.find(std::string(1, separator) + "'-"), std::string::npos) << text;
    // Proves that a negative amount is really there, so the check before it is not met by chance.
    EXPECT_NE(text.find(std::string(1, separator) + "-"), std::string::npos) << text;  // a loss
  }
}

TEST_F(ExportTest, CancelledSaveWritesNothing) {
  TpricoraForm& w = StartOnMailshift();
  // An empty file name is how the fake dialog says that the user cancelled.
  dialogs.save_as.clear();
  EXPECT_FALSE(w.Exports->ExportCsv({w.MailShiftSheet->mailshiftgrid, "Mailshift", nullptr, true, nullptr}));
  EXPECT_FALSE(w.Exports->SavePdf({w.MailShiftSheet->mailshiftgrid, "Mailshift", nullptr, true, nullptr}));
  // Both commands did ask. Cancelling is no error, so no message follows.
  EXPECT_EQ(dialogs.save_questions.size(), 2u);
  EXPECT_TRUE(test_support::FileNames(OutDir()).empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ExportTest, UnwritableTargetLeavesNothingAndSaysWhichFile) {
  TpricoraForm& w = StartOnMailshift();
  // A folder in the file's place stops the write even for root, whom file permissions would not
  // stop.
  std::filesystem::create_directory(OutDir() / "taken.csv");
  std::filesystem::create_directory(OutDir() / "taken.pdf");
  const struct {
    const char* action;
    std::filesystem::path target;
    const char* reason;
  } cases[] = {
      {"ExportCsvAction", OutDir() / "taken.csv", "Is a directory"},
      {"ExportCsvAction", OutDir() / "missing" / "out.csv", "No such file or directory"},
      {"SavePdfAction", OutDir() / "taken.pdf", "Is a directory"},
      {"SavePdfAction", OutDir() / "missing" / "out.pdf", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    // Cleared in each round, so the count of one below concerns this target alone.
    dialogs.messages.clear();
    dialogs.save_as = QString::fromStdString(c.target.string());
    Action(w.MailShiftSheet->mailshiftgrid, c.action)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Cannot write " + c.target.string() + ": " + c.reason);
    // Neither a temporary file nor the missing parent folder may appear.
    EXPECT_EQ(test_support::FileNames(OutDir()), (std::set<std::string>{"taken.csv", "taken.pdf"}));
    EXPECT_TRUE(test_support::FileNames(OutDir() / "taken.csv").empty());
  }
}

}  // namespace
}  // namespace pricora::testing
