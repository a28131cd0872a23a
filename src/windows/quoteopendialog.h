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
//
// A filter beside the search keeps the quotes of one status (open, expiring,
// accepted…), worked out on the day of the listing. Each quote shows as its
// latest revision; its earlier revisions are read, on the same worker, when
// its row is expanded, and open like any other quote.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "store/quotestore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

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

  // Lists the quotes again for the search and the filter as they stand: the
  // first page, when it arrives, replaces what the list shows.
  void Refill();
  // Chooses `filter` in the box; a change of the choice lists again.
  void SetFilter(QuoteFilter filter);
  QuoteFilter Filter() const;
  // The quotes listed so far (their latest revisions), and the key of row
  // `row` (0 when there is none).
  int RowCount() const;
  int64_t IdAt(int row) const;
  // The key of the quote an index of the list shows, a revision's included.
  int64_t IdOf(const QModelIndex& index) const;
  // Opens the quote of `row`: QuoteChosen, then the dialog closes.
  void Choose(int row);
  // Opens the quote (or the revision) the index shows.
  void ChooseIndex(const QModelIndex& index);
  // Whether a listing, a further page or a quote's revisions have been asked
  // for and not shown yet.
  bool Listing() const;
  // Runs the event loop until Listing() is false; false when `timeout_ms`
  // passed first. For tests and benchmarks: the dialog never waits.
  bool WaitForListing(int timeout_ms = 10000);

  QLineEdit* Search;
  // Which quotes the list keeps: each item's data is its QuoteFilter.
  QComboBox* StatusFilter;
  // The latest revisions, each with its earlier ones as its children.
  QTreeView* Quotes;
  QLabel* Status;
  QPushButton* OpenButton;
  QPushButton* CancelButton;

 signals:
  void QuoteChosen(int64_t id);
  // A page of the listing or a quote's revisions arrived and show (or their
  // failure does).
  void Listed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What the model asks when the list is scrolled to its end.
  bool CanFetchMore() const;
  void FetchMore();
  void ReadRevisions(const std::string& root);
  void Arrived(ListingNews news);
  void ShowStatus();

  QuoteListModel* model_;
  std::unique_ptr<ListingWorker> worker_;
  // Each listing asked for gets the next number; pages of an older one are
  // dropped when they arrive.
  uint64_t listing_ = 0;
  std::string search_;                // the search of that listing
  QuoteFilter filter_ = QuoteFilter::kAll;  // its filter
  std::string today_;                 // and the day the filter looked at
  bool first_page_pending_ = false;   // its first page has not arrived yet
  bool more_pending_ = false;         // a further page has not arrived yet
  std::optional<ListKey> next_;       // where its next page starts, if any
  int revisions_pending_ = 0;         // revisions asked for that have not arrived
  StoreResult error_;                 // why the last page did not come
};

}  // namespace pricora
