#include "windows/quoteopendialog.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "store/quotestore.h"

namespace pricora {

// The listing as a table model: the rows are read only when shown, so ten
// thousand quotes cost no more than the screenful on view.
class QuoteListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Reset(std::vector<QuoteSummary> quotes) {
    beginResetModel();
    quotes_ = std::move(quotes);
    endResetModel();
  }
  const std::vector<QuoteSummary>& Quotes() const { return quotes_; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(quotes_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= kColumns) {
      return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[kColumns] = {"Number",      "Date",       "Valid until",
                                                  "Customer",    "Reference",  "Lines",
                                                  "Monthly net", "Yearly net", "One-time net"};
    return QString(kTitles[section]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(quotes_.size())) return {};
    if (role == Qt::TextAlignmentRole) {
      const int c = index.column();
      return c >= 5 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const QuoteSummary& q = quotes_[static_cast<size_t>(index.row())];
    // Each amount with its currency: quotes in several currencies share the list.
    auto money = [&q](Period p) {
      return QString::fromStdString(MoneyText(q.net[p]) + " " + q.currency);
    };
    switch (index.column()) {
      case 0:
        return QString::fromStdString(q.number);
      case 1:
        return QString::fromStdString(q.date);
      case 2:
        return QString::fromStdString(q.valid_until);
      case 3:
        return QString::fromStdString(q.customer);
      case 4:
        return QString::fromStdString(q.reference);
      case 5:
        return q.line_count;
      case 6:
        return money(kMonthly);
      case 7:
        return money(kYearly);
      default:
        return money(kOnce);
    }
  }

 private:
  static constexpr int kColumns = 9;
  std::vector<QuoteSummary> quotes_;
};

QuoteOpenDialog::QuoteOpenDialog(QuoteStore* store, QWidget* parent)
    : QDialog(parent), store_(store), model_(new QuoteListModel(this)) {
  setObjectName("QuoteOpenDialog");
  setWindowTitle("Open Quote");
  auto* layout = new QVBoxLayout(this);
  auto* search_row = new QHBoxLayout;
  auto* label = new QLabel("Search", this);
  Search = new QLineEdit(this);
  Search->setObjectName("Search");
  Search->setAccessibleName("Search");
  Search->setPlaceholderText("customer, reference or number");
  Search->setClearButtonEnabled(true);
  label->setBuddy(Search);
  search_row->addWidget(label);
  search_row->addWidget(Search, 1);
  layout->addLayout(search_row);

  Quotes = new QTableView(this);
  Quotes->setObjectName("Quotes");
  Quotes->setAccessibleName("Quotes");
  Quotes->setModel(model_);
  Quotes->setSelectionBehavior(QAbstractItemView::SelectRows);
  Quotes->setSelectionMode(QAbstractItemView::SingleSelection);
  Quotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One line a quote: a long customer or reference is cut short, not wrapped.
  Quotes->setWordWrap(false);
  Quotes->verticalHeader()->hide();
  // Fixed row heights and column widths: a view sized to its contents would
  // measure every one of thousands of rows at each keystroke.
  Quotes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Quotes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The customer takes the room left; every other column is as wide as its
  // widest usual text, so all of them show at 1024 x 768.
  const QFontMetrics metrics = Quotes->fontMetrics();
  auto wide = [&metrics](const char* text) { return metrics.horizontalAdvance(text) + 16; };
  const int money = std::max(wide("One-time net"), wide("10000.00 EUR"));
  const int date = std::max(wide("Valid until"), wide("2026-00-00"));
  const int widths[] = {wide("Q-2026-0000"), date, date, 0,
                        wide("A reference to read"), wide("Lines"), money, money, money};
  for (int c = 0; c < 9; ++c) Quotes->setColumnWidth(c, widths[c]);
  Quotes->horizontalHeader()->setStretchLastSection(false);
  Quotes->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  layout->addWidget(Quotes, 1);

  Status = new QLabel(this);
  Status->setObjectName("Status");
  Status->setTextFormat(Qt::PlainText);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Status, 1);
  OpenButton = new QPushButton("Open", this);
  OpenButton->setObjectName("OpenButton");
  OpenButton->setAccessibleName("Open");
  OpenButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setAccessibleName("Cancel");
  buttons->addWidget(OpenButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(Search, &QLineEdit::textChanged, this, [this] { Refill(); });
  connect(OpenButton, &QPushButton::clicked, this,
          [this] { Choose(Quotes->currentIndex().isValid() ? Quotes->currentIndex().row() : -1); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Quotes, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { Choose(index.row()); });
  resize(960, 480);
}

void QuoteOpenDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
      store_->DataVersion() != listed_version_) {
    Refill();
  }
}

void QuoteOpenDialog::Refill() {
  listed_version_ = store_->DataVersion();
  QuoteListing listing = store_->List(Search->text().trimmed().toStdString());
  const size_t count = listing.quotes.size();
  model_->Reset(std::move(listing.quotes));
  if (listing.error) {
    Status->setText(QString::fromStdString(listing.error->message));
  } else if (count == 0) {
    Status->setText(Search->text().trimmed().isEmpty()
                        ? "No quotes saved yet: add lines from the pages and press Save"
                        : "No quote matches the search");
  } else {
    Status->setText(count == 1 ? QString("1 quote") : QString("%1 quotes").arg(count));
  }
  if (count > 0) Quotes->setCurrentIndex(model_->index(0, 0));
  OpenButton->setEnabled(count > 0);
}

int QuoteOpenDialog::RowCount() const { return model_->rowCount({}); }

int64_t QuoteOpenDialog::IdAt(int row) const {
  return row >= 0 && row < RowCount() ? model_->Quotes()[static_cast<size_t>(row)].id : 0;
}

void QuoteOpenDialog::Choose(int row) {
  const int64_t id = IdAt(row);
  if (id == 0) return;
  accept();
  emit QuoteChosen(id);
}

}  // namespace pricora
