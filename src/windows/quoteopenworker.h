#pragma once
// The Open dialog's worker thread, with the connection to the store that it
// opens and alone uses: the dialog asks, the worker reads and tells.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/quotestore.h"
#include "widgets/workerchannel.h"

namespace pricora {

// What the dialog asks its worker for.
struct ListingRequest {
  enum Kind {
    kFirst,      // the first page of a listing
    kMore,       // the page after `after`
    kCheck,      // whether the store changed since the last first page was read
    kRevisions,  // the earlier revisions of the quote numbered `root`
  };
  Kind kind = kFirst;
  uint64_t listing = 0;
  std::string search;
  std::optional<ListKey> after;
  QuoteFilter filter = QuoteFilter::kAll;
  std::string today;  // the day the filter looks at: the listing's, for every page
  std::string root;   // kRevisions
};

// What the worker tells the dialog.
struct ListingNews {
  ListingRequest::Kind kind = ListingRequest::kFirst;
  uint64_t listing = 0;
  QuotePage page;        // kFirst and kMore; kRevisions: the revisions, or why not
  bool changed = false;  // kCheck
  std::string root;      // kRevisions
};

// Requests queue up; a first page asked for makes every request before it
// pointless, so those are dropped unread.
class ListingWorker {
 public:
  using StoreOpener = std::function<QuoteStore::Opened()>;

  ListingWorker(StoreOpener open_store, int page_size, std::function<void(ListingNews)> receive);
  // Waits a moment for a statement under way, then leaves the worker to end
  // alone once it returns.
  ~ListingWorker();
  ListingWorker(const ListingWorker&) = delete;
  ListingWorker& operator=(const ListingWorker&) = delete;

  void Ask(ListingRequest request);

 private:
  struct Shared;
  static void Run(std::shared_ptr<Shared> shared, StoreOpener open_store, int page_size,
                  WorkerChannel<ListingNews>::Sender to_dialog);

  WorkerChannel<ListingNews> channel_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace pricora
