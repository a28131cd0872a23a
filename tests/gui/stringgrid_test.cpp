// The string grid: a TextGrid shown through a table model, edited through a
// delegate, loaded from and saved to CSV files.
#include "widgets/stringgrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <tuple>
#include <vector>

namespace pricora {
namespace {

// A Dealerdesk-like table: fixed column of plan names and three priced columns.
TextGrid PriceTable() {
  TextGrid t;
  t.fixed_cols = 1;
  t.fixed_width = 120;
  t.SetCell(0, 0, "Plan");
  t.columns = {{"Month (Cost)", 95}, {"Month (Sell)", 80}, {"DB", 60}};
  t.AppendRow({"Basic", "5", "9", "1"});
  t.AppendRow({"Shared DB", "7.5", "12", "3"});
  return t;
}

QString Header(const StringGrid& g, int col) {
  return g.model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString Shown(const StringGrid& g, int view_row, int col) {
  return g.model()->index(view_row, col).data().toString();
}

TEST(StringGrid, ShowsTitlesCellsAndColumnWidthsOfTheTable) {
  StringGrid g;
  g.SetTable(PriceTable());
  ASSERT_EQ(g.model()->columnCount(), 4);
  ASSERT_EQ(g.model()->rowCount(), 2);  // the title row is the header, not a row
  EXPECT_EQ(Header(g, 0), "Plan");
  EXPECT_EQ(Header(g, 1), "Month (Cost)");
  EXPECT_EQ(Header(g, 3), "DB");
  EXPECT_EQ(Shown(g, 0, 0), "Basic");
  EXPECT_EQ(Shown(g, 1, 1), "7.5");
  EXPECT_EQ(g.columnWidth(0), 120);
  EXPECT_EQ(g.columnWidth(1), 95);
  // The last column takes the room the grid leaves, never less than its own.
  EXPECT_GE(g.columnWidth(3), 60);
  EXPECT_TRUE(g.horizontalHeader()->stretchLastSection());
  EXPECT_TRUE(g.verticalHeader()->isHidden());
  EXPECT_EQ(g.frameShape(), QFrame::NoFrame);

  // Changes made through Table() show after Refresh, widths included.
  g.Table().columns[0].width = 150;
  g.Table().AppendRow({"Pro", "20", "30", "9"});
  g.Table().columns[2].title = "Databases";
  g.Refresh();
  EXPECT_EQ(g.columnWidth(1), 150);
  EXPECT_EQ(g.model()->rowCount(), 3);
  EXPECT_EQ(Shown(g, 2, 0), "Pro");
  EXPECT_EQ(Header(g, 3), "Databases");
}

TEST(StringGrid, UserResizedColumnKeepsItsWidthAcrossRefresh) {
  StringGrid g;
  g.SetTable(PriceTable());
  g.horizontalHeader()->resizeSection(2, 133);
  EXPECT_EQ(g.Table().columns[1].width, 133);
  g.Refresh();
  EXPECT_EQ(g.columnWidth(2), 133);
  // ... until code sets another width in the table.
  g.Table().columns[1].width = 95;
  g.Refresh();
  EXPECT_EQ(g.columnWidth(2), 95);
}

TEST(StringGrid, ConvenienceAccessorsUseTableRowNumbers) {
  StringGrid g;
  g.SetTable(PriceTable());
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cell(0, 2), "Shared DB");
  g.SetCell(2, 1, "11");
  EXPECT_EQ(Shown(g, 0, 2), "11");
  g.SetCell(0, 0, "Product");
  EXPECT_EQ(Header(g, 0), "Product");
  g.SetRowCount(5);
  EXPECT_EQ(g.model()->rowCount(), 4);
  EXPECT_EQ(g.Cell(1, 4), "");
  g.SetCell(9, 1, "ignored");  // outside the table: no effect, no crash
  EXPECT_EQ(g.Table().ColCount(), 4);
}

// set_edit_text decides what a committed edit stores; EditingDone reports the
// cell in TextGrid numbering. The fixed column and a read-only grid refuse edits.
TEST(StringGrid, EditsGoThroughSetEditTextAndReportTheCell) {
  StringGrid g;
  g.SetTable(PriceTable());
  g.SetEditable(true);
  std::vector<std::tuple<int, int, std::string>> seen;
  g.set_edit_text = [&](int col, int row, const std::string& text) {
    seen.emplace_back(col, row, text);
    return text == "12.5" ? std::string("0") : text;
  };
  QSignalSpy done(&g, &StringGrid::EditingDone);

  QAbstractItemModel* m = g.model();
  EXPECT_TRUE(m->setData(m->index(1, 2), "12.5"));
  EXPECT_EQ(g.Cell(2, 2), "0");
  EXPECT_TRUE(m->setData(m->index(0, 2), "125"));
  EXPECT_EQ(g.Cell(2, 1), "125");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_tuple(2, 2, std::string("12.5")));
  ASSERT_EQ(done.count(), 2);
  EXPECT_EQ(done[0][0].toInt(), 2);
  EXPECT_EQ(done[0][1].toInt(), 2);
  EXPECT_EQ(done[1][1].toInt(), 1);

  // Fixed column: never editable.
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 0), "Renamed"));
  EXPECT_EQ(g.Cell(0, 1), "Basic");

  // Read-only grid: nothing is editable.
  g.SetEditable(false);
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 1), "99"));
  EXPECT_EQ(g.Cell(1, 1), "5");
  EXPECT_EQ(done.count(), 2);
  EXPECT_EQ(seen.size(), 2u);
}

// Without set_edit_text the typed text is stored as it is.
TEST(StringGrid, EditWithoutRuleStoresTheText) {
  StringGrid g;
  g.SetTable(PriceTable());
  g.SetEditable(true);
  EXPECT_TRUE(g.model()->setData(g.model()->index(1, 3), "x y"));
  EXPECT_EQ(g.Cell(3, 2), "x y");
}

QLineEdit* OpenEditor(StringGrid& g, int view_row, int col) {
  QModelIndex i = g.model()->index(view_row, col);
  g.setCurrentIndex(i);
  g.edit(i);
  return g.viewport()->findChild<QLineEdit*>();
}

TEST(StringGrid, TypedCommaBecomesPointOnlyWhenAsked) {
  struct Case {
    bool comma_to_point;
    const char* stored;
  };
  for (const Case& c : {Case{true, "12.5"}, Case{false, "12,5"}}) {
    SCOPED_TRACE(c.comma_to_point);
    StringGrid g;
    g.SetTable(PriceTable());
    g.SetEditable(true);
    g.comma_to_point = c.comma_to_point;
    std::string received;
    g.set_edit_text = [&](int, int, const std::string& text) {
      received = text;
      return text;
    };
    QSignalSpy done(&g, &StringGrid::EditingDone);
    g.show();
    QLineEdit* editor = OpenEditor(g, 0, 2);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "12,5");
    EXPECT_EQ(editor->text(), c.stored);
    QTest::keyClick(editor, Qt::Key_Return);  // commits through a queued call
    QCoreApplication::processEvents();
    EXPECT_EQ(received, c.stored);
    EXPECT_EQ(g.Cell(2, 1).toStdString(), c.stored);
    EXPECT_EQ(done.count(), 1);
  }
}

// Keyboard only: move with the arrow keys, start editing by typing (a comma as
// the very first key included), commit with Return.
TEST(StringGrid, KeyboardNavigationAndTypingToEdit) {
  StringGrid g;
  g.SetTable(PriceTable());
  g.SetEditable(true);
  g.comma_to_point = true;
  g.show();
  g.setFocus();
  g.setCurrentIndex(g.model()->index(0, 1));
  QTest::keyClick(&g, Qt::Key_Down);
  QTest::keyClick(&g, Qt::Key_Right);
  EXPECT_EQ(g.currentIndex(), g.model()->index(1, 2));

  QTest::keyClick(&g, ',');
  QLineEdit* editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "5");
  EXPECT_EQ(editor->text(), ".5");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(g.Cell(2, 2), ".5");

  // F2 opens the editor on the current cell with its text.
  QTest::keyClick(&g, Qt::Key_F2);
  editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), ".5");
}

// A page that recalculates (and so refreshes the grid) on EditingDone must not
// pull the model away while the editor is still committing.
TEST(StringGrid, RefreshInsideEditingDoneIsSafe) {
  StringGrid g;
  g.SetTable(PriceTable());
  g.SetEditable(true);
  int calls = 0;
  QObject::connect(&g, &StringGrid::EditingDone, &g, [&](int col, int row) {
    ++calls;
    g.Table().SetCell(3, row, std::string(g.Table().Cell(col, row)) + "!");
    g.Refresh();
  });
  g.show();
  QLineEdit* editor = OpenEditor(g, 1, 2);
  ASSERT_NE(editor, nullptr);
  editor->setText("42");
  QTest::keyClick(editor, Qt::Key_Tab);  // commits and moves on
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g.Cell(2, 2), "42");
  EXPECT_EQ(Shown(g, 1, 3), "42!");
}

TEST(StringGrid, LoadsAndSavesCsvFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString in_path = dir.filePath("custpricelist.csv");
  {
    QFile f(in_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Plan,Month (Cost),Note\n\n\"Shared DB\",7.5,\"a, \"\"b\"\"\"\nBasic,5,\n");
  }
  StringGrid g;
  g.Table().fixed_cols = 1;
  g.Table().default_width = 95;
  ASSERT_TRUE(g.LoadFromCsvFile(in_path.toStdString()));
  EXPECT_EQ(Header(g, 0), "Plan");
  EXPECT_EQ(Header(g, 2), "Note");
  EXPECT_EQ(g.model()->rowCount(), 2);
  EXPECT_EQ(Shown(g, 0, 0), "Shared DB");
  EXPECT_EQ(Shown(g, 0, 2), "a, \"b\"");
  EXPECT_EQ(g.columnWidth(1), 95);

  const QString out_path = dir.filePath("out.csv");
  ASSERT_TRUE(g.SaveToCsvFile(out_path.toStdString()));
  QFile out(out_path);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll().toStdString(),
            "Plan,\"Month (Cost)\",Note\r\n"
            "\"Shared DB\",7.5,\"a, \"\"b\"\"\"\r\n"
            "Basic,5,\r\n");

  // Failures are results, and a failed load leaves the grid as it was.
  EXPECT_FALSE(g.LoadFromCsvFile(dir.filePath("missing.csv").toStdString()));
  EXPECT_EQ(g.model()->rowCount(), 2);
  EXPECT_FALSE(g.SaveToCsvFile(dir.filePath("no/such/folder/x.csv").toStdString()));
}

}  // namespace
}  // namespace pricora
