#pragma once
// The Open dialog: the saved quotes newest first, narrowed by a search over
// customer, reference and number as the user types. When it becomes active
// it lists again what other windows or programs saved meanwhile.
//
// The dialog reads the store on a worker thread of its own, through a
// connection of its own, and a page at a time: it shows the first page as
// soon as it has arrived and reads the next when the list is scrolled to its
// end, so it opens as fast over a hundred thousand quotes as over ten, and a
// slow server never holds up the window. A keystroke asks for the first page
// of the new search; whatever an older keystroke asked for and has not yet
// got is dropped.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "store/quotestore.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pricora {

class QuoteListModel;
class ListingWorker;
struct ListingNews;

class QuoteOpenDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens a connection to the quotes for the dialog alone. It is called on
  // the dialog's worker thread, which alone uses what it opens: at the first
  // listing, and again after a failed opening.
  using StoreOpener = std::function<QuoteStore::Opened()>;

  // How many quotes a page holds: more than any screen shows.
  static constexpr int kPageSize = 100;

  explicit QuoteOpenDialog(StoreOpener open_store, QWidget* parent = nullptr);
  // Does not wait for a statement the server is still running: the worker
  // then ends on its own once it returns.
  ~QuoteOpenDialog() override;

  // Lists the quotes again for the search as it stands: the first page, when
  // it arrives, replaces what the list shows.
  void Refill();
  // The quotes listed so far, and the key of row `row` (0 when there is none).
  int RowCount() const;
  int64_t IdAt(int row) const;
  // Opens the quote of `row`: QuoteChosen, then the dialog closes.
  void Choose(int row);
  // Whether a listing or a further page has been asked for and not shown yet.
  bool Listing() const;
  // Runs the event loop until Listing() is false; false when `timeout_ms`
  // passed first. For tests and benchmarks: the dialog never waits.
  bool WaitForListing(int timeout_ms = 10000);

  QLineEdit* Search;
  QTableView* Quotes;
  QLabel* Status;
  QPushButton* OpenButton;
  QPushButton* CancelButton;

 signals:
  void QuoteChosen(int64_t id);
  // A page of the listing arrived and shows (or its failure does).
  void Listed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What the model asks when the list is scrolled to its end.
  bool CanFetchMore() const;
  void FetchMore();
  void Arrived(ListingNews news);
  void ShowStatus();

  QuoteListModel* model_;
  std::unique_ptr<ListingWorker> worker_;
  // Each listing asked for gets the next number; pages of an older one are
  // dropped when they arrive.
  uint64_t listing_ = 0;
  std::string search_;                // the search of that listing
  bool first_page_pending_ = false;   // its first page has not arrived yet
  bool more_pending_ = false;         // a further page has not arrived yet
  std::optional<ListKey> next_;       // where its next page starts, if any
  StoreResult error_;                 // why the last page did not come
};

}  // namespace pricora
