#include "windows/quoteopenworker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace pricora {

namespace {

// How long a closing dialog waits for a statement under way before it
// leaves the worker to end alone: a page takes milliseconds, but a server
// that does not answer may take until its timeout.
constexpr std::chrono::milliseconds kCloseWait{500};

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
  thread_ = std::thread(Run, shared_, std::move(open_store), page_size, channel_.MakeSender());
}

ListingWorker::~ListingWorker() {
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

void ListingWorker::Ask(ListingRequest request) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->requests.push_back(std::move(request));
  }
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
    switch (request.kind) {
      case ListingRequest::kRevisions:
        news.page.error = store->ListRevisions(request.root, news.page.quotes);
        break;
      case ListingRequest::kFirst:
        listed_version = store->DataVersion();
        [[fallthrough]];
      default:
        news.page = store->ListPage(request.search, request.after, page_size, request.filter,
                                    request.today);
        break;
    }
    to_dialog.Push(std::move(news));
  }
  store.reset();
  {
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
  }
  shared->wake.notify_all();
}

}  // namespace pricora
