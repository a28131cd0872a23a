#pragma once
// Test support: conditions under which writing a file fails even for root,
// who can write into any folder whatever its mode bits say.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pricora::test_support {

// While it lives, no file of this process can grow past `bytes` (writes fail
// with EFBIG, as on a full disk). Only regular files are limited, so the test
// servers' sockets and the test output are not touched.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

// While it lives, this process can open no descriptor numbered `count` or
// higher (opening fails with EMFILE). Restore it before anything that may need
// a descriptor of its own, such as a sanitizer's type checks.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t count) {
    getrlimit(RLIMIT_NOFILE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = count;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &old_); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit old_{};
};

// Whether this process can still create files in a folder whose write bits
// were taken away (true for root): tests of read-only folders skip then.
inline bool WritesIgnoreFolderModes(const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  std::filesystem::permissions(
      scratch, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::filesystem::path probe = scratch / "probe";
  bool written = static_cast<bool>(std::ofstream(probe));
  std::filesystem::permissions(scratch, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(scratch);
  return written;
}

}  // namespace pricora::test_support
