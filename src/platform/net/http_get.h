#pragma once
// One HTTP(S) GET over libcurl: no headers, credentials or cookies added,
// certificate chain and host name verified, redirects not followed.
#include <string>

namespace pricora {

struct HttpResponse {
  long status = 0;   // 0 when the request failed before a status arrived
  std::string body;  // empty on failure
};

struct HttpOptions {
  std::string ca_bundle;  // empty: the system's trust store
  long connect_timeout_ms = 10000;
  long low_speed_time_s = 20;  // abort when below 1 byte/s for this long
  long total_timeout_ms = 120000;
};

HttpResponse HttpGet(const std::string& url, const HttpOptions& options = {});

}  // namespace pricora
