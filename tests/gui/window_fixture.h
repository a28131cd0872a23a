#pragma once
// A main window started in a private home folder, with dialogs the test answers.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/settings.h"
#include "shell/dialogs.h"
#include "shell/pricoraunit.h"

namespace pricora::testing {

class FakeDialogs : public Dialogs {
 public:
  bool AskOkCancel(const QString& text) override {
    questions.push_back(text);
    return answer_ok;
  }
  void ShowMessage(const QString& text) override { messages.push_back(text); }

  bool answer_ok = false;
  std::vector<QString> questions;
  std::vector<QString> messages;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    saved_cwd_ = fs::current_path();
    char pattern[] = "/tmp/pricora-gui-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "cwd");
    saved_home_ = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", (root_ / "home").c_str(), 1);
    fs::current_path(root_ / "cwd");
    SetExePathOverride("/opt/pricora/pricora");
  }

  void TearDown() override {
    window.reset();
    SetExePathOverride(std::nullopt);
    std::filesystem::current_path(saved_cwd_);
    setenv("HOME", saved_home_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path DataDir() const {
    return root_ / "home" / "Documents" / "Zorvane" / "pricora" / "Data";
  }
  void MakeDocuments() { std::filesystem::create_directories(root_ / "home" / "Documents"); }
  void WriteData(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(DataDir());
    std::ofstream(DataDir() / name, std::ios::binary) << text;
  }

  TpricoraForm& Start() {
    DeploymentSettings settings = CompiledInSettings();
    settings.PriceServiceHost = "127.0.0.1:9";
    settings.ReachabilityHost = "unreachable.invalid";
    window = std::make_unique<TpricoraForm>(settings, &dialogs);
    window->show();
    return *window;
  }

  FakeDialogs dialogs;
  std::unique_ptr<TpricoraForm> window;
  std::filesystem::path root_;

 private:
  std::filesystem::path saved_cwd_;
  std::string saved_home_;
};

}  // namespace pricora::testing
