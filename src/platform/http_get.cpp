#include "platform/http_get.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace pricora {

namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string body;
  std::int64_t limit = 0;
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

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

HttpResponse HttpGet(const std::string& url, const HttpOptions& options) {
  GlobalInitOnce();
  // A fresh handle per request: no connection, cookie or session state is
  // carried from one request to the next.
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return {};
  CURL* h = curl.get();

  BodySink sink;
  sink.limit = options.max_body_bytes;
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

  if (curl_easy_perform(h) != CURLE_OK) {
    // Also a transfer broken off after the status line: a cut-off body must
    // never pass for a complete price list.
    return {};
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status == 0) return {};
  return {status, std::move(sink.body)};
}

}  // namespace pricora
