#pragma once
// One HTTP(S) GET over libcurl: no headers, credentials or cookies added,
// certificate chain and host name verified, redirects not followed.
// Safe to call from any thread; every HttpGet uses a client of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace pricora {

struct HttpResponse {
  long status = 0;   // 0 when the request failed before a complete answer arrived
  std::string body;  // empty on failure
};

// An informational or success status (100-299): the answer counts, and its
// body is the document asked for.
inline bool IsSuccessStatus(long status) { return status >= 100 && status <= 299; }

struct HttpOptions {
  std::string ca_bundle;  // empty: the system's trust store
  long connect_timeout_ms = 10000;
  // A transfer slower than `low_speed_bytes_per_s` for `low_speed_time_s`
  // seconds in a row is given up: a server that drips a byte now and then must
  // not hold the caller until the overall limit.
  long low_speed_bytes_per_s = 1024;
  long low_speed_time_s = 15;
  long total_timeout_ms = 120000;
  // The largest body taken; a price list is a few kilobytes and a TLS library
  // archive a few megabytes.
  std::int64_t max_body_bytes = 64 * 1024 * 1024;
  // The body is of no interest (a probe that only wants to know whether the
  // server answers): the request ends as soon as the status line and the
  // headers of the final answer have arrived, and the answer comes back with
  // its status and an empty body. A server that drips a long body then costs
  // no more than one that sends none.
  bool status_only = false;
  // When set, the request is given up (status 0) as soon as it turns true,
  // in whatever phase it is (name lookup, connection, TLS handshake, body),
  // within about a tenth of a second. Another thread sets it: a Cancel button,
  // a window that closes. Must outlive the call.
  const std::atomic<bool>* cancel = nullptr;
};

// Status 100-599 with the whole body, or status 0 and an empty body when the
// request failed: no connection, an untrusted certificate, a timeout, a body
// larger than max_body_bytes, a body cut off before its announced end, or a
// cancel.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options = {});

// A series of requests that may share a connection: a request to the host,
// port and scheme of an earlier one, with the same certificate checks, goes
// over the connection that one left open instead of a new connection and TLS
// handshake. Each request is made and checked as HttpGet makes and checks it,
// with its own options; no cookies or other state pass between requests. One
// thread at a time.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse Get(const std::string& url, const HttpOptions& options = {});

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace pricora
