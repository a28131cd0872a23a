#pragma once
// The demo price-list service: a small HTTPS server that serves a folder of
// price lists the way Zorvane's service does, so the program can be tried, and
// tested, on one machine. Paths served:
//   /                          200, a short text
//   /data/KEY.csv              the file KEY.csv of the data folder, else 404
//   /data/ssl/NAME.zip         the file ssl/NAME.zip of the data folder, else 404
//   /publicip/realipaddr.json  {"publicip":"<the caller's address>"}
// Anything else is 404. Used in-process by the tests and by the demo program.
#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pricora::demo {

struct DemoServiceConfig {
  std::string cert_file;  // PEM certificate (for the demo: an IP SAN of 127.0.0.1)
  std::string key_file;   // PEM private key of that certificate
  std::string data_dir;   // folder holding the KEY.csv files
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
};

// One request as it arrived, recorded before it was answered.
struct RecordedRequest {
  std::string method;
  std::string path;
  // Header names and values as sent (the server's own REMOTE_/LOCAL_ entries left out).
  std::vector<std::pair<std::string, std::string>> headers;
  // The client's address and port: requests that came over one connection
  // share it.
  std::string remote;
};

class DemoService {
 public:
  // Starts serving on a thread of its own and returns once it listens;
  // nullptr with `error` set when the certificate, key or address is unusable.
  static std::unique_ptr<DemoService> Start(const DemoServiceConfig& config, std::string* error);
  ~DemoService();  // stops and waits for the server thread
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT": what PriceServiceHost holds to reach this service.
  std::string HostPort() const;
  std::string BaseUrl() const { return "https://" + HostPort(); }

  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();

  // For tests: a handler asked first about every request; when it returns
  // true it has answered (a fault, say) and the service does not. Set it
  // before the requests it is meant for.
  using Override = std::function<bool(const httplib::Request&, httplib::Response&)>;
  void SetOverride(Override handler);

  // Called after each answer with one line ("GET /data/stravo.csv 200").
  void SetLogger(std::function<void(const std::string&)> logger);

  void Stop();

 private:
  DemoService() = default;
  void Route(const std::string& data_dir);

  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::string host_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  Override override_;
  std::function<void(const std::string&)> logger_;
};

}  // namespace pricora::demo
