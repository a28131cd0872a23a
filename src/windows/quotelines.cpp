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
#include "quotes/quotestore.h"
#include "windows/quotewindow.h"

namespace pricora {

namespace {

const char* const kLineTitles[] = {"Description", "Quantity",    "Monthly cost",  "Markup %",
                                   "Monthly sell", "Yearly sell", "One-time sell", "Profit"};

QTableWidgetItem* Cell(const std::string& text, bool editable, bool amount) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  if (amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// A one-time line (Mailshift) shows its one-time amounts where the others
// show their monthly ones, marked as such.
std::string PeriodicText(const PeriodCents& amounts, bool once) {
  return once ? MoneyText(amounts[kOnce]) + " once" : MoneyText(amounts[kMonthly]);
}

Cents ConvertedCents(double amount, double rate) { return std::llround(RoundTo2(amount * rate) * 100); }

}  // namespace

void QuoteWindow::BuildTables(QWidget* parent) {
  auto* outer = static_cast<QVBoxLayout*>(layout());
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

  Lines = new QTableWidget(0, kColumnCount, parent);
  Lines->setObjectName("Lines");
  Lines->setAccessibleName("Lines");
  for (int c = 0; c < kColumnCount; ++c) {
    Lines->setHorizontalHeaderItem(c, new QTableWidgetItem(kLineTitles[c]));
  }
  Lines->horizontalHeader()->setSectionResizeMode(kDescriptionCol, QHeaderView::Stretch);
  for (int c = kQuantityCol; c < kColumnCount; ++c) Lines->setColumnWidth(c, 92);
  Lines->setSelectionBehavior(QAbstractItemView::SelectRows);
  Lines->setSelectionMode(QAbstractItemView::SingleSelection);
  Lines->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  connect(Lines, &QTableWidget::itemChanged, this, &QuoteWindow::LineEdited);
  outer->addWidget(Lines, 1);

  auto* line_buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& out, const char* name, const QString& label, auto slot) {
    out = new QPushButton(label, parent);
    out->setObjectName(name);
    out->setAccessibleName(label);
    out->setAutoDefault(false);
    line_buttons->addWidget(out);
    connect(out, &QPushButton::clicked, this, slot);
  };
  button(RemoveButton, "RemoveButton", "Remove", [this] { RemoveLine(Lines->currentRow()); });
  button(UpButton, "UpButton", "Move up", [this] { MoveLine(Lines->currentRow(), -1); });
  button(DownButton, "DownButton", "Move down", [this] { MoveLine(Lines->currentRow(), 1); });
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
  outer->addWidget(Totals);
  TotalsError = new QLabel(parent);
  TotalsError->setObjectName("TotalsError");
  TotalsError->setTextFormat(Qt::PlainText);
  TotalsError->setStyleSheet("color: #a00000");
  outer->addWidget(TotalsError);
}

void QuoteWindow::Refresh() {
  const QuoteTotals totals = ComputeTotals(quote_);
  FillLines(totals);
  FillTotals(totals);
  ShowBanner();
  const QString title = QString::fromStdString(QuoteTitle(quote_.header)) +
                        (quote_.header.customer.empty()
                             ? QString()
                             : " - " + QString::fromStdString(quote_.header.customer));
  Title->setText(title + (Modified() ? "  (changed)" : ""));
  setWindowTitle(title + (Modified() ? " *" : "") + " - Pricora");
  DeleteButton->setEnabled(quote_.header.id != 0);
  UpdatePricesButton->setEnabled(repricing_ && repricing_->changed > 0);
  emit QuoteChanged();
}

void QuoteWindow::FillLines(const QuoteTotals& totals) {
  const QSignalBlocker block(Lines);
  const int current = Lines->currentRow();
  Lines->setRowCount(static_cast<int>(quote_.lines.size()));
  const double rate = quote_.header.currency.rate;
  for (int r = 0; r < Lines->rowCount(); ++r) {
    const QuoteLine& line = quote_.lines[static_cast<size_t>(r)];
    const bool once = line.cost[kOnce] != 0 && line.cost[kMonthly] == 0;
    const LineFigures* f = totals.error ? nullptr : &totals.lines[static_cast<size_t>(r)];
    auto money = [&](const PeriodCents LineFigures::*which, Period p) {
      return f ? MoneyText((f->*which)[p]) : std::string();
    };
    std::string cost = f ? PeriodicText(f->unit_cost, once) : "";
    QString tip;
    QColor mark;
    if (repricing_ && static_cast<size_t>(r) < repricing_->lines.size()) {
      const LineRepricing& rp = repricing_->lines[static_cast<size_t>(r)];
      const Period p = once ? kOnce : kMonthly;
      if (rp.status == LineRepricing::Status::kChanged) {
        cost = MoneyText(ConvertedCents(rp.old_cost[p], rate)) + " \u2192 " +
               MoneyText(ConvertedCents(rp.new_cost[p], rate));
        tip = "The price lists changed: " + QString::fromStdString(cost) +
              ". \"Update prices\" takes the new cost; the markup stays.";
        if (rp.new_description != line.description) {
          tip += "\nNow: " + QString::fromStdString(rp.new_description);
        }
        mark = QColor(255, 236, 179);
      } else if (rp.status != LineRepricing::Status::kUnchanged) {
        tip = QString::fromStdString(rp.message) + "\nThe line keeps its saved price.";
        mark = QColor(255, 205, 210);
      }
    }
    const bool dealerdesk = line.sell.has_value();
    QTableWidgetItem* items[kColumnCount] = {
        Cell(line.description, false, false),
        Cell(std::to_string(line.quantity), true, true),
        Cell(cost, false, true),
        Cell(dealerdesk ? "table" : PercentText(line.markup_percent), !dealerdesk, true),
        Cell(money(&LineFigures::sell, kMonthly), false, true),
        Cell(money(&LineFigures::sell, kYearly), false, true),
        Cell(money(&LineFigures::sell, kOnce), false, true),
        Cell(f ? PeriodicText(f->profit, once) : "", false, true),
    };
    items[kDescriptionCol]->setToolTip(QString::fromStdString(line.description));
    if (dealerdesk) {
      items[kMarkupCol]->setToolTip("Sold at the sell prices of the Dealerdesk price table");
    }
    for (int c = 0; c < kColumnCount; ++c) {
      if (mark.isValid()) {
        items[c]->setBackground(mark);
        items[c]->setForeground(QColor(Qt::black));
        items[c]->setToolTip(tip);
      }
      Lines->setItem(r, c, items[c]);
    }
  }
  if (current >= 0 && current < Lines->rowCount()) Lines->setCurrentCell(current, 0);
  const bool any = !quote_.lines.empty();
  RemoveButton->setEnabled(any);
  UpButton->setEnabled(any);
  DownButton->setEnabled(any);
}

void QuoteWindow::FillTotals(const QuoteTotals& totals) {
  TotalsError->setText(QString::fromStdString(totals.error.value_or("")));
  TotalsError->setVisible(totals.error.has_value());
  std::vector<std::pair<Period, const char*>> rows{{kMonthly, "Monthly"}, {kYearly, "Yearly"}};
  if (HasOneTimeAmounts(totals)) rows.emplace_back(kOnce, "One-time");
  Totals->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < Totals->rowCount(); ++r) {
    const Period p = rows[static_cast<size_t>(r)].first;
    Totals->setVerticalHeaderItem(r, new QTableWidgetItem(rows[static_cast<size_t>(r)].second));
    const std::string cells[] = {
        MoneyText(totals.net[p]), MoneyText(totals.vat[p]), MoneyText(totals.gross[p]),
        MoneyText(totals.profit[p]),
        totals.margin_percent[p] ? FormatFixed1(*totals.margin_percent[p]) : std::string()};
    for (int c = 0; c < 5; ++c) Totals->setItem(r, c, Cell(cells[c], false, true));
  }
  Totals->horizontalHeaderItem(1)->setText(QString::fromStdString(totals.vat_label));
  Totals->setFixedHeight(Totals->horizontalHeader()->height() +
                         Totals->rowCount() * Totals->verticalHeader()->defaultSectionSize() + 4);
}

void QuoteWindow::ShowBanner() {
  std::string text;
  if (repricing_) {
    text = RepricingBanner(*repricing_);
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
  UpdatePricesButton->setVisible(repricing_ && repricing_->changed > 0);
}

void QuoteWindow::LineEdited(QTableWidgetItem* item) {
  const size_t r = static_cast<size_t>(item->row());
  if (r >= quote_.lines.size()) return;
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
  quote_.lines.erase(quote_.lines.begin() + row);
  // The re-pricing marks follow their lines.
  if (repricing_ && static_cast<size_t>(row) < repricing_->lines.size()) {
    const LineRepricing::Status status = repricing_->lines[static_cast<size_t>(row)].status;
    if (status == LineRepricing::Status::kChanged) --repricing_->changed;
    if (status == LineRepricing::Status::kMissing) --repricing_->missing;
    repricing_->lines.erase(repricing_->lines.begin() + row);
  }
  Refresh();
  Lines->setCurrentCell(std::min(row, Lines->rowCount() - 1), 0);
}

void QuoteWindow::MoveLine(int row, int by) {
  const int to = row + by;
  const int n = static_cast<int>(quote_.lines.size());
  if (row < 0 || row >= n || to < 0 || to >= n) return;
  std::swap(quote_.lines[static_cast<size_t>(row)], quote_.lines[static_cast<size_t>(to)]);
  if (repricing_ && static_cast<int>(repricing_->lines.size()) == n) {
    std::swap(repricing_->lines[static_cast<size_t>(row)], repricing_->lines[static_cast<size_t>(to)]);
  }
  Refresh();
  Lines->setCurrentCell(to, 0);
}

bool QuoteWindow::UpdatePrices() {
  if (!repricing_ || repricing_->changed == 0) return false;
  ApplyRepricing(quote_, *repricing_);
  // What stays marked is what still keeps its saved price.
  for (LineRepricing& line : repricing_->lines) {
    if (line.status == LineRepricing::Status::kChanged) {
      line.status = LineRepricing::Status::kUnchanged;
    }
  }
  repricing_->changed = 0;
  Refresh();
  return true;
}

std::optional<std::string> QuoteWindow::AddLine(const LineSource& source) {
  Markups markups;
  std::optional<std::string> problem;
  if (QuoteStore* store = OpenStore(false)) {
    problem = store->LoadMarkups(markups);
  }
  const PriceLists lists = context_.price_lists ? context_.price_lists() : PriceLists{};
  NewLine made = MakeQuoteLine(source, lists, markups);
  if (!made.line) return made.error;
  // A quote not yet begun starts now, with the main window's VAT as it is now.
  if (quote_.header.id == 0 && quote_.lines.empty() && !Modified()) {
    Show(FreshQuote(), std::nullopt);
  }
  quote_.lines.push_back(std::move(*made.line));
  if (repricing_) repricing_->lines.emplace_back();
  Refresh();
  Lines->setCurrentCell(Lines->rowCount() - 1, 0);
  return problem;
}

}  // namespace pricora
