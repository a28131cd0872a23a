/*
 * Runs an HTTPS server on a background thread and keeps a record of the requests it receives.
 * Start builds the object, has Route register the handlers, binds the port and only then launches
 * the thread, so the routes exist before the first connection is accepted. A request goes through
 * the pre-routing hook, which records it and offers it to the override, then to a matching route,
 * and its outcome goes to the logger. The mutex guards the request list and both callbacks, which
 * the server's threads share with the callers.
 */
#include "demo_service.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace pricora::demo {

namespace {

// Far above any price list; keeps a stray large file from being served whole.
constexpr off_t kMaxServedFile = 64 * 1024 * 1024;

// A regular file of the folder, read whole; false when there is none.
bool ReadServedFile(const std::string& path, std::string& content) {
  struct stat st {};
  // The limit is inclusive: a file of exactly 64 MiB is served, one byte more counts as absent and
  // ends as a 404.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxServedFile) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file leaves the content empty and still returns true, so it is answered with 200, not
  // 404.
  content.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Searching backwards from position 0 can only match at the start: "REMOTE_ADDR" matches,
// "X-REMOTE_ADDR" does not.
bool IsServerEntry(const std::string& name) {
  return name.rfind("REMOTE_", 0) == 0 || name.rfind("LOCAL_", 0) == 0;
}

}  // namespace

std::unique_ptr<DemoService> DemoService::Start(const DemoServiceConfig& config,
                                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<DemoService> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  // The constructor is private, so make_unique cannot call it. On a failed start this pointer
  // destroys the half-built service, and the destructor runs Stop.
  std::unique_ptr<DemoService> service(new DemoService());
  service->server_ =
      std::make_unique<httplib::SSLServer>(config.cert_file.c_str(), config.key_file.c_str());
  if (!service->server_->is_valid()) {
    return fail("cannot use the certificate " + config.cert_file + " with the key " +
                config.key_file);
  }
  // Answers go out as soon as they are written: with Nagle's algorithm on, a
  // small answer waits for the client's delayed acknowledgement (some 40 ms).
  service->server_->set_tcp_nodelay(true);
  // A fetch asks for its eight lists over one connection; httplib's own
  // default closes a connection after five requests.
  service->server_->set_keep_alive_max_count(100);
  service->host_ = config.host;
  // The handlers capture the service's own pointer. It stays valid when the unique_ptr is handed
  // on, because the object itself does not move.
  service->Route(config.data_dir);
  if (config.port == 0) {
    service->port_ = service->server_->bind_to_any_port(config.host);
  } else if (service->server_->bind_to_port(config.host.c_str(), config.port)) {
    service->port_ = config.port;
  } else {
    service->port_ = -1;
  }
  if (service->port_ <= 0) {
    return fail("cannot listen on " + config.host + ":" + std::to_string(config.port));
  }
  httplib::SSLServer* server = service->server_.get();
  service->thread_ = std::thread([server] { server->listen_after_bind(); });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server->is_running()) {
    if (std::chrono::steady_clock::now() > give_up) {
      service->Stop();
      return fail("the server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return service;
}

void DemoService::Route(const std::string& data_dir) {
  // "lists" becomes "lists/", while an empty name stays empty, so paths are then relative to the
  // working folder and not to "/".
  const std::string folder = data_dir.empty() || data_dir.back() == '/' ? data_dir : data_dir + "/";

  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record{req.method, req.path, {},
                           req.remote_addr + ":" + std::to_string(req.remote_port)};
    for (const auto& [name, value] : req.headers) {
      if (!IsServerEntry(name)) record.headers.emplace_back(name, value);
    }
    Override handler;
    {
      // The handler is copied under the lock and called after its release, so an override may call
      // Requests or SetOverride without deadlocking on this non-recursive mutex.
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(record));
      handler = override_;
    }
    if (handler && handler(req, res)) return httplib::Server::HandlerResponse::Handled;
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("Zorvane price-list service (demo)\n", "text/plain");
  });

  server_->Get(
      "/publicip/realipaddr.json", [](const httplib::Request& req, httplib::Response& res) {
        const std::string address = req.remote_addr.empty() ? "127.0.0.1" : req.remote_addr;
        res.set_content("{\"publicip\":\"" + address + "\"}", "application/json");
      });

  // Names are plain words: nothing in a request can reach outside the folder.
  // The file named by the pattern's one group, from `from`, or 404.
  auto serve = [](const std::string& from, const char* mime) {
    // Both values are captured by copy because the handler outlives this call to Route.
    return [from, mime](const httplib::Request& req, httplib::Response& res) {
      std::string content;
      if (!ReadServedFile(from + req.matches[1].str(), content)) {
        res.status = 404;
        return;
      }
      res.set_content(content, mime);
    };
  };
  server_->Get(R"(/data/([A-Za-z0-9_-]+\.csv))", serve(folder, "text/csv"));
  server_->Get(R"(/data/ssl/([A-Za-z0-9_-][A-Za-z0-9_.-]*\.zip))",
               serve(folder + "ssl/", "application/zip"));

  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::function<void(const std::string&)> logger;
    {
      std::lock_guard lock(mutex_);
      logger = logger_;
    }
    if (logger) logger(req.method + " " + req.path + " " + std::to_string(res.status));
  });
}

DemoService::~DemoService() { Stop(); }

std::string DemoService::HostPort() const {
  // An IPv6 host needs brackets to keep its colons apart from the port: "::1" with 8443 gives
  // "[::1]:8443".
  return (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_) + ":" +
         std::to_string(port_);
}

std::vector<RecordedRequest> DemoService::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void DemoService::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void DemoService::SetOverride(Override handler) {
  std::lock_guard lock(mutex_);
  override_ = std::move(handler);
}

void DemoService::SetLogger(std::function<void(const std::string&)> logger) {
  std::lock_guard lock(mutex_);
  logger_ = std::move(logger);
}

void DemoService::Stop() {
  // Stopping comes first, since the join waits for the listening loop to end. A second call finds
  // nothing to join, so the destructor may follow an explicit Stop.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace pricora::demo
