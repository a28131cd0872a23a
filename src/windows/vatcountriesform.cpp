/*
 * Shows a ready-made table of totals in a grid, between a heading and a line that names the chosen
 * country. The constructor builds the empty widgets; after that ShowTable fills them and fits the
 * window to the table, or ShowNoTotals leaves just the title row. Both may be called again and
 * again on the same window, and both record the page that Page() gives back. Neither of them opens
 * the window: that is left to the caller.
 */
#include "windows/vatcountriesform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "pricing/sheetcontent.h"
#include "widgets/plaintext.h"
#include "widgets/stringgrid.h"

namespace pricora {

// Both labels start empty, so ShowTable or ShowNoTotals has to run before the window has anything
// to say.
TVATCountriesForm::TVATCountriesForm(QWidget* owner) : QDialog(owner) {
  setObjectName("VATCountriesForm");
  setWindowTitle("VAT in all countries");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  HeadingLabel = NewPlainLabel(QString(), this);
  HeadingLabel->setObjectName("HeadingLabel");
  layout->addWidget(HeadingLabel);
  VATCountriesGrid = new StringGrid(this);
  VATCountriesGrid->setObjectName("VATCountriesGrid");
  VATCountriesGrid->setAccessibleName("VAT in all countries");
  HeadingLabel->setBuddy(VATCountriesGrid);
  layout->addWidget(VATCountriesGrid, 1);
  ChosenLabel = NewPlainLabel(QString(), this);
  ChosenLabel->setObjectName("ChosenLabel");
  layout->addWidget(ChosenLabel);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("CloseButtons");
  // Close has the reject role in a button box, so rejected is the signal it sends. The button thus
  // takes the same way out as Escape.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Row 0 of the table holds the titles and the countries start at row 1; chosen_row counts the same
// way. The widths are set in a copy, as the caller's table is const.
void TVATCountriesForm::ShowTable(const QString& page, const VATCountriesTable& table,
                                  const std::string& country) {
  page_ = page;
  setWindowTitle("VAT in all countries - " + page);
  HeadingLabel->setText("The " + page + " totals with the VAT of every country:");
  // Every column as wide as its title and figures, the chosen row's bold
  // ones included, so that no figure is cut or hidden.
  TextGrid sized = table.grid;
  // Titles and cells are measured in their own fonts. Every cell is measured in bold, whichever
  // row is chosen.
  const QFontMetrics title_metrics(VATCountriesGrid->horizontalHeader()->font());
  QFont bold_font = VATCountriesGrid->font();
  bold_font.setBold(true);
  const QFontMetrics cell_metrics(bold_font);
  constexpr int kPadding = 18;
  for (int col = 0; col < sized.ColCount(); ++col) {
    int needed = title_metrics.horizontalAdvance(QString::fromStdString(sized.ColumnTitle(col)));
    for (int row = 1; row < sized.RowCount(); ++row) {
      needed = std::max(needed, cell_metrics.horizontalAdvance(
                                    QString::fromStdString(std::string(sized.Cell(col, row)))));
    }
    // For example, a column whose widest text takes 60 pixels becomes 78 wide.
    sized.SetColumnWidth(col, needed + kPadding);
  }
  VATCountriesGrid->SetTable(sized);
  VATCountriesGrid->SetBoldRow(table.chosen_row);
  ChosenLabel->setText("The selected country, " + QString::fromStdString(country) +
                       ", is shown in bold.");
  // The keyboard starts on the chosen country's row.
  if (table.chosen_row > 0) {
    // The model does not count the title row: chosen row 3 of the table is row 2 here.
    VATCountriesGrid->setCurrentIndex(VATCountriesGrid->model()->index(table.chosen_row - 1, 0));
  }
  // Large enough for every column and country, so that no figure hides
  // behind a scroll bar, yet never wider than the screen: there the widest
  // table (Stravo's ten columns) scrolls instead.
  int width = 2 * VATCountriesGrid->frameWidth();
  if (VATCountriesGrid->verticalHeader()->isVisible()) {
    width += VATCountriesGrid->verticalHeader()->sizeHint().width();
  }
  for (int col = 0; col < sized.ColCount(); ++col) width += sized.ColumnWidth(col);
  // The header's height plus one section for each row below the titles: a RowCount of 28 gives 27
  // sections.
  const int rows_height =
      VATCountriesGrid->horizontalHeader()->sizeHint().height() +
      VATCountriesGrid->verticalHeader()->defaultSectionSize() * (sized.RowCount() - 1);
  const QMargins margins = layout()->contentsMargins();
  // The window's frame is not known before it is shown: room is kept for one.
  constexpr int kFrameAllowance = 16;
  int widest = width;
  // The owner's screen comes first, as this window may not have been placed yet. Without a screen
  // widest stays equal to width, and the table counts as fitting.
  if (const QScreen* shown_on = parentWidget() ? parentWidget()->screen() : screen()) {
    widest = shown_on->availableGeometry().width() - margins.left() - margins.right() -
             kFrameAllowance;
  }
  // On a screen with 1920 usable pixels, margins of 10 on each side and the allowance leave 1884.
  // A table of 900 keeps its width; one of 2000 is held to 1884 and gets extra height for the
  // scroll bar, which would otherwise cover the last row.
  const bool scrolls = width > widest;
  const int scroll_height = scrolls ? VATCountriesGrid->horizontalScrollBar()->sizeHint().height() : 0;
  VATCountriesGrid->setMinimumSize(std::min(width, widest), rows_height + 4 + scroll_height);
  // Comes last, because it works from the grid's new minimum size.
  adjustSize();
}

void TVATCountriesForm::ShowNoTotals(const QString& page) {
  page_ = page;
  setWindowTitle("VAT in all countries - " + page);
  HeadingLabel->setText("The " + page + " page shows no totals at the moment.");
  // One row is the title row alone. The bold row is reset with it, so that the former choice does
  // not mark a row that is gone.
  VATCountriesGrid->SetRowCount(1);
  VATCountriesGrid->SetBoldRow(-1);
  ChosenLabel->setText("Enter the inputs of the page to see its totals here.");
}

}  // namespace pricora
