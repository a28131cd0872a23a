// How the pages use their room: the Stravo totals stay in view with every
// add-on ticked, amounts line up right, columns show their titles whole, and a
// dark theme gets a dark ribbon. Pictures go to PRICORA_SCREENSHOT_DIR when set.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QListWidget>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <cstdlib>

#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

class LayoutTest : public WindowTest {
 protected:
  // The demo service's own lists, with every Stravo add-on and integration ticked.
  TpricoraForm& StartOnFullStravo(QSize size) {
    MakeDocuments();
    for (const char* name : {"dealerdesk.csv", "stravo.csv", "mailshift.csv"}) {
      WriteData(name, test_support::ReadFile(std::filesystem::path(PRICORA_DEMO_DATA_DIR) / name));
    }
    TpricoraForm& w = Start();
    w.resize(size);
    w.PageControl1->setCurrentIndex(2);
    for (QListWidget* list :
         {w.StravoSheet->StravoAddonsCheckListBox, w.StravoSheet->StravoIntegrationsCheckListBox}) {
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    }
    QApplication::processEvents();
    return w;
  }
  static void Save(QWidget& w, const char* name) {
    const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
    if (out != nullptr && *out != '\0') w.grab().save(QString("%1/%2").arg(out, name));
  }
};

TEST_F(LayoutTest, TheStravoTotalsStayInViewWithEveryItemTicked) {
  for (QSize size : {QSize(900, 600), QSize(1024, 768)}) {
    SCOPED_TRACE(size.width());
    TpricoraForm& w = StartOnFullStravo(size);
    StringGrid* grid = w.StravoSheet->StravoCalculationStringGrid;
    ASSERT_EQ(grid->Cell(0, grid->RowCount() - 1).left(10), "Total Cost");
    const QRect last = grid->visualRect(grid->model()->index(grid->RowCount() - 2, 0));
    EXPECT_LE(last.bottom(), grid->viewport()->height()) << "the totals are below the fold";
    EXPECT_GE(last.top(), 0);
    // Every entry of the check lists shows whole.
    QListWidget* addons = w.StravoSheet->StravoAddonsCheckListBox;
    const QRect entry = addons->visualItemRect(addons->item(addons->count() - 1));
    EXPECT_LE(entry.bottom(), addons->viewport()->height());
    Save(w, size.width() == 900 ? "stravo-900x600.png" : "stravo-1024x768.png");
    window.reset();
  }
}

TEST_F(LayoutTest, AmountsAlignRightAndTitlesShowWhole) {
  TpricoraForm& w = StartOnFullStravo(QSize(900, 600));
  StringGrid* grid = w.StravoSheet->StravoCalculationStringGrid;
  auto align = [grid](int col, int row) {
    return grid->model()->index(row - 1, col).data(Qt::TextAlignmentRole).toInt();
  };
  EXPECT_TRUE(align(1, 1) & Qt::AlignRight);    // a price
  EXPECT_FALSE(align(0, 1) & Qt::AlignRight);   // a name
  w.PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  StringGrid* results = w.DealerDeskSheet->CalculationStringGrid;
  const QFontMetrics metrics(results->horizontalHeader()->font());
  for (int col = 0; col < results->Table().ColCount(); ++col) {
    const QString title = QString::fromStdString(results->Table().ColumnTitle(col));
    EXPECT_GE(results->columnWidth(col), metrics.horizontalAdvance(title)) << title.toStdString();
  }
  EXPECT_TRUE(results->horizontalHeader()->stretchLastSection());
}

TEST_F(LayoutTest, ADarkThemeGetsADarkRibbonAndLightIcons) {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::Mid, QColor(80, 80, 80));
  dark.setColor(QPalette::PlaceholderText, QColor(170, 170, 170));
  const QPalette light = QApplication::palette();
  const QString old_style = QApplication::style()->name();
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(dark);
  TpricoraForm& w = StartOnFullStravo(QSize(900, 600));
  const QImage ribbon = w.SpkToolbar1->grab().toImage();
  EXPECT_LT(qGray(ribbon.pixel(ribbon.width() - 5, ribbon.height() / 2)), 80);
  // The network icons are drawn in the light text colour on the dark face.
  const QImage bar = w.StatusBar1->grab().toImage();
  const QRect icons = w.StatusBar1->PanelRect(1);
  int lightest = 0;
  for (int x = icons.left(); x < icons.right(); ++x) {
    for (int y = icons.top(); y < icons.bottom(); ++y) lightest = std::max(lightest, qGray(bar.pixel(x, y)));
  }
  EXPECT_GT(lightest, 180);
  Save(w, "stravo-dark.png");
  window.reset();
  QApplication::setPalette(light);
  QApplication::setStyle(QStyleFactory::create(old_style));
}

// At the smallest size the window allows, the Stravo selectors keep the
// height they need: no combo squashed through its text, both information
// lines whole, and check-list rows as tall as their boxes.
TEST_F(LayoutTest, TheSmallestWindowKeepsEveryStravoControlWhole) {
  TpricoraForm& w = StartOnFullStravo(QSize(900, 600));
  w.resize(1, 1);  // the layouts hold the window at its minimum
  QApplication::processEvents();
  StravoPage* page = w.StravoSheet;
  for (QComboBox* combo : {page->stravoServerCombo, page->stravoStorageCombo}) {
    EXPECT_GE(combo->height(), combo->minimumSizeHint().height()) << combo->objectName().toStdString();
  }
  for (QLabel* info : {page->stravoServerSizeLabel, page->stravoStorageSizeLabel}) {
    SCOPED_TRACE(info->objectName().toStdString());
    ASSERT_FALSE(info->text().isEmpty());
    EXPECT_GE(info->height(), info->heightForWidth(info->width()));
    // Inside its panel, not cut off by the panel's bottom edge.
    EXPECT_LE(info->geometry().bottom(), info->parentWidget()->height());
  }
  QListWidget* addons = page->StravoAddonsCheckListBox;
  const int box = addons->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, addons);
  EXPECT_GE(addons->visualItemRect(addons->item(0)).height(), box);
  Save(w, "stravo-smallest.png");
}

TEST_F(LayoutTest, TooltipsSayWhatAButtonDoesAndWhatTheIconsShow) {
  TpricoraForm& w = Start();
  EXPECT_EQ(w.SpkToolbar1->FetchButton->toolTip(), "Download the eight price lists now");
  EXPECT_EQ(w.StatusBar1->PanelAt(1).tooltip,
            "Network: offline. Price-list service: not reachable");
}

}  // namespace
}  // namespace pricora::testing
