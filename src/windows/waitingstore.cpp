/*
 * Keeps the windows alive while a shared quote store is slow: the blocking call runs on a worker
 * thread and the calling thread turns an event loop until it ends. OpenStoreForWindow returns a
 * local store as it is and wraps a shared one in a QuoteStore whose calls go through
 * RunWhileWaiting. To the caller such a call still looks synchronous. But events are handled
 * during the wait, so a second call can arrive before the first has returned; the busy_ flag turns
 * it away.
 */
#include "windows/waitingstore.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

#include "store/pgconnection.h"
#include "store/pgstore.h"
#include "widgets/workerchannel.h"
#include "widgets/workprogress.h"

namespace pricora {

// Returns only when `work` has ended, so `work` may fill the caller's locals by reference. It runs
// on another thread: it must not touch widgets, and an exception leaving it would end the program.
// `progress` may be null and `cancel` empty. Cancelling only asks: the wait goes on until `work`
// itself returns.
void RunWhileWaiting(const std::function<void()>& work, WorkProgressDialog* progress,
                     const QString& label, const std::function<void()>& cancel) {
  QEventLoop loop;
  bool done = false;
  WorkerChannel<bool> finished([&](bool) {
    done = true;
    loop.quit();
  });
  // The window appears only after kStoreProgressDelayMs, so that a quick call does not flash it
  // up.
  QTimer show_progress;
  show_progress.setSingleShot(true);
  QObject::connect(&show_progress, &QTimer::timeout, &loop, [&] {
    if (progress != nullptr && !done) progress->Begin(label);
  });
  QMetaObject::Connection cancelling;
  // `cancel` runs on the waiting thread while `work` is still running on the other, so it must be
  // something that may be called at that moment.
  if (progress != nullptr && cancel) {
    cancelling = QObject::connect(progress, &WorkProgressDialog::CancelRequested, &loop,
                                  [&] { cancel(); });
  }
  // The push comes after `work`, so the loop is not told to quit before the results are written.
  std::thread worker([&work, sender = finished.MakeSender()] {
    work();
    sender.Push(true);
  });
  show_progress.start(kStoreProgressDelayMs);
  // quit() does nothing to a loop that has not started; `done` keeps an end already noted from
  // being waited for again.
  if (!done) loop.exec();
  // The worker holds a reference to `work` and a sender of `finished`; it has to end before this
  // function's locals go.
  worker.join();
  show_progress.stop();
  // The same progress window serves later calls, and this call's `cancel` must not answer for
  // them.
  QObject::disconnect(cancelling);
  // Called even when the delay never ran out and Begin was not reached.
  if (progress != nullptr) progress->Finish();
}

namespace {

// The progress window of a shared store's calls, owned by `parent`.
WorkProgressDialog* NewStoreProgress(QWidget* parent) {
  auto* progress = new WorkProgressDialog(parent);
  progress->setWindowTitle("Shared quote store");
  progress->setRange(0, 0);  // no measure of how long a server takes
  // Blocks the parent window once it is shown. Until then, and in unrelated windows, the user can
  // still start another request, which is why WaitingStore keeps its own busy flag.
  progress->setWindowModality(Qt::WindowModal);
  return progress;
}

// Passes each request to the PostgreSQL store, one at a time. Methods that return a plain
// StoreResult mostly go through Call; those with another result, or with a step before the
// request, use Busy and Run themselves. The object is meant for the one thread that waits, since
// busy_ has no lock.
class WaitingStore final : public QuoteStore {
 public:
  // Takes `progress` over.
  WaitingStore(std::unique_ptr<PgQuoteStore> inner, WorkProgressDialog* progress)
      : inner_(std::move(inner)), progress_(progress) {}
  // Deleted by the event loop later, not on the spot, as events for the window may still be under
  // way.
  ~WaitingStore() override { progress_->deleteLater(); }

  std::string Where() const override { return inner_->Where(); }
  bool Live() const override { return true; }

  // The listing carries its own error field, so a refusal is put there and the listing is
  // otherwise empty.
  QuoteListing List(const std::string& search, int limit, QuoteFilter filter,
                    const std::string& today) const override {
    QuoteListing out;
    if (Busy(out.error)) return out;
    Run("Reading the quotes", [&] { out = inner_->List(search, limit, filter, today); });
    return out;
  }
  QuotePage ListPage(const std::string& search, const std::optional<ListKey>& after, int limit,
                     QuoteFilter filter, const std::string& today) const override {
    QuotePage out;
    if (Busy(out.error)) return out;
    Run("Reading the quotes",
        [&] { out = inner_->ListPage(search, after, limit, filter, today); });
    return out;
  }
  StoreResult ListRevisions(const std::string& root,
                            std::vector<QuoteSummary>& revisions) const override {
    return Call("Reading the revisions",
                [&] { return inner_->ListRevisions(root, revisions); });
  }
  StoreResult PipelineRows(const std::string& today,
                           std::vector<PipelineRow>& rows) const override {
    return Call("Reading the quotes", [&] { return inner_->PipelineRows(today, rows); });
  }
  // The user name is handed on after the busy check and before the worker starts, so that inner_
  // is not changed while a running request may be reading it.
  StoreResult MarkStatus(Quote& quote, StatusChange change, QuoteConflict* conflict) override {
    StoreResult out;
    if (Busy(out)) return out;
    inner_->SetUserName(user_name_);
    Run("Marking the quote", [&] { out = inner_->MarkStatus(quote, change, conflict); });
    return out;
  }
  LoadedQuote Load(int64_t id) const override {
    LoadedQuote out;
    if (Busy(out.error)) return out;
    Run("Reading the quote", [&] { out = inner_->Load(id); });
    return out;
  }
  LoadedQuote LoadByNumber(const std::string& number) const override {
    LoadedQuote out;
    if (Busy(out.error)) return out;
    Run("Reading the quote", [&] { out = inner_->LoadByNumber(number); });
    return out;
  }
  // Hands the user name on first, in the same order as MarkStatus.
  StoreResult Save(Quote& quote, QuoteConflict* conflict) override {
    StoreResult out;
    if (Busy(out)) return out;
    inner_->SetUserName(user_name_);
    Run("Saving the quote", [&] { out = inner_->Save(quote, conflict); });
    return out;
  }
  StoreResult Delete(int64_t id, int64_t version, QuoteConflict* conflict) override {
    StoreResult out;
    if (Busy(out)) return out;
    Run("Deleting the quote", [&] { out = inner_->Delete(id, version, conflict); });
    return out;
  }
  // This result has no room for an error: a busy store gives an empty stamp, which the caller
  // cannot tell from any other empty one.
  std::optional<QuoteStamp> StampOf(int64_t id) const override {
    std::optional<QuoteStamp> out;
    StoreResult busy;
    if (Busy(busy)) return out;
    Run("Reading the quote", [&] { out = inner_->StampOf(id); });
    return out;
  }
  // While a request runs, inner_ is left to the worker and the last number is given again: after a
  // 7, callers keep getting 7 until the request ends. Before the first reading it is 0.
  int64_t DataVersion() const override {
    // Reads what the server has already told, without waiting for it.
    if (!busy_) last_version_ = inner_->DataVersion();
    return last_version_;
  }
  StoreResult LoadCompany(Company& company, std::string& logo_data) const override {
    return Call("Reading the company", [&] { return inner_->LoadCompany(company, logo_data); });
  }
  StoreResult SaveCompany(const Company& company, const std::string& logo_data) override {
    return Call("Saving the company", [&] { return inner_->SaveCompany(company, logo_data); });
  }
  StoreResult ListCustomers(std::vector<Customer>& customers) const override {
    return Call("Reading the customers", [&] { return inner_->ListCustomers(customers); });
  }
  StoreResult SaveCustomer(Customer& customer) override {
    return Call("Saving the customer", [&] { return inner_->SaveCustomer(customer); });
  }
  StoreResult DeleteCustomer(int64_t id) override {
    return Call("Deleting the customer", [&] { return inner_->DeleteCustomer(id); });
  }
  StoreResult LoadMarkups(Markups& markups) const override {
    return Call("Reading the markups", [&] { return inner_->LoadMarkups(markups); });
  }
  StoreResult SaveMarkups(const Markups& markups) override {
    return Call("Saving the markups", [&] { return inner_->SaveMarkups(markups); });
  }
  StoreResult ListCurrencies(std::vector<CurrencyRate>& currencies,
                             const std::string& base) const override {
    return Call("Reading the currencies",
                [&] { return inner_->ListCurrencies(currencies, base); });
  }
  StoreResult ListKeptRates(std::vector<KeptRate>& rates) const override {
    return Call("Reading the currencies", [&] { return inner_->ListKeptRates(rates); });
  }
  StoreResult SaveCurrency(const CurrencyRate& currency, const std::string& base) override {
    return Call("Saving the currency", [&] { return inner_->SaveCurrency(currency, base); });
  }
  StoreResult DeleteCurrency(const std::string& code) override {
    return Call("Deleting the currency", [&] { return inner_->DeleteCurrency(code); });
  }
  StoreResult LoadBaseCurrency(std::string& code) const override {
    return Call("Reading the currency of the price lists",
                [&] { return inner_->LoadBaseCurrency(code); });
  }
  StoreResult SaveBaseCurrency(const std::string& code) override {
    return Call("Saving the currency of the price lists",
                [&] { return inner_->SaveBaseCurrency(code); });
  }

 private:
  // Fills `error` and returns true when a request is under way. Each request asks this before Run,
  // because the wait's event loop can bring a new call in on the same thread.
  bool Busy(StoreResult& error) const {
    if (!busy_) return false;
    error = StoreError{StoreFault::kFailed,
                       "Cannot use " + Where() + " yet: it is still busy with the last request."};
    return true;
  }
  // Expects Busy to have said no. The flag covers the whole wait, and Cancel reaches inner_ from
  // the waiting thread. "Saving the quote" becomes the label "Saving the quote in", then Where()
  // and an ellipsis.
  template <typename Work>
  void Run(const char* doing, Work&& work) const {
    busy_ = true;
    RunWhileWaiting(
        work, progress_,
        QString::fromStdString(std::string(doing) + " in " + Where() + "\u2026"),
        [this] { inner_->Cancel(); });
    busy_ = false;
  }
  // The busy check, the wait and the result in one, for work that returns a StoreResult. A refused
  // call never runs its work, so the caller's output arguments stay as they were.
  template <typename Work>
  StoreResult Call(const char* doing, Work&& work) const {
    StoreResult out;
    if (Busy(out)) return out;
    Run(doing, [&] { out = work(); });
    return out;
  }

  std::unique_ptr<PgQuoteStore> inner_;
  // One window for all requests; its parent widget owns it until the destructor hands it to
  // deleteLater.
  WorkProgressDialog* progress_;
  // Mutable, as the const reading methods occupy the store just as the writing ones do.
  mutable bool busy_ = false;
  mutable int64_t last_version_ = 0;
};

}  // namespace

// Waits for the connection with the same progress window that the store then keeps for its
// requests. On failure the result holds no store, and `opened` carries back what
// PgQuoteStore::Open reported.
QuoteStore::Opened OpenStoreForWindow(const StoreLocation& location,
                                      const std::string& sqlite_path, QWidget* parent) {
  if (!location.shared) return OpenQuoteStore(location, sqlite_path);
  QuoteStore::Opened opened;
  WorkProgressDialog* progress = NewStoreProgress(parent);
  std::string target = location.uri;
  try {
    target = PgTarget(location.uri);
  } catch (const std::exception&) {
    // The module's failure is told by the opening itself.
  }
  // A connection being made cannot be stopped: Cancel says "Cancelling…"
  // until it is there or its own timeout has passed.
  RunWhileWaiting([&] { opened = PgQuoteStore::Open(location.uri); }, progress,
                  QString::fromStdString("Connecting to the shared quote store " + target +
                                         "\u2026"),
                  {});
  // No store will take the window over, so it is removed here.
  if (!opened.store) {
    progress->deleteLater();
    return opened;
  }
  // The cast relies on PgQuoteStore::Open making a PgQuoteStore. Ownership passes from
  // opened.store to the wrapper, which then takes its place there, so the caller sees only a
  // QuoteStore.
  std::unique_ptr<PgQuoteStore> inner(static_cast<PgQuoteStore*>(opened.store.release()));
  opened.store = std::make_unique<WaitingStore>(std::move(inner), progress);
  return opened;
}

}  // namespace pricora
