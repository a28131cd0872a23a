#pragma once
// Runs pricora-cli's commands in-process against a data folder of the test's
// own, a copy of the demo service's sample lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/files.h"
#include "support/sandbox.h"

namespace pricora::testing {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data_);
    for (const auto& entry : std::filesystem::directory_iterator(PRICORA_DEMO_DATA_DIR)) {
      std::filesystem::copy_file(entry.path(), data_ / entry.path().filename());
    }
    env_.settings = CompiledInSettings();
    env_.settings.PriceServiceHost = "127.0.0.1:9";
    env_.window_program = "/opt/pricora/pricora";
  }

  // Runs a command; --data names the test's folder unless `with_data` is false.
  CliRun Run(std::vector<std::string> args, bool with_data = true) const {
    if (with_data) {
      args.push_back("--data");
      args.push_back(data_.string());
    }
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(args, env_, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  void WriteData(const std::string& name, const std::string& text) const {
    test_support::WriteFile(data_ / name, text);
  }

  test_support::TempDir temp_{"pricora-cli"};
  const std::filesystem::path data_ = temp_.path() / "Data";
  CliEnvironment env_;
};

}  // namespace pricora::testing
