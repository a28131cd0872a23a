#include "platform/http_get.h"

#include "platform/adapters.h"

namespace pricora {

// The client of the adapters module (libcurl), made when the first request
// is: a program that makes none never loads the module.
struct HttpClient::Session {
  const ExternalAdapters* adapters = nullptr;
  void* client = nullptr;
  ~Session() {
    if (client != nullptr) adapters->http_close(client);
  }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::Get(const std::string& url, const HttpOptions& options) {
  if (!session_) {
    const ExternalAdapters* adapters = GetExternalAdapters();
    // Without the module no request can be made: it fails as one that found
    // no connection.
    if (adapters == nullptr) return {};
    void* client = adapters->http_open();
    if (client == nullptr) return {};
    session_ = std::make_unique<Session>();
    session_->adapters = adapters;
    session_->client = client;
  }
  return session_->adapters->http_get(session_->client, url, options);
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options) {
  // A client of its own: no connection, cookie or session state is carried
  // from one request to the next.
  return HttpClient().Get(url, options);
}

}  // namespace pricora
