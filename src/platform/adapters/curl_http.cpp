#include "platform/adapters/implementations.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace pricora::adapters {

namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How often a transfer that waits (for a connection, a handshake, the next
// piece of body) looks at its cancel flag. curl_easy_perform would look only
// once a second while a connection is being set up.
constexpr int kCancelPollMs = 50;

struct BodySink {
  std::string body;
  std::int64_t limit = 0;
  CURL* handle = nullptr;
  bool status_only = false;
  // status_only: the final answer's status line and headers are all in.
  bool headers_complete = false;
};

// A server that sends no length, or a false one, is held to the cap here:
// returning less than was offered makes libcurl end the transfer with an error.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (static_cast<std::int64_t>(sink->body.size() + n) > sink->limit) return 0;
  sink->body.append(data, n);
  return n;
}

// Header lines arrive one per call; an empty line ends a header block.
size_t TakeHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (!sink->status_only) return n;
  const bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
  if (!blank) return n;
  long status = 0;
  curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return n;  // an interim answer ("100 Continue"); the final one follows
  sink->headers_complete = true;
  return 0;  // ends the transfer: the status is all that was wanted
}

// libcurl asks this during every phase of the transfer; a non-zero answer
// aborts it.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// curl_easy_perform, driven by hand so that libcurl is consulted, and its
// progress callback asked, at least every kCancelPollMs whatever the
// transfer waits for.
// The connections a transfer opens stay in `multi`'s pool when it ends.
CURLcode Perform(CURLM* multi, CURL* h) {
  if (curl_multi_add_handle(multi, h) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_RECV_ERROR;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running == 0) {
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      }
      break;
    }
    if (curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) break;
  }
  curl_multi_remove_handle(multi, h);
  return result;
}

}  // namespace

// One easy handle and the multi handle that drives it (and keeps the
// connections between transfers).
struct Client {
  std::unique_ptr<CURLM, MultiDeleter> multi;
  std::unique_ptr<CURL, EasyDeleter> easy;
};

void* OpenHttpClient() {
  GlobalInitOnce();
  auto client = std::make_unique<Client>();
  client->multi.reset(curl_multi_init());
  client->easy.reset(curl_easy_init());
  if (!client->multi || !client->easy) return nullptr;
  return client.release();
}

void CloseHttpClient(void* client) { delete static_cast<Client*>(client); }

HttpResponse HttpClientGet(void* handle, const std::string& url, const HttpOptions& options) {
  auto* client = static_cast<Client*>(handle);
  CURL* h = client->easy.get();
  // Every option is set again for each request: nothing of the one before
  // (limits, the cancel flag, status-only) carries over; only the open
  // connection does, which libcurl hands over only to a request for the same
  // host, port and scheme with the same certificate checks.
  curl_easy_reset(h);

  BodySink sink;
  sink.limit = options.max_body_bytes;
  sink.handle = h;
  sink.status_only = options.status_only;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // Only web addresses: a "file://" or other scheme must not read anything.
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // A redirect is an answer of its own for the callers, never followed.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_bundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_bundle.c_str());
  // Every request must end, whichever thread waits for it: a
  // connect limit, a stall limit and an overall limit.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.low_speed_bytes_per_s);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.low_speed_time_s);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
  // An announced length above the cap is refused before the body is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
  // Timeouts without SIGALRM: signals would disturb the rest of the process.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TakeHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);
  if (options.cancel != nullptr) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, options.cancel);
  }

  const CURLcode result = Perform(client->multi.get(), h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (sink.headers_complete && status != 0) return {status, {}};
  // Also a transfer broken off after the status line: a cut-off body must
  // never pass for a complete price list.
  if (result != CURLE_OK || status == 0) return {};
  return {status, std::move(sink.body)};
}

}  // namespace pricora::adapters
