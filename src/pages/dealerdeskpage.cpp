/*
 * Shows the session's price table for editing and calculates a result table from it. An edit
 * passes through set_edit_text, which settles the cell's text, and then CellTextChanged, which
 * writes it to the session; a new table comes back through the session's listener and
 * ShowPriceTable. Recalculate reads the session's table, not the grid's. Both grids share one
 * chosen row, chosen_row_, and ShowChoice brings their selections in line with it. The listener
 * and ChooseRow check IsBuilt before they touch the grids.
 */
#include "pages/dealerdeskpage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "base/numbers.h"
#include "pages/pagekit.h"
#include "pricing/dealerdesk.h"
#include "pricing/inputranges.h"
#include "pricing/sheetcontent.h"
#include "widgets/stringgrid.h"

namespace pricora {

DealerDeskPage::DealerDeskPage(Session& session, QWidget* parent)
    : Page(parent), session_(session) {
  setObjectName("DealerDeskSheet");
  session_.Listen([this](Session::Change change) {
    // A change that comes before the page is built can be passed over, because Build ends by
    // showing whatever table the session holds then.
    if (change == Session::Change::kPriceTable && IsBuilt()) ShowPriceTable();
  });
}

void DealerDeskPage::Build() {
  FlushLayout<QVBoxLayout>(this)->addWidget(Panel4 = MakePanel(this, "Panel4"));
  Splitter1 = MakeSplitter(Panel4, "Splitter1", true);
  FlushLayout<QVBoxLayout>(Panel4)->addWidget(Splitter1);

  Panel1 = MakePanel(Splitter1, "Panel1");
  PriceStringGrid = MakeTitledGrid(Panel1, "PriceStringGrid", "Dealerdesk prices");
  FlushLayout<QVBoxLayout>(Panel1)->addWidget(PriceStringGrid);
  Splitter1->addWidget(Panel1);

  Panel2 = MakePanel(Splitter1, "Panel2");
  auto* lower = FlushLayout<QVBoxLayout>(Panel2);
  lower->setSpacing(0);
  auto* strip_frame = new QFrame(Panel2);
  strip_frame->setFrameShape(QFrame::StyledPanel);
  Panel3 = strip_frame;
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(32);
  auto* strip = new QHBoxLayout(Panel3);
  strip->setContentsMargins(13, 3, 6, 3);
  strip->setSpacing(6);
  clientSpinEdit = MakeSpinEdit(Panel3, "clientSpinEdit", kClientsRange, "Clients");
  dbSpinEdit = MakeSpinEdit(Panel3, "dbSpinEdit", kDatabasesRange, "Databases");
  sitesSpinEdit = MakeSpinEdit(Panel3, "sitesSpinEdit", kSitesRange, "Sites");
  sitesSpinEdit->setEnabled(false);
  Label2 = MakeLabel(Panel3, "Label2", "Clients", clientSpinEdit);
  Label1 = MakeLabel(Panel3, "Label1", "Databases", dbSpinEdit);
  Label3 = MakeLabel(Panel3, "Label3", "Sites", sitesSpinEdit);
  // The order of the pairs is the order on the strip: clients, databases, sites, whatever the
  // numbers in the label names suggest.
  for (auto [label, spin] : {std::pair{Label2.get(), clientSpinEdit.get()},
                             std::pair{Label1.get(), dbSpinEdit.get()},
                             std::pair{Label3.get(), sitesSpinEdit.get()}}) {
    spin->setFixedSize(60, 22);
    strip->addWidget(label);
    strip->addWidget(spin);
    strip->addSpacing(8);
  }
  strip->addStretch(1);
  lower->addWidget(Panel3);
  CalculationStringGrid = MakeTitledGrid(Panel2, "CalculationStringGrid", "Dealerdesk results");
  lower->addWidget(CalculationStringGrid, 1);
  Splitter1->addWidget(Panel2);
  Splitter1->setSizes({200, 237});
  // Lets eventFilter see the double-clicks that reach the strip.
  Panel3->installEventFilter(this);

  // The sites input is disabled and read by nothing, yet a change still counts.
  for (QSpinBox* spin : {clientSpinEdit.get(), dbSpinEdit.get(), sitesSpinEdit.get()}) {
    connect(spin, &QSpinBox::valueChanged, this, &Page::InputsChanged);
  }
  // A price cell ends its edit holding a number, "0" when emptied, or its old
  // price with a word why; a typed comma has become a point by then.
  PriceStringGrid->set_edit_text = [this](int col, int row, const std::string& text) {
    PriceCellEdit edit = EditPriceCell(text, std::string(PriceStringGrid->Table().Cell(col, row)));
    // A refusal is only announced; the edit still ends normally with the text in edit.kept.
    if (edit.refusal) emit Notice(QString::fromStdString(*edit.refusal));
    return edit.kept;
  };
  connect(PriceStringGrid, &StringGrid::EditingDone, this, &Page::InputsChanged);
  for (StringGrid* grid : {PriceStringGrid.get(), CalculationStringGrid.get()}) {
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grid](const QModelIndex& current) {
              // An invalid index means the grid has no current row any more, which is not a choice
              // by the user, so chosen_row_ is left as it is.
              if (current.isValid()) GridRowChosen(grid, current.row());
            });
  }
  connect(PriceStringGrid, &StringGrid::CellTextChanged, this, [this](int col, int row) {
    // The session holds the table with its edits; the grid shows it.
    session_.EditPriceCell(col, row, PriceStringGrid->Table().Cell(col, row));
    // Sent after the session has the new text, so that a receiver reading the price table finds
    // the edit in it.
    emit PricesEdited();
  });
  // What a load found before the page was built (the titles alone before any).
  ShowPriceTable();
}

bool DealerDeskPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel3.get() && event->type() == QEvent::MouseButtonDblClick) {
    // Only the strip counts: a double-click on a spin edit (the disabled one
    // included, whose clicks reach the strip) belongs to that input.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // childAt gives the innermost widget, which may be the line edit inside a spin box, hence the
    // walk up through the parents. On the bare strip it gives null, the loop does not run and the
    // signal goes out; a double-click on a label counts as the strip too.
    QWidget* hit = Panel3->childAt(at);
    bool on_input = false;
    for (QWidget* w = hit; w != nullptr && w != Panel3; w = w->parentWidget()) {
      if (qobject_cast<QSpinBox*>(w) != nullptr) on_input = true;
    }
    if (!on_input) emit StripDoubleClicked();
  }
  // The event is passed on in every case; the filter watches double-clicks without consuming them.
  return Page::eventFilter(watched, event);
}

void DealerDeskPage::AttachStripMenu(QMenu* menu) {
  if (strip_menu_ == menu) return;
  strip_menu_ = menu;
  Panel3->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Panel3, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { strip_menu_->popup(Panel3->mapToGlobal(at)); });
}

void DealerDeskPage::ShowPriceTable() {
  // A copy, since the widths are changed below and the table is then moved into the grid; the
  // session's own table stays as it is.
  TextGrid table = session_.PriceTable();
  const TextGrid& shown = PriceStringGrid->Table();
  // The chosen plan stays chosen in a new table where it still stands.
  std::string chosen;
  // The name must be read before SetTable, because "shown" refers to the grid's own table, which
  // is replaced there. Row 0 holds the titles and is never a plan.
  if (chosen_row_ > 0 && chosen_row_ < shown.RowCount()) chosen = shown.Cell(0, chosen_row_);
  // Column widths are part of the table, so without these two lines a new table would not keep the
  // widths of the one on show.
  table.fixed_width = shown.fixed_width;
  table.default_width = shown.default_width;
  PriceStringGrid->SetTable(std::move(table));
  int row = -1;
  const TextGrid& now = PriceStringGrid->Table();
  // The plan is found again by name, not by position: one that moved from row 2 to row 4 stays
  // chosen as row 4. The first row of that name wins, and if there is none, row stays -1 and
  // nothing is chosen.
  for (int r = 1; r < now.RowCount() && row < 0 && !chosen.empty(); ++r) {
    if (now.Cell(0, r) == chosen) row = r;
  }
  ChooseRow(row);
}

void DealerDeskPage::GridRowChosen(StringGrid* grid, int view_row) {
  // ShowChoice moves the current row of a grid, which fires currentChanged and leads back here;
  // the flag keeps that from being taken for a click.
  if (showing_choice_) return;
  // View row i shows table row i + 1 (row 0 holds the titles).
  chosen_row_ = view_row + 1;
  ShowChoice(grid);
}

void DealerDeskPage::ChooseRow(int row) {
  // With three plans the table has four rows, so 1 to 3 are accepted, while 0, 4 and negative
  // values all become -1.
  chosen_row_ = row > 0 && row < PriceTable().RowCount() ? row : -1;
  if (IsBuilt()) ShowChoice(nullptr);
}

// Selects the chosen row in both grids except the one passed, which already shows it through the
// user's own click; null means both are set.
void DealerDeskPage::ShowChoice(StringGrid* except) {
  showing_choice_ = true;
  for (StringGrid* grid : {PriceStringGrid.get(), CalculationStringGrid.get()}) {
    if (grid == except) continue;
    QItemSelectionModel* selection = grid->selectionModel();
    const QModelIndex at = grid->model()->index(chosen_row_ - 1, 0);
    // The index is invalid where a grid lacks the row, for example when a calculation stopped
    // early and left fewer result rows. That grid then shows no selection, but the choice itself
    // is kept.
    if (chosen_row_ < 1 || !at.isValid()) {
      selection->clearSelection();
      continue;
    }
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  showing_choice_ = false;
}

std::optional<std::string> DealerDeskPage::Recalculate() {
  CalcOutcome outcome =
      DealerDeskCalculate(session_.PriceTable(), clientSpinEdit->value(), dbSpinEdit->value());
  // Has to be read before SetTable below replaces the table that holds the width.
  outcome.grid.fixed_width = CalculationStringGrid->Table().fixed_width;
  shown_amounts_ = std::move(outcome.shown);
  CalculationStringGrid->SetTable(std::move(outcome.grid));
  // A new result table keeps the chosen plan's row selected; the price table
  // keeps its own selection.
  if (chosen_row_ > 0) ShowChoice(PriceStringGrid);
  // The grid and the amounts were taken over above even when there is an error, so the rows worked
  // out before it are on show along with the message.
  return outcome.error;
}

std::vector<std::string> DealerDeskPage::InputsInWords() const {
  return DealerDeskInputsInWords(clientSpinEdit->value(), dbSpinEdit->value());
}

Page::Inputs DealerDeskPage::CurrentInputs() const {
  const TextGrid& prices = session_.PriceTable();
  if (chosen_row_ < 1 || chosen_row_ >= prices.RowCount()) {
    // One row means the titles alone, so the first message appears only when there is a plan to
    // choose.
    return {std::nullopt, prices.RowCount() > 1 ? "Choose a plan in the Dealerdesk table first"
                                                : "No Dealerdesk price table is loaded"};
  }
  LineSource s;
  s.service = Service::kDealerdesk;
  // Column 0 holds the plan's name, the same text ShowPriceTable uses to find the choice again.
  s.plan = std::string(prices.Cell(0, chosen_row_));
  s.clients = clientSpinEdit->value();
  s.databases = dbSpinEdit->value();
  return {s, {}};
}

std::vector<RowAmounts> DealerDeskPage::ShownAmounts() const {
  // These belong to the last Recalculate and do not follow inputs changed since; before the first
  // one shown_amounts_ is empty.
  return DealerDeskRowAmounts(shown_amounts_);
}

}  // namespace pricora
