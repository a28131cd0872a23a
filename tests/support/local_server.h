#pragma once
// Test support: an httplib server (plain or TLS) on 127.0.0.1 and a free port,
// serving from its own thread for as long as the object lives, recording the
// path of every request it gets.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/certificates.h"

namespace pricora::test_support {

class LocalServer {
 public:
  // `routes` adds the handlers; `tls` null makes a plain-HTTP server.
  LocalServer(const Certificate* tls, const std::function<void(httplib::Server&)>& routes) {
    if (tls != nullptr) {
      server_ = std::make_unique<httplib::SSLServer>(tls->cert.get(), tls->key.get());
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      paths_.push_back(req.path);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalServer() {
    server_->stop();
    thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::string Url(const std::string& path) const {
    return std::string(tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  bool tls() const { return dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr; }

  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

}  // namespace pricora::test_support
