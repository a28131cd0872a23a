#pragma once
// Modules of ours that the program loads the first time it needs them, so
// that start-up maps none of the libraries behind them (libcurl, libzip and
// OpenSSL; Qt Print Support). A module gives one table of functions, whose
// first member is the table's size in the build that made it: a module from
// another build is refused rather than called.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace pricora {

// Loads module file `file` with dlopen, looked for through the program's run
// path (the build folder in a build tree, the package's private library
// folder once installed), then the system's folders; calls its entry point
// `entry` for its table. The table when its size is `size`; else nullptr,
// with why in `error`. Nothing is unloaded: the libraries behind a module
// keep state for the life of the process. Callers keep the table they get.
const void* LoadModuleTable(const char* file, const char* entry, std::size_t size,
                            std::string& error);

template <class Table>
const Table* LoadModule(const char* file, const char* entry, std::string& error) {
  return static_cast<const Table*>(LoadModuleTable(file, entry, sizeof(Table), error));
}

// A module loaded on the first Get() from any thread and kept from then on.
// A failure is not kept: one that passes (no descriptor free for the moment)
// must not leave the process without the module for the rest of its life.
template <class Table>
class ModuleOnFirstUse {
 public:
  ModuleOnFirstUse(const char* file, const char* entry) : file_(file), entry_(entry) {}

  // The table; nullptr when the module cannot be loaded, the reason then in
  // Error().
  const Table* Get() {
    if (const Table* table = table_.load()) return table;
    std::lock_guard lock(mutex_);
    if (const Table* table = table_.load()) return table;
    const Table* table = LoadModule<Table>(file_, entry_, error_);
    if (table != nullptr) table_.store(table);
    return table;
  }
  std::string Error() {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  const char* file_;
  const char* entry_;
  std::mutex mutex_;
  std::atomic<const Table*> table_{nullptr};
  std::string error_;  // under mutex_
};

}  // namespace pricora
