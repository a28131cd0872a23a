#pragma once
// The whole-file check of a quotes database (SQLite's quick_check), run on a
// thread of its own over a read-only connection of its own: a window that
// opens a large database does not wait for it, and the store writes nothing
// before it has ended (QuoteStore).
#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace pricora {

class IntegrityCheck {
 public:
  // Starts checking the database at `path` (a path or a "file:" URI).
  explicit IntegrityCheck(const std::string& path);
  // Waits for the check: its connection must be closed before the file is.
  ~IntegrityCheck();
  IntegrityCheck(const IntegrityCheck&) = delete;
  IntegrityCheck& operator=(const IntegrityCheck&) = delete;

  // Whether the check has ended, without waiting.
  bool Ended() const;
  // Waits for the end: nothing when the file is whole (or could not be read
  // through, which says nothing of damage), else "it is damaged".
  std::optional<std::string> Finding() const;

 private:
  std::shared_future<std::optional<std::string>> result_;
};

}  // namespace pricora
