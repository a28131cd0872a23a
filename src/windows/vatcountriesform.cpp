#include "windows/vatcountriesform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "pricing/sheetcontent.h"
#include "widgets/plaintext.h"
#include "widgets/stringgrid.h"

namespace pricora {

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
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TVATCountriesForm::ShowTable(const QString& page, const VATCountriesTable& table,
                                  const std::string& country) {
  page_ = page;
  setWindowTitle("VAT in all countries - " + page);
  HeadingLabel->setText("The " + page + " totals with the VAT of every country:");
  VATCountriesGrid->SetTable(table.grid);
  VATCountriesGrid->SetBoldRow(table.chosen_row);
  ChosenLabel->setText("The selected country, " + QString::fromStdString(country) +
                       ", is shown in bold.");
  // The keyboard starts on the chosen country's row.
  if (table.chosen_row > 0) {
    VATCountriesGrid->setCurrentIndex(VATCountriesGrid->model()->index(table.chosen_row - 1, 0));
  }
  // Large enough for every column and country, so that no figure hides
  // behind a scroll bar; only the widest table (Stravo's ten columns) may
  // need one on a small screen.
  int width = 0;
  for (int col = 0; col < table.grid.ColCount(); ++col) width += table.grid.ColumnWidth(col);
  const int rows_height =
      VATCountriesGrid->horizontalHeader()->sizeHint().height() +
      VATCountriesGrid->verticalHeader()->defaultSectionSize() * (table.grid.RowCount() - 1);
  VATCountriesGrid->setMinimumSize(std::min(width + 4, 1000), rows_height + 4);
  adjustSize();
}

void TVATCountriesForm::ShowNoTotals(const QString& page) {
  page_ = page;
  setWindowTitle("VAT in all countries - " + page);
  HeadingLabel->setText("The " + page + " page shows no totals at the moment.");
  VATCountriesGrid->SetRowCount(1);
  VATCountriesGrid->SetBoldRow(-1);
  ChosenLabel->setText("Enter the inputs of the page to see its totals here.");
}

}  // namespace pricora
