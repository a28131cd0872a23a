#include "windows/quoteopendialog.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "quotes/dates.h"
#include "windows/quoteopenmodel.h"
#include "windows/quoteopenworker.h"

namespace pricora {

namespace {

// The filters the box offers, in its order: the quotes still in play first,
// the decided and the lapsed after them, everything last.
constexpr QuoteFilter kOffered[] = {QuoteFilter::kOpen,     QuoteFilter::kSent,
                                    QuoteFilter::kExpiring, QuoteFilter::kAccepted,
                                    QuoteFilter::kDeclined, QuoteFilter::kExpired,
                                    QuoteFilter::kAll};

// What an empty listing of `filter` says.
QString NoneOf(QuoteFilter filter) {
  switch (filter) {
    case QuoteFilter::kOpen:
      return "No open quotes";
    case QuoteFilter::kSent:
      return "No sent quotes waiting for an answer";
    case QuoteFilter::kExpiring:
      return "No open quote expires within 7 days";
    case QuoteFilter::kAccepted:
      return "No accepted quotes";
    case QuoteFilter::kDeclined:
      return "No declined quotes";
    case QuoteFilter::kExpired:
      return "No expired quotes";
    case QuoteFilter::kAll:
      break;
  }
  return "No quotes saved yet: add lines from the pages and press Save";
}

}  // namespace

QuoteOpenDialog::QuoteOpenDialog(StoreOpener open_store, QWidget* parent)
    : QDialog(parent),
      model_(new QuoteListModel(this, [this](const std::string& root) { ReadRevisions(root); })),
      worker_(std::make_unique<ListingWorker>(
          std::move(open_store), kPageSize,
          [this](ListingNews news) { Arrived(std::move(news)); })) {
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
  auto* filter_label = new QLabel("Show", this);
  StatusFilter = new QComboBox(this);
  StatusFilter->setObjectName("StatusFilter");
  StatusFilter->setAccessibleName("Show quotes");
  for (const QuoteFilter filter : kOffered) {
    StatusFilter->addItem(FilterName(filter), static_cast<int>(filter));
  }
  StatusFilter->setCurrentIndex(StatusFilter->findData(static_cast<int>(QuoteFilter::kAll)));
  filter_label->setBuddy(StatusFilter);
  search_row->addWidget(label);
  search_row->addWidget(Search, 1);
  search_row->addSpacing(12);
  search_row->addWidget(filter_label);
  search_row->addWidget(StatusFilter);
  layout->addLayout(search_row);

  Quotes = new QTreeView(this);
  Quotes->setObjectName("Quotes");
  Quotes->setAccessibleName("Quotes");
  Quotes->setModel(model_);
  Quotes->setSelectionBehavior(QAbstractItemView::SelectRows);
  Quotes->setSelectionMode(QAbstractItemView::SingleSelection);
  Quotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Quotes->setAllColumnsShowFocus(true);
  // A double click opens the quote; the arrow beside its number shows the
  // earlier revisions.
  Quotes->setExpandsOnDoubleClick(false);
  // One line a quote: a long customer or reference is cut short, not wrapped.
  Quotes->setWordWrap(false);
  Quotes->setTextElideMode(Qt::ElideRight);
  // Rows of one height and fixed column widths: a view sized to its contents
  // would measure every row at each page and keystroke.
  Quotes->setUniformRowHeights(true);
  QHeaderView* header = Quotes->header();
  header->setSectionResizeMode(QHeaderView::Interactive);
  // The customer takes the room left; every other column is as wide as its
  // widest usual text, so all of them show at 1024 x 768.
  const QFontMetrics metrics = Quotes->fontMetrics();
  auto wide = [&metrics](const char* text) { return metrics.horizontalAdvance(text) + 16; };
  const int money = std::max(wide("One-time net"), wide("10000.00 EUR"));
  const int date = std::max({wide("Valid until"), wide("Saved at"), wide("2026-00-00")});
  const int widths[QuoteListModel::kColumnCount] = {
      // Beside the arrow that shows the earlier revisions.
      wide("Q-2026-0000-2") + Quotes->indentation(),
      wide("Superseded"),
      date,
      date,
      0,
      wide("A reference"),
      wide("Lines"),
      money,
      money,
      money,
      wide("A. Person"),
      date};
  for (int c = 0; c < QuoteListModel::kColumnCount; ++c) Quotes->setColumnWidth(c, widths[c]);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QuoteListModel::kCustomerCol, QHeaderView::Stretch);
  // Two columns leave the customer its room unless asked for: the count of
  // lines (which the number's tooltip has) and the day of the last save
  // (which the tooltip of who saved it has). The header's menu shows or
  // hides every column but the number and the customer.
  header->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (int c = 0; c < QuoteListModel::kColumnCount; ++c) {
    if (c == QuoteListModel::kNumberCol || c == QuoteListModel::kCustomerCol) continue;
    auto* show = new QAction(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), header);
    show->setCheckable(true);
    show->setChecked(c != QuoteListModel::kLinesCol && c != QuoteListModel::kSavedAtCol);
    header->setSectionHidden(c, !show->isChecked());
    connect(show, &QAction::toggled, this, [header, c](bool on) { header->setSectionHidden(c, !on); });
    header->addAction(show);
  }
  // The list is paged here, where the scroll bar reaches its end: the view
  // itself would ask the model at every layout.
  connect(Quotes->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (value == Quotes->verticalScrollBar()->maximum()) FetchMore();
  });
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
  OpenButton->setEnabled(false);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setAccessibleName("Cancel");
  buttons->addWidget(OpenButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(Search, &QLineEdit::textChanged, this, [this] { Refill(); });
  connect(StatusFilter, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
  connect(OpenButton, &QPushButton::clicked, this, [this] { ChooseIndex(Quotes->currentIndex()); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Quotes, &QTreeView::doubleClicked, this,
          [this](const QModelIndex& index) { ChooseIndex(index); });
  resize(1000, 480);
}

QuoteOpenDialog::~QuoteOpenDialog() {
  // Before the model and the widgets the news would reach go.
  worker_.reset();
}

void QuoteOpenDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Whether others saved meanwhile is asked of the worker's connection, which
  // sees every other window's and program's saves; a listing on its way is
  // new enough.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && listing_ > 0 &&
      !first_page_pending_) {
    ListingRequest check;
    check.kind = ListingRequest::kCheck;
    check.listing = listing_;
    worker_->Ask(std::move(check));
  }
}

void QuoteOpenDialog::Refill() {
  ++listing_;
  search_ = Search->text().trimmed().toStdString();
  filter_ = Filter();
  // Expired and expiring are worked out anew each listing: the dialog may
  // stay open past midnight.
  today_ = TodayIso();
  first_page_pending_ = true;
  more_pending_ = false;
  revisions_pending_ = 0;
  next_.reset();
  error_.reset();
  ListingRequest first;
  first.listing = listing_;
  first.search = search_;
  first.filter = filter_;
  first.today = today_;
  worker_->Ask(std::move(first));
  // What shows stays until the new listing replaces it, so that typing does
  // not make the list flicker.
  if (model_->TopCount() == 0) ShowStatus();
}

void QuoteOpenDialog::SetFilter(QuoteFilter filter) {
  const int index = StatusFilter->findData(static_cast<int>(filter));
  if (index >= 0) StatusFilter->setCurrentIndex(index);
}

QuoteFilter QuoteOpenDialog::Filter() const {
  const QVariant data = StatusFilter->currentData();
  return data.isValid() ? static_cast<QuoteFilter>(data.toInt()) : QuoteFilter::kAll;
}

bool QuoteOpenDialog::CanFetchMore() const {
  return !first_page_pending_ && !more_pending_ && next_.has_value();
}

void QuoteOpenDialog::FetchMore() {
  if (!CanFetchMore()) return;
  more_pending_ = true;
  ListingRequest more;
  more.kind = ListingRequest::kMore;
  more.listing = listing_;
  more.search = search_;
  more.after = next_;
  more.filter = filter_;
  more.today = today_;
  worker_->Ask(std::move(more));
}

void QuoteOpenDialog::ReadRevisions(const std::string& root) {
  ++revisions_pending_;
  ListingRequest revisions;
  revisions.kind = ListingRequest::kRevisions;
  revisions.listing = listing_;
  revisions.root = root;
  worker_->Ask(std::move(revisions));
}

void QuoteOpenDialog::Arrived(ListingNews news) {
  if (news.listing != listing_) return;  // for a search typed over since
  switch (news.kind) {
    case ListingRequest::kCheck:
      if (news.changed && !first_page_pending_) Refill();
      return;
    case ListingRequest::kRevisions:
      --revisions_pending_;
      if (news.page.error) {
        // Said below the list; expanding the quote again asks again.
        model_->RevisionsFailed(news.root);
        error_ = news.page.error;
      } else {
        model_->RevisionsRead(news.root, std::move(news.page.quotes));
      }
      ShowStatus();
      emit Listed();
      return;
    case ListingRequest::kFirst: {
      first_page_pending_ = false;
      const bool any = !news.page.quotes.empty();
      model_->Reset(std::move(news.page.quotes), today_);
      if (any) Quotes->setCurrentIndex(model_->index(0, 0, {}));
      OpenButton->setEnabled(any);
      break;
    }
    case ListingRequest::kMore:
      more_pending_ = false;
      model_->Append(std::move(news.page.quotes));
      break;
  }
  // A page that failed ends the listing where it is: the view would
  // otherwise ask again at once. Refill (or becoming active) tries again.
  next_ = news.page.next;
  error_ = news.page.error;
  ShowStatus();
  emit Listed();
}

void QuoteOpenDialog::ShowStatus() {
  const int count = model_->TopCount();
  const bool searching = !search_.empty();
  const bool narrowed = searching || filter_ != QuoteFilter::kAll;
  if (error_) {
    Status->setText(QString::fromStdString(error_->message));
  } else if (first_page_pending_ && count == 0) {
    Status->setText("Reading the quotes\u2026");
  } else if (count == 0) {
    Status->setText(searching ? QString("No quote matches the search") : NoneOf(filter_));
  } else if (next_) {
    Status->setText(QString(narrowed ? "%1 matching quotes shown; scroll down for more"
                                     : "%1 quotes shown; scroll down for more")
                        .arg(count));
  } else {
    Status->setText(count == 1 ? QString("1 quote") : QString("%1 quotes").arg(count));
  }
}

bool QuoteOpenDialog::Listing() const {
  return first_page_pending_ || more_pending_ || revisions_pending_ > 0;
}

bool QuoteOpenDialog::WaitForListing(int timeout_ms) {
  if (!Listing()) return true;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  const QMetaObject::Connection listed = connect(this, &QuoteOpenDialog::Listed, &loop, [&] {
    if (!Listing()) loop.quit();
  });
  timeout.start(timeout_ms);
  loop.exec();
  disconnect(listed);
  return !Listing();
}

int QuoteOpenDialog::RowCount() const { return model_->TopCount(); }

int64_t QuoteOpenDialog::IdAt(int row) const { return IdOf(model_->index(row, 0, {})); }

int64_t QuoteOpenDialog::IdOf(const QModelIndex& index) const {
  const QuoteSummary* quote = model_->SummaryAt(index);
  return quote != nullptr ? quote->id : 0;
}

void QuoteOpenDialog::Choose(int row) { ChooseIndex(model_->index(row, 0, {})); }

void QuoteOpenDialog::ChooseIndex(const QModelIndex& index) {
  const int64_t id = IdOf(index);
  if (id == 0) return;
  accept();
  emit QuoteChosen(id);
}

}  // namespace pricora
