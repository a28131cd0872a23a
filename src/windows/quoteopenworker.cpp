/*
 * Reads listings from the store on a thread of its own, so a slow read does not hold up the
 * caller. Ask queues a request under the mutex, Run takes it, works without the lock and pushes
 * the news through the channel. Shared belongs to both sides by shared_ptr, so the thread can
 * outlive the ListingWorker.
 */
#include "windows/quoteopenworker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace pricora {

namespace {


}  // namespace

struct ListingWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake;  // a request, the stop, or the worker's end
  std::deque<ListingRequest> requests;
  bool stop = false;
  bool ended = false;
};

ListingWorker::ListingWorker(StoreOpener open_store, int page_size,
                             std::function<void(ListingNews)> receive)
    : channel_(std::move(receive)), shared_(std::make_shared<Shared>()) {
  // Run is static and gets copies and a sender, not `this`, which may be gone before the thread
  // ends.
  thread_ = std::thread(Run, shared_, std::move(open_store), page_size, channel_.MakeSender());
}

ListingWorker::~ListingWorker() {
  // The worker holds the state, the opener, the sending end and the store:
  // nothing it pushes after this reaches the dialog.
  EndWorker(shared_->mutex, shared_->wake, shared_->ended, thread_, [this] {
    shared_->stop = true;
    shared_->requests.clear();
  });
}

void ListingWorker::Ask(ListingRequest request) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->requests.push_back(std::move(request));
  }
  // All are woken because the same condition also announces the worker's end.
  shared_->wake.notify_all();
}

void ListingWorker::Run(std::shared_ptr<Shared> shared, StoreOpener open_store, int page_size,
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
      // base() - 1 is the found request itself, so it stays: of more, first A, more, first B,
      // more, what is left is first B and more.
      if (newest_first != queue.rend()) queue.erase(queue.begin(), newest_first.base() - 1);
      request = std::move(queue.front());
      queue.pop_front();
    }
    ListingNews news;
    news.kind = request.kind;
    news.listing = request.listing;
    news.root = request.root;
    if (request.kind == ListingRequest::kCheck) {
      // Nothing was listed from a store that would not open: look again.
      news.changed = !store || store->DataVersion() != listed_version;
      // An unchanged store gets no news at all.
      if (news.changed) to_dialog.Push(std::move(news));
      continue;
    }
    if (!store) {
      QuoteStore::Opened opened = open_store();
      if (!opened.store) {
        news.page.error = StoreError{opened.fault, opened.error};
        to_dialog.Push(std::move(news));
        // The store stays null, so the next listing request tries to open it again.
        continue;
      }
      store = std::move(opened.store);
    }
    switch (request.kind) {
      case ListingRequest::kRevisions:
        news.page.error = store->ListRevisions(request.root, news.page.quotes);
        break;
      case ListingRequest::kFirst:
        // Taken before the page is read: a save that lands between the two then shows up as a
        // change at the next check.
        listed_version = store->DataVersion();
        [[fallthrough]];
      default:
        news.page = store->ListPage(request.search, request.after, page_size, request.filter,
                                    request.today);
        break;
    }
    to_dialog.Push(std::move(news));
  }
  // Closed before `ended` is set, so whoever sees the flag knows the connection is gone.
  store.reset();
  {
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
  }
  shared->wake.notify_all();
}

}  // namespace pricora
