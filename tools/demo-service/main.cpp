// pricora-demo-service: serves a folder of price lists over HTTPS on this
// machine until it gets SIGINT or SIGTERM.
//   pricora-demo-service --cert CERT.pem --key KEY.pem --data FOLDER [--port N] [--host ADDR]
//                        [--log FILE]
// It prints the address it serves on; every request is logged as one line,
// appended to FILE when given, else printed.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "demo_service.h"

namespace {

int Usage() {
  std::cerr << "usage: pricora-demo-service --cert CERT.pem --key KEY.pem --data FOLDER"
               " [--port N] [--host ADDRESS] [--log FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  pricora::demo::DemoServiceConfig config;
  config.port = 8443;
  std::string log_file;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--cert") {
      config.cert_file = value;
    } else if (option == "--key") {
      config.key_file = value;
    } else if (option == "--data") {
      config.data_dir = value;
    } else if (option == "--log") {
      log_file = value;
    } else if (option == "--host") {
      config.host = value;
    } else if (option == "--port") {
      char* end = nullptr;
      long port = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0' || port < 1 || port > 65535) return Usage();
      config.port = static_cast<int>(port);
    } else {
      return Usage();
    }
  }
  if (config.cert_file.empty() || config.key_file.empty() || config.data_dir.empty()) {
    return Usage();
  }

  // Blocked before the server's threads start, so they inherit the mask and
  // the signals wait for sigwait below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::string error;
  auto service = pricora::demo::DemoService::Start(config, &error);
  if (!service) {
    std::cerr << "pricora-demo-service: " << error << "\n";
    return 1;
  }
  if (log_file.empty()) {
    service->SetLogger([](const std::string& line) {
      std::printf("pricora-demo-service: %s\n", line.c_str());
      std::fflush(stdout);
    });
  } else {
    auto log = std::make_shared<std::ofstream>(log_file, std::ios::app);
    if (!*log) {
      std::cerr << "pricora-demo-service: cannot write the log " << log_file << "\n";
      return 1;
    }
    // Requests are answered on the server's threads, so the lines take turns.
    auto lock = std::make_shared<std::mutex>();
    service->SetLogger([log, lock](const std::string& line) {
      std::lock_guard hold(*lock);
      *log << line << std::endl;
    });
  }
  std::printf("pricora-demo-service: serving on %s\n", service->BaseUrl().c_str());
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  service->Stop();
  return 0;
}
