#include "windows/quoteopendialog.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "widgets/plaintext.h"
#include "widgets/workerchannel.h"

namespace pricora {

namespace {

// How long a closing dialog waits for a statement under way before it
// leaves the worker to end alone: a page takes milliseconds, but a server
// that does not answer may take until its timeout.
constexpr std::chrono::milliseconds kCloseWait{500};

}  // namespace

// What the dialog asks its worker for.
struct ListingRequest {
  enum Kind {
    kFirst,  // the first page of a listing
    kMore,   // the page after `after`
    kCheck,  // whether the store changed since the last first page was read
  };
  Kind kind = kFirst;
  uint64_t listing = 0;
  std::string search;
  std::optional<ListKey> after;
};

// What the worker tells the dialog.
struct ListingNews {
  ListingRequest::Kind kind = ListingRequest::kFirst;
  uint64_t listing = 0;
  QuotePage page;        // kFirst and kMore
  bool changed = false;  // kCheck
};

// The dialog's worker thread, with the connection it opens and alone uses.
// Requests queue up; a first page asked for makes every request before it
// pointless, so those are dropped unread.
class ListingWorker {
 public:
  ListingWorker(QuoteOpenDialog::StoreOpener open_store, std::function<void(ListingNews)> receive)
      : channel_(std::move(receive)), shared_(std::make_shared<Shared>()) {
    thread_ = std::thread(Run, shared_, std::move(open_store), channel_.MakeSender());
  }

  ~ListingWorker() {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stop = true;
      shared_->requests.clear();
    }
    shared_->wake.notify_all();
    std::unique_lock lock(shared_->mutex);
    if (shared_->wake.wait_for(lock, kCloseWait, [this] { return shared_->ended; })) {
      lock.unlock();
      thread_.join();
    } else {
      // It holds all it uses (the state, the opener, the sending end, the
      // store); nothing it pushes reaches the dialog any more.
      thread_.detach();
    }
  }
  ListingWorker(const ListingWorker&) = delete;
  ListingWorker& operator=(const ListingWorker&) = delete;

  void Ask(ListingRequest request) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->requests.push_back(std::move(request));
    }
    shared_->wake.notify_all();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;  // a request, the stop, or the worker's end
    std::deque<ListingRequest> requests;
    bool stop = false;
    bool ended = false;
  };

  static void Run(std::shared_ptr<Shared> shared, QuoteOpenDialog::StoreOpener open_store,
                  WorkerChannel<ListingNews>::Sender to_dialog) {
    std::unique_ptr<QuoteStore> store;
    // The store's data version when the last first page was read.
    int64_t listed_version = -1;
    for (;;) {
      ListingRequest request;
      {
        std::unique_lock lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->stop || !shared->requests.empty(); });
        if (shared->stop) break;
        auto& queue = shared->requests;
        const auto newest_first =
            std::find_if(queue.rbegin(), queue.rend(),
                         [](const ListingRequest& r) { return r.kind == ListingRequest::kFirst; });
        if (newest_first != queue.rend()) queue.erase(queue.begin(), newest_first.base() - 1);
        request = std::move(queue.front());
        queue.pop_front();
      }
      ListingNews news;
      news.kind = request.kind;
      news.listing = request.listing;
      if (request.kind == ListingRequest::kCheck) {
        // Nothing was listed from a store that would not open: look again.
        news.changed = !store || store->DataVersion() != listed_version;
        if (news.changed) to_dialog.Push(std::move(news));
        continue;
      }
      if (!store) {
        QuoteStore::Opened opened = open_store();
        if (!opened.store) {
          news.page.error = StoreError{opened.fault, opened.error};
          to_dialog.Push(std::move(news));
          continue;
        }
        store = std::move(opened.store);
      }
      if (request.kind == ListingRequest::kFirst) listed_version = store->DataVersion();
      news.page = store->ListPage(request.search, request.after, QuoteOpenDialog::kPageSize);
      to_dialog.Push(std::move(news));
    }
    store.reset();
    {
      std::lock_guard lock(shared->mutex);
      shared->ended = true;
    }
    shared->wake.notify_all();
  }

  WorkerChannel<ListingNews> channel_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

// The listing as a table model over the pages read so far; the view asks for
// the next page when it is scrolled to the end of them.
class QuoteListModel : public QAbstractTableModel {
 public:
  QuoteListModel(QObject* parent, std::function<bool()> can_fetch_more,
                 std::function<void()> fetch_more)
      : QAbstractTableModel(parent),
        can_fetch_more_(std::move(can_fetch_more)),
        fetch_more_(std::move(fetch_more)) {}

  void Reset(std::vector<QuoteSummary> quotes) {
    beginResetModel();
    quotes_ = std::move(quotes);
    endResetModel();
  }
  void Append(std::vector<QuoteSummary> quotes) {
    if (quotes.empty()) return;
    const int first = static_cast<int>(quotes_.size());
    beginInsertRows({}, first, first + static_cast<int>(quotes.size()) - 1);
    quotes_.insert(quotes_.end(), std::make_move_iterator(quotes.begin()),
                   std::make_move_iterator(quotes.end()));
    endInsertRows();
  }
  const std::vector<QuoteSummary>& Quotes() const { return quotes_; }

  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && can_fetch_more_();
  }
  void fetchMore(const QModelIndex& parent) override {
    if (!parent.isValid()) fetch_more_();
  }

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
    static const char* const kTitles[kColumns] = {
        "Number",     "Date",         "Valid until", "Customer", "Reference", "Lines",
        "Monthly net", "Yearly net", "One-time net", "Saved by", "Saved at"};
    return QString(kTitles[section]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(quotes_.size())) return {};
    if (role == Qt::TextAlignmentRole) {
      const int c = index.column();
      return c >= 5 && c <= 8 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    const QuoteSummary& q = quotes_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return Cell(q, index.column(), false);
    // Tooltips take a text with a "<" for rich text; names are shown as
    // they were typed.
    if (role == Qt::ToolTipRole) return PlainToolTip(Cell(q, index.column(), true).toString());
    return {};
  }

 private:
  // What column `column` shows of `q`, in full for its tooltip.
  static QVariant Cell(const QuoteSummary& q, int column, bool tip) {
    // Each amount with its currency: quotes in several currencies share the list.
    auto money = [&q](Period p) {
      return QString::fromStdString(MoneyText(q.net[p]) + " " + q.currency);
    };
    switch (column) {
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
      case 8:
        return money(kOnce);
      case 9:
        return QString::fromStdString(q.saved_by);
      default:
        // The day, which leaves the customer room at 1024 x 768; the
        // tooltip has the time.
        return QString::fromStdString(tip ? q.saved_at : q.saved_at.substr(0, 10));
    }
  }

  static constexpr int kColumns = 11;
  std::vector<QuoteSummary> quotes_;
  std::function<bool()> can_fetch_more_;
  std::function<void()> fetch_more_;
};

QuoteOpenDialog::QuoteOpenDialog(StoreOpener open_store, QWidget* parent)
    : QDialog(parent),
      model_(new QuoteListModel(
          this, [this] { return CanFetchMore(); }, [this] { FetchMore(); })),
      worker_(std::make_unique<ListingWorker>(
          std::move(open_store), [this](ListingNews news) { Arrived(std::move(news)); })) {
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
  // measure every row at each page and keystroke.
  Quotes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Quotes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The customer takes the room left; every other column is as wide as its
  // widest usual text, so all of them show at 1024 x 768.
  const QFontMetrics metrics = Quotes->fontMetrics();
  auto wide = [&metrics](const char* text) { return metrics.horizontalAdvance(text) + 16; };
  const int money = std::max(wide("One-time net"), wide("10000.00 EUR"));
  const int date = std::max({wide("Valid until"), wide("Saved at"), wide("2026-00-00")});
  const int widths[] = {wide("Q-2026-0000"), date,  date,  0,    wide("A reference"),
                        wide("Lines"),       money, money, money, wide("A. Person"),
                        date};
  for (int c = 0; c < model_->columnCount({}); ++c) Quotes->setColumnWidth(c, widths[c]);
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
  OpenButton->setEnabled(false);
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
    worker_->Ask({ListingRequest::kCheck, listing_, {}, std::nullopt});
  }
}

void QuoteOpenDialog::Refill() {
  ++listing_;
  search_ = Search->text().trimmed().toStdString();
  first_page_pending_ = true;
  more_pending_ = false;
  next_.reset();
  error_.reset();
  worker_->Ask({ListingRequest::kFirst, listing_, search_, std::nullopt});
  // What shows stays until the new listing replaces it, so that typing does
  // not make the list flicker.
  if (model_->rowCount({}) == 0) ShowStatus();
}

bool QuoteOpenDialog::CanFetchMore() const {
  return !first_page_pending_ && !more_pending_ && next_.has_value();
}

void QuoteOpenDialog::FetchMore() {
  if (!CanFetchMore()) return;
  more_pending_ = true;
  worker_->Ask({ListingRequest::kMore, listing_, search_, next_});
}

void QuoteOpenDialog::Arrived(ListingNews news) {
  if (news.listing != listing_) return;  // for a search typed over since
  switch (news.kind) {
    case ListingRequest::kCheck:
      if (news.changed && !first_page_pending_) Refill();
      return;
    case ListingRequest::kFirst: {
      first_page_pending_ = false;
      const bool any = !news.page.quotes.empty();
      model_->Reset(std::move(news.page.quotes));
      if (any) Quotes->setCurrentIndex(model_->index(0, 0));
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
  const int count = model_->rowCount({});
  const bool searching = !search_.empty();
  if (error_) {
    Status->setText(QString::fromStdString(error_->message));
  } else if (first_page_pending_ && count == 0) {
    Status->setText("Reading the quotes\u2026");
  } else if (count == 0) {
    Status->setText(searching ? "No quote matches the search"
                              : "No quotes saved yet: add lines from the pages and press Save");
  } else if (next_) {
    Status->setText(QString(searching ? "%1 matching quotes shown; scroll down for more"
                                      : "%1 quotes shown; scroll down for more")
                        .arg(count));
  } else {
    Status->setText(count == 1 ? QString("1 quote") : QString("%1 quotes").arg(count));
  }
}

bool QuoteOpenDialog::Listing() const { return first_page_pending_ || more_pending_; }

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
