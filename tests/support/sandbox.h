#pragma once
// Test support: a temporary folder that goes away with the test, and a sandbox
// that gives the process a HOME and a working folder of its own and hands the
// old ones back afterwards.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace pricora::test_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ProcessSandbox {
 public:
  ProcessSandbox(const std::filesystem::path& home, const std::filesystem::path& cwd) {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(cwd);
    if (const char* old = getenv("HOME")) old_home_ = old;
    old_cwd_ = std::filesystem::current_path();
    setenv("HOME", home.c_str(), 1);
    std::filesystem::current_path(cwd);
  }
  ~ProcessSandbox() {
    std::error_code ignored;
    std::filesystem::current_path(old_cwd_, ignored);
    if (old_home_) {
      setenv("HOME", old_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  ProcessSandbox(const ProcessSandbox&) = delete;
  ProcessSandbox& operator=(const ProcessSandbox&) = delete;

 private:
  std::optional<std::string> old_home_;
  std::filesystem::path old_cwd_;
};

}  // namespace pricora::test_support
