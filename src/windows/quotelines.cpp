// The Quote window's lines table, its totals and the bar of changed prices.
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/numbers.h"
#include "quotes/quotesheet.h"
#include "store/quotestore.h"
#include "quotes/repricemarks.h"
#include "widgets/elidedlabel.h"
#include "windows/quotewindow.h"

namespace pricora {

namespace {

// Costs are one unit's, sell prices and profits the line's: the titles say so.
const char* const kLineTitles[] = {"Description",          "Quantity",
                                   "Cost a month\nper unit", "Cost a year\nper unit",
                                   "Markup %",             "Sell a month\nper line",
                                   "Sell a year\nper line", "One-time sell\nper line",
                                   "Profit a month\nper line", "Profit a year\nper line"};
constexpr char kArrow[] = " \u2192 ";
// Goes behind the monthly cost and monthly profit of a line with a client factor; ClientFactorNote
// below the table is shown as soon as one line has the mark.
constexpr char kClientFactorMark[] = " *";

// A one-time line (Mailshift) shows its one-time amounts where the others
// show their monthly ones, marked as such.
std::string PeriodicText(const PeriodCents& amounts, bool once) {
  return once ? MoneyText(amounts[kOnce]) + " once" : MoneyText(amounts[kMonthly]);
}

// An amount's cell text: as saved, or "old → new" when "Update prices" moves it.
std::string Marked(const std::string& before, const std::string& after) {
  // Compares the formatted texts, not the cents, so the arrow appears where the reader would see a
  // difference: "10.00" and "12.50" give "10.00 → 12.50", two equal texts stay one.
  return before == after ? before : before + kArrow + after;
}

// Sets a cell's text, flags and colours, keeping its item: replacing the items
// under an open editor (a Tab moved into the next cell) would close it.
// What the description cell adds to a line's words: an option, a discount.
std::string WordMarks(const QuoteLine& line) {
  // A line with a 10 percent discount that is also optional gets both marks, the discount first:
  // "[10% off]  [optional]".
  std::string marks;
  if (line.discount_percent != 0) marks += "  [" + PercentText(line.discount_percent) + "% off]";
  if (line.optional) marks += "  [optional]";
  return marks;
}

// Used for the lines and the totals. Text, flags, alignment and tip are set where they differ, so
// a refresh that changes nothing leaves those alone.
void SetCell(QTableWidget* table, int row, int col, const std::string& text, bool editable,
             bool amount, const QColor& mark, const QString& tip) {
  QTableWidgetItem* item = table->item(row, col);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    table->setItem(row, col, item);
  }
  const QString shown = QString::fromStdString(text);
  if (item->text() != shown) item->setText(shown);
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (editable) flags |= Qt::ItemIsEditable;
  if (item->flags() != flags) item->setFlags(flags);
  const Qt::Alignment align = (amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  if (item->textAlignment() != static_cast<int>(align)) item->setTextAlignment(align);
  // The marks are light colours, so a marked cell gets black text, which a dark palette would not
  // give it. An invalid colour sets empty brushes, which hand a cell marked earlier back to the
  // palette.
  item->setBackground(mark.isValid() ? QBrush(mark) : QBrush());
  item->setForeground(mark.isValid() ? QBrush(QColor(Qt::black)) : QBrush());
  if (item->toolTip() != tip) item->setToolTip(tip);
}

// The lines table: Tab and Shift+Tab go from one cell that can be edited to
// the next (quantity, markup, the next line's quantity...), skipping the
// figures, so that a quantity and a markup are typed in one go.
class LinesTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  // Numbers the cells row by row and walks through them until one can be edited, wrapping at both
  // ends. With ten columns, quantity in column 1 and markup in column 4, Tab from the first line's
  // markup (4) passes 5 to 10 and stops at 11, the second line's quantity. From the last markup it
  // comes round to the first quantity.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action != MoveNext && action != MovePrevious) {
      return QTableWidget::moveCursor(action, modifiers);
    }
    const int step = action == MoveNext ? 1 : -1;
    const int cells = rowCount() * columnCount();
    const QModelIndex current = currentIndex();
    // Without a current cell both directions look at cell 0 first: -1 + 1 forwards, 1 - 1
    // backwards.
    int at = current.isValid() ? current.row() * columnCount() + current.column() : -step;
    // One round at most, ending on the current cell itself. An empty table has 0 cells and skips
    // the loop, so nothing is divided by zero.
    for (int n = 0; n < cells; ++n) {
      // Adding cells keeps the sum from going below zero: backwards from cell 0 in a table of 20
      // gives (0 - 1 + 20) % 20 = 19.
      at = (at + step + cells) % cells;
      const QTableWidgetItem* cell = item(at / columnCount(), at % columnCount());
      if (cell != nullptr && (cell->flags() & Qt::ItemIsEditable)) {
        return model()->index(at / columnCount(), at % columnCount());
      }
    }
    return current;
  }
};

}  // namespace

// Builds from top to bottom: the order of the addWidget calls on the outer layout is the order on
// screen. It must run before the first Refresh, which fills these widgets without checking that
// they exist. As in BuildLifeRow, layout() must already be a QVBoxLayout.
void QuoteWindow::BuildTables(QWidget* parent) {
  auto* outer = static_cast<QVBoxLayout*>(layout());
  OtherSave = new QLabel(parent);
  OtherSave->setObjectName("OtherSave");
  OtherSave->setTextFormat(Qt::PlainText);
  OtherSave->setWordWrap(true);
  OtherSave->setAutoFillBackground(true);
  // Background and text colour are set together, so the notice stays readable whatever palette the
  // desktop uses. The prices bar does the same.
  QPalette notice = OtherSave->palette();
  notice.setColor(QPalette::Window, QColor(227, 242, 253));
  notice.setColor(QPalette::WindowText, QColor(13, 50, 90));
  OtherSave->setPalette(notice);
  OpenTheirsButton = new QPushButton("Open theirs", OtherSave);
  OpenTheirsButton->setObjectName("OpenTheirsButton");
  OpenTheirsButton->setAccessibleName("Open theirs");
  OpenTheirsButton->setToolTip("Show their version in place of your changes");
  OpenTheirsButton->hide();
  // The layout sits on the label itself: the stretch pushes the button to the right edge, over the
  // label's own area.
  auto* notice_row = new QHBoxLayout(OtherSave);
  notice_row->setContentsMargins(0, 0, 4, 0);
  notice_row->addStretch(1);
  notice_row->addWidget(OpenTheirsButton);
  // The text keeps clear of the button.
  OtherSave->setContentsMargins(8, 4, 12 + OpenTheirsButton->sizeHint().width(), 4);
  connect(OpenTheirsButton, &QPushButton::clicked, this, [this] { OpenTheirs(); });
  OtherSave->hide();
  outer->addWidget(OtherSave);
  PricesBar = new QWidget(parent);
  PricesBar->setObjectName("PricesBar");
  PricesBar->setAutoFillBackground(true);
  QPalette bar = PricesBar->palette();
  bar.setColor(QPalette::Window, QColor(255, 243, 205));
  bar.setColor(QPalette::WindowText, QColor(70, 50, 0));
  PricesBar->setPalette(bar);
  auto* bar_layout = new QHBoxLayout(PricesBar);
  PricesBarText = new QLabel(PricesBar);
  PricesBarText->setObjectName("PricesBarText");
  PricesBarText->setTextFormat(Qt::PlainText);
  PricesBarText->setWordWrap(true);
  bar_layout->addWidget(PricesBarText, 1);
  UpdatePricesButton = new QPushButton("Update prices", PricesBar);
  UpdatePricesButton->setObjectName("UpdatePricesButton");
  UpdatePricesButton->setAccessibleName("Update prices");
  bar_layout->addWidget(UpdatePricesButton);
  connect(UpdatePricesButton, &QPushButton::clicked, this, [this] { UpdatePrices(); });
  outer->addWidget(PricesBar);

  Lines = new LinesTable(0, kColumnCount, parent);
  Lines->setObjectName("Lines");
  Lines->setAccessibleName("Lines");
  for (int c = 0; c < kColumnCount; ++c) {
    Lines->setHorizontalHeaderItem(c, new QTableWidgetItem(kLineTitles[c]));
  }
  // The figures take the width they need (a marked "old → new" more), the
  // description the rest. A quote has tens of lines, so measuring them costs
  // nothing to speak of.
  Lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must follow the call above, which sets the mode of all columns, this one included.
  Lines->horizontalHeader()->setSectionResizeMode(kDescriptionCol, QHeaderView::Stretch);
  // A description reads whole, over as many lines as it needs.
  Lines->setWordWrap(true);
  Lines->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Lines->setSelectionBehavior(QAbstractItemView::SelectRows);
  Lines->setSelectionMode(QAbstractItemView::SingleSelection);
  Lines->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // itemChanged also fires when code changes an item, not just after typing, which is why
  // FillLines blocks the table's signals while it fills.
  connect(Lines, &QTableWidget::itemChanged, this, &QuoteWindow::LineEdited);
  outer->addWidget(Lines, 1);
  ClientFactorNote = new QLabel(kClientFactorNote, parent);
  ClientFactorNote->setObjectName("ClientFactorNote");
  ClientFactorNote->setWordWrap(true);
  ClientFactorNote->hide();
  outer->addWidget(ClientFactorNote);

  auto* line_buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& out, const char* name, const QString& label, auto slot) {
    out = new QPushButton(label, parent);
    out->setObjectName(name);
    out->setAccessibleName(label);
    out->setAutoDefault(false);
    line_buttons->addWidget(out);
    connect(out, &QPushButton::clicked, this, slot);
  };
  // The row is read at the moment of the click. Without a current row it is -1, which RemoveLine
  // and MoveLine turn away.
  button(RemoveButton, "RemoveButton", "Remove", [this] { RemoveLine(Lines->currentRow()); });
  button(UpButton, "UpButton", "Move up", [this] { MoveLine(Lines->currentRow(), -1); });
  button(DownButton, "DownButton", "Move down", [this] { MoveLine(Lines->currentRow(), 1); });
  button(LineOptionsButton, "LineOptionsButton", "Line options…",
         [this] { EditLineOptions(Lines->currentRow()); });
  LineOptionsButton->setToolTip("The line's words for the customer, a discount, or an option "
                                "the customer may add");
  line_buttons->addStretch(1);
  outer->addLayout(line_buttons);

  Totals = new QTableWidget(0, 5, parent);
  Totals->setObjectName("Totals");
  Totals->setAccessibleName("Totals");
  int c = 0;
  for (const char* title : {"Net", "VAT", "Gross", "Profit", "Margin %"}) {
    Totals->setHorizontalHeaderItem(c++, new QTableWidgetItem(title));
  }
  Totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The VAT column is as wide as its title, so "Reverse charge (VAT paid by
  // the customer)" is never cut.
  Totals->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  outer->addWidget(Totals);
  TotalsError = new QLabel(parent);
  TotalsError->setObjectName("TotalsError");
  TotalsError->setTextFormat(Qt::PlainText);
  TotalsError->setStyleSheet("color: #a00000");
  outer->addWidget(TotalsError);
}

// Brings the window in line with quote_ and repricing_; the methods here that change either one
// end up calling it. The totals are computed once and shared by both tables. ShowLife comes after
// FillLines because both set some of the same buttons, and QuoteChanged goes out last, when the
// window is up to date.
void QuoteWindow::Refresh() {
  const QuoteTotals totals = ComputeTotals(quote_);
  FillLines(totals);
  FillTotals(totals);
  const QString title = QString::fromStdString(QuoteTitle(quote_.header)) +
                        (quote_.header.customer.empty()
                             ? QString()
                             : " - " + QString::fromStdString(quote_.header.customer));
  Title->setText(title + (Modified() ? "  (changed)" : ""));
  setWindowTitle(title + (Modified() ? " *" : "") + " - Pricora");
  DeleteButton->setEnabled(quote_.header.id != 0);
  // Enabled here, but hidden or shown by ShowBanner under the same condition.
  UpdatePricesButton->setEnabled(repricing_ && repricing_->changed > 0);
  ShowLife();
  ShowCustomerDetails();
  emit QuoteChanged();
}

// Writes the lines into the table row by row, with the old and new amounts where a re-pricing
// changed them, then sets the line buttons, the note and the prices bar. It reads quote_ and
// repricing_ and changes neither.
void QuoteWindow::FillLines(const QuoteTotals& totals) {
  // Without this, SetCell's setText would fire itemChanged, and LineEdited would call Refresh and
  // come back here in the middle of the filling.
  const QSignalBlocker block(Lines);
  const int current = Lines->currentRow();
  if (Lines->rowCount() != static_cast<int>(quote_.lines.size())) {
    Lines->setRowCount(static_cast<int>(quote_.lines.size()));
  }
  // What "Update prices" would change, amount by amount.
  std::optional<RepricingMarks> marks;
  // Marks and lines are paired by index. If the counts differ, a new price could land on the wrong
  // line, so no amounts are marked.
  if (repricing_ && repricing_->lines.size() == quote_.lines.size()) {
    marks = MarkRepricing(quote_, *repricing_);
  }
  bool client_factor = false;
  for (int r = 0; r < Lines->rowCount(); ++r) {
    const size_t i = static_cast<size_t>(r);
    const QuoteLine& line = quote_.lines[i];
    // A line counts as one-time if it has a one-time cost and no monthly one. With both, its
    // monthly amounts are shown as usual.
    const bool once = line.cost[kOnce] != 0 && line.cost[kMonthly] == 0;
    // When the totals can't be computed, f is null and the amount cells stay empty. Description,
    // quantity and markup are still shown, so the line can be corrected.
    const LineFigures* f = totals.error ? nullptr : &totals.lines[i];
    const LineMarks* m = marks && marks->lines[i].changed ? &marks->lines[i] : nullptr;
    const bool factor = IncludesClientFactor(line);
    client_factor = client_factor || factor;
    // An amount as saved, or "old → new" on a line whose prices changed.
    auto amount = [&](const PeriodCents LineFigures::*which, Period p) {
      if (f == nullptr) return std::string();
      if (m == nullptr) return MoneyText((f->*which)[p]);
      return Marked(MoneyText((m->before.*which)[p]), MoneyText((m->after.*which)[p]));
    };
    // Like amount, for the columns where a one-time line shows its one-time sum. The flag comes
    // from the saved line and applies to both sides of the arrow.
    auto periodic = [&](const PeriodCents LineFigures::*which) {
      if (f == nullptr) return std::string();
      if (m == nullptr) return PeriodicText(f->*which, once);
      return Marked(PeriodicText(m->before.*which, once), PeriodicText(m->after.*which, once));
    };
    const std::string monthly_mark = factor ? kClientFactorMark : "";
    QString tip;
    QColor mark;
    // Tip and colour need just an entry at this index, so they can appear even when the counts
    // differ and no amounts are marked.
    if (repricing_ && i < repricing_->lines.size()) {
      const LineRepricing& rp = repricing_->lines[i];
      if (rp.status == LineRepricing::Status::kChanged) {
        std::string changes;
        for (const std::string& change : m ? m->changes : std::vector<std::string>{}) {
          changes += "\n" + change;
        }
        tip = "The price lists changed:" + QString::fromStdString(changes) +
              "\n\"Update prices\" takes the new prices; quantity and markup stay.";
        // Yellow means a new price is there to be taken; the red below means the line could not be
        // priced anew and keeps what it has.
        mark = QColor(255, 236, 179);
      } else if (rp.status != LineRepricing::Status::kUnchanged) {
        tip = QString::fromStdString(rp.message) + "\nThe line keeps its saved price.";
        mark = QColor(255, 205, 210);
      }
    }
    // A line with its own sell prices has no markup to edit: the cell reads "table" and is locked,
    // and LineEdited makes the same check.
    const bool dealerdesk = line.sell.has_value();
    // The entries stand in the order of kLineTitles and of the column constants; a column added or
    // moved has to change in all of these places. Quantity and markup are the two that can be
    // edited in place.
    const struct {
      std::string text;
      bool editable;
      bool amount;
    } cells[kColumnCount] = {
        {LineWords(line) + WordMarks(line), false, false},
        {std::to_string(line.quantity), true, true},
        {periodic(&LineFigures::unit_cost) + monthly_mark, false, true},
        {once ? std::string() : amount(&LineFigures::unit_cost, kYearly), false, true},
        {dealerdesk ? "table" : PercentText(line.markup_percent), !dealerdesk, true},
        {amount(&LineFigures::sell, kMonthly), false, true},
        {amount(&LineFigures::sell, kYearly), false, true},
        {amount(&LineFigures::sell, kOnce), false, true},
        {periodic(&LineFigures::profit) + monthly_mark, false, true},
        {once ? std::string() : amount(&LineFigures::profit, kYearly), false, true},
    };
    for (int c = 0; c < kColumnCount; ++c) {
      // The re-pricing tip takes precedence and covers the whole row. The tips for single columns
      // below fill in where it is empty.
      QString cell_tip = tip;
      if (cell_tip.isEmpty() && c == kDescriptionCol) {
        // The page's own words stay in reach when the reseller reworded a line.
        cell_tip = QString::fromStdString(line.wording.empty()
                                              ? line.description
                                              : line.wording + "\n(" + line.description + ")");
      }
      if (cell_tip.isEmpty() && c == kMarkupCol && dealerdesk) {
        cell_tip = "Sold at the sell prices of the Dealerdesk price table";
      }
      if (cell_tip.isEmpty() && factor && (c == kMonthlyCostCol || c == kMonthlyProfitCol)) {
        cell_tip = QString("Includes the client factor: the monthly cost counts each of the %1 "
                           "clients, the yearly cost does not")
                       .arg(line.source.clients);
      }
      SetCell(Lines, r, c, cells[c].text, cells[c].editable, cells[c].amount, mark, cell_tip);
    }
  }
  // Moves back to the remembered row if it still exists and the current row has shifted. Otherwise
  // it is left alone, since going to column 0 would take the cursor off the cell being worked on.
  if (current >= 0 && current < Lines->rowCount() && Lines->currentRow() != current) {
    Lines->setCurrentCell(current, 0);
  }
  const bool any = !quote_.lines.empty();
  RemoveButton->setEnabled(any);
  UpButton->setEnabled(any);
  DownButton->setEnabled(any);
  LineOptionsButton->setEnabled(any && !IsReadOnly(quote_.header.status));
  ClientFactorNote->setVisible(client_factor);
  // Called without marks too, so that the bar is hidden once there is nothing left to tell.
  ShowBanner(marks ? marks->list : std::vector<std::string>{});
}

void QuoteWindow::FillTotals(const QuoteTotals& totals) {
  TotalsError->setText(QString::fromStdString(totals.error.value_or("")));
  TotalsError->setVisible(totals.error.has_value());
  std::vector<Period> rows{kMonthly, kYearly};
  // The one-time row appears when there is something to put in it; the monthly and yearly rows are
  // there even at zero.
  if (HasOneTimeAmounts(totals)) rows.push_back(kOnce);
  Totals->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < Totals->rowCount(); ++r) {
    const Period p = rows[static_cast<size_t>(r)];
    // The table owns its header items and deletes the previous one when a new one is set.
    Totals->setVerticalHeaderItem(r, new QTableWidgetItem(PeriodTitle(p)));
    const std::string cells[] = {
        MoneyText(totals.net[p]), MoneyText(totals.vat[p]), MoneyText(totals.gross[p]),
        MoneyText(totals.profit[p]),
        totals.margin_percent[p] ? FormatFixed1(*totals.margin_percent[p]) : std::string()};
    for (int c = 0; c < 5; ++c) SetCell(Totals, r, c, cells[c], false, true, QColor(), QString());
  }
  // The VAT and gross titles depend on the quote's VAT treatment, so they are written anew on each
  // refresh, over the items BuildTables made.
  Totals->horizontalHeaderItem(1)->setText(QString::fromStdString(totals.vat_label));
  Totals->horizontalHeaderItem(2)->setText(QString::fromStdString(GrossLabel(totals)));
  // Fits the table to its rows so that it needs no scroll bar: with a header of 25 and rows of 30
  // pixels, two rows give 25 + 60 + 4 = 89, and a third makes it 119.
  Totals->setFixedHeight(Totals->horizontalHeader()->height() +
                         Totals->rowCount() * Totals->verticalHeader()->defaultSectionSize() + 4);
}

// Puts the text together from the summary, the changed amounts and the lines that keep their saved
// price, with a line break between parts but none in front. An empty text hides the bar.
void QuoteWindow::ShowBanner(const std::vector<std::string>& changes) {
  std::string text;
  if (repricing_) {
    text = RepricingBanner(*repricing_);
    // A quote that went to the customer is never re-priced itself: what
    // changed is news for a revision.
    const std::string made = "since this quote was made";
    // Relies on the exact words that RepricingBanner writes. If they are not found, the text stays
    // as it is.
    if (IsReadOnly(quote_.header.status) && text.find(made) != std::string::npos) {
      text.replace(text.find(made), made.size(), "since this quote was sent");
    }
    for (const std::string& change : changes) text += (text.empty() ? "" : "\n") + change;
    for (size_t i = 0; i < repricing_->lines.size(); ++i) {
      const LineRepricing& rp = repricing_->lines[i];
      if (rp.status == LineRepricing::Status::kMissing ||
          rp.status == LineRepricing::Status::kUnavailable) {
        text += (text.empty() ? "" : "\n") + ("Line " + std::to_string(i + 1) + ": " + rp.message +
                                              "; it keeps its saved price");
      }
    }
  }
  PricesBarText->setText(QString::fromStdString(text));
  PricesBar->setVisible(!text.empty());
  // The bar can be up without the button: when lines could not be priced but none changed, there
  // is news but nothing to apply.
  UpdatePricesButton->setVisible(repricing_ && repricing_->changed > 0);
}

// Takes over what was typed in a cell. Input that doesn't parse or is out of range gives a message
// and leaves the line as it was; the Refresh at the end then writes the old value back into the
// cell.
void QuoteWindow::LineEdited(QTableWidgetItem* item) {
  const size_t r = static_cast<size_t>(item->row());
  // An item outside a table has row -1, which becomes a huge unsigned number and is turned away by
  // the same comparison.
  if (r >= quote_.lines.size() || IsReadOnly(quote_.header.status)) return;
  QuoteLine& line = quote_.lines[r];
  const std::string text = item->text().trimmed().toStdString();
  if (item->column() == kQuantityCol) {
    int32_t quantity = 0;
    if (TryStrToInt(text, quantity) && quantity >= 1 && quantity <= kMaxQuoteQuantity) {
      line.quantity = quantity;
    } else {
      Message("The quantity must be a whole number from 1 to " +
              std::to_string(kMaxQuoteQuantity));
    }
  } else if (item->column() == kMarkupCol && !line.sell) {
    double markup = 0;
    std::string number = text;
    // One percent sign at the end is accepted: "25%" becomes "25" and is stored as 25.
    if (!number.empty() && number.back() == '%') number.pop_back();
    if (TryStrToFloat(number, markup) && IsUsableMarkup(markup)) {
      line.markup_percent = markup;
    } else {
      Message("The markup must be a number from -100 to 100000, such as 25");
    }
  }
  Refresh();
}

void QuoteWindow::RemoveLine(int row) {
  if (row < 0 || row >= static_cast<int>(quote_.lines.size())) return;
  if (IsReadOnly(quote_.header.status)) return;
  quote_.lines.erase(quote_.lines.begin() + row);
  // The re-pricing marks follow their lines.
  if (repricing_ && static_cast<size_t>(row) < repricing_->lines.size()) {
    // The counters must keep matching the entries, as they decide on the button and the bar: with
    // one changed line, removing it takes changed from 1 to 0 and "Update prices" disappears.
    const LineRepricing::Status status = repricing_->lines[static_cast<size_t>(row)].status;
    if (status == LineRepricing::Status::kChanged) --repricing_->changed;
    if (status == LineRepricing::Status::kMissing) --repricing_->missing;
    repricing_->lines.erase(repricing_->lines.begin() + row);
  }
  Refresh();
  // After Refresh, because the row count must already be the new one. Removing row 2 of three
  // leaves two rows, so min(2, 1) selects row 1; removing the only line gives -1, no current cell.
  Lines->setCurrentCell(std::min(row, Lines->rowCount() - 1), 0);
}

void QuoteWindow::MoveLine(int row, int by) {
  const int to = row + by;
  const int n = static_cast<int>(quote_.lines.size());
  // Covers both ends: moving row 0 up gives to = -1, moving the last row down gives to = n, and
  // neither does anything.
  if (row < 0 || row >= n || to < 0 || to >= n || IsReadOnly(quote_.header.status)) return;
  std::swap(quote_.lines[static_cast<size_t>(row)], quote_.lines[static_cast<size_t>(to)]);
  // The entries are swapped along with the lines, or the marks would stay behind on the wrong
  // line.
  if (repricing_ && static_cast<int>(repricing_->lines.size()) == n) {
    std::swap(repricing_->lines[static_cast<size_t>(row)], repricing_->lines[static_cast<size_t>(to)]);
  }
  Refresh();
  Lines->setCurrentCell(to, 0);
}

// On a draft the new prices go into quote_ and are not saved yet; on a read-only quote they go
// into a new revision, which Revise saves at once. Returns false when no price has changed.
bool QuoteWindow::UpdatePrices() {
  if (!repricing_ || repricing_->changed == 0) return false;
  if (IsReadOnly(quote_.header.status)) return Revise(true);
  ApplyRepricing(quote_, *repricing_);
  // What stays marked is what still keeps its saved price.
  for (LineRepricing& line : repricing_->lines) {
    if (line.status == LineRepricing::Status::kChanged) {
      line.status = LineRepricing::Status::kUnchanged;
    }
  }
  // Reset before Refresh, which reads it for the button and the bar.
  repricing_->changed = 0;
  Refresh();
  return true;
}

// Decides which quote takes the new line, and may replace the shown quote on the way. After true,
// quote_ is the one to add to; false means the reseller cancelled or a step failed, and AddLine
// then adds nothing.
bool QuoteWindow::ChooseQuoteForLine() {
  const QuoteHeader& h = quote_.header;
  if (IsReadOnly(h.status)) {
    // What the customer was sent takes no line: a revision of it, or a new quote, does.
    if (context_.dialogs == nullptr) return false;
    const Dialogs::Choice choice = context_.dialogs->AskChoice(
        QString::fromStdString(h.number + " was " + std::string(StatusKey(h.status)) +
                               " and stays as it is. Add the line to a new revision of it, or "
                               "start a new quote?"),
        {"Add to a new revision", "Start a new quote", "Cancel"});
    if (choice.index == 0) {
      if (!Revise(false)) return false;
      // h refers to quote_.header, but quote_ is now the revision, so this stores the new id and
      // the next line goes in without a question.
      line_target_asked_ = quote_.header.id;
      return true;
    }
    if (choice.index != 1) return false;
    Show(FreshQuote(), std::nullopt);
    return true;
  }
  // An unsaved quote takes the line without a question, and so does a saved one that was already
  // agreed on for an earlier line.
  if (h.id == 0 || line_target_asked_ == h.id) return true;
  int target = kept_line_target_;
  if (target == 0) {
    if (context_.dialogs == nullptr) return false;
    const std::string name = h.number + (h.customer.empty() ? "" : " (" + h.customer + ")");
    const Dialogs::Choice choice = context_.dialogs->AskChoice(
        QString::fromStdString("Add to " + name + " or start a new quote?"),
        {QString::fromStdString("Add to " + h.number), "Start a new quote", "Cancel"},
        "Remember my answer until Pricora closes");
    if (choice.index != 0 && choice.index != 1) return false;
    // Stored as index + 1: 1 is adding to this quote, 2 is a new quote. That leaves 0 to mean that
    // no answer is kept.
    target = choice.index + 1;
    if (choice.remember) kept_line_target_ = target;
  }
  if (target == 2) {
    // The saved quote's unsaved changes are not dropped without asking.
    if (!ConfirmDiscard()) return false;
    Show(FreshQuote(), std::nullopt);
    return true;
  }
  line_target_asked_ = h.id;
  return true;
}

// The line is made before any question is asked, so a source that can't be quoted returns its
// error with the shown quote untouched. Then the quote is chosen, the line appended and the window
// refreshed.
AddOutcome QuoteWindow::AddLine(const LineSource& source) {
  AddOutcome out;
  Markups markups;
  if (QuoteStore* store = OpenStore(false)) {
    // A failure here doesn't stop the adding: the line is made with the markups as they are, and
    // the message travels back in error beside the added line.
    if (StoreResult failure = store->LoadMarkups(markups)) out.error = failure->message;
  }
  const PriceLists lists = context_.price_lists ? context_.price_lists() : PriceLists{};
  NewLine made = MakeQuoteLine(source, lists, markups);
  if (!made.line) {
    out.error = made.error;
    return out;
  }
  if (!ChooseQuoteForLine()) return AddOutcome{};
  // A quote not yet begun starts now, with the main window's VAT as it is now.
  if (quote_.header.id == 0 && quote_.lines.empty() && !Modified()) {
    Show(FreshQuote(), std::nullopt);
  }
  quote_.lines.push_back(std::move(*made.line));
  // An entry for the new line keeps both lists the same length; otherwise FillLines would drop the
  // marks of all the other lines.
  if (repricing_) repricing_->lines.emplace_back();
  Refresh();
  Lines->setCurrentCell(Lines->rowCount() - 1, 0);
  out.added = true;
  const QuoteHeader& h = quote_.header;
  const size_t count = quote_.lines.size();
  // The description is read from the quote because made.line has been moved from. The count gives
  // "(1 line)" or "(3 lines)".
  out.message = "Added to " + (h.number.empty() ? std::string("the new quote") : h.number) + " (" + std::to_string(count) + (count == 1 ? " line" : " lines") +
                "): " + quote_.lines.back().description;
  return out;
}

// Compares the lines with the current price lists and shows the result. The quote's own prices
// stay as they are until UpdatePrices is called.
void QuoteWindow::RepriceFromLists() {
  if (quote_.lines.empty() || !context_.price_lists) return;
  repricing_ = RepriceQuote(quote_, context_.price_lists());
  Refresh();
}

}  // namespace pricora
