#pragma once
// Modules of ours that the program loads the first time it needs them, so
// that start-up maps none of the libraries behind them (libcurl, libzip and
// OpenSSL; SQLite; Qt Print Support). A module is loaded only when it is the
// very file this build made: its size and SHA-256, recorded when the build
// made it, are checked first, so a module cut short (which dlopen would map
// and die on), damaged or left by another build is named instead of run.
// A module then gives one table of functions, whose first member is the
// table's size in the build that made it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pricora {

// What the build recorded of one module (generated beside each loader).
struct ModuleRecord {
  const char* file;    // "libpricora-adapters.so"
  const char* what;    // in the user's words: "network module"
  std::uint64_t size;  // in bytes
  const char* sha256;  // 64 lowercase hex digits
};

struct ModuleFileCheck {
  std::string path;     // where the module was found; empty when nowhere
  std::string problem;  // why it may not be loaded, in words; empty when whole
};

// The folders the dynamic loader searches for the program's libraries, in its
// order: LD_LIBRARY_PATH, the program's run path (the build folder in a build
// tree, the package's private library folder once installed), the system's.
std::vector<std::string> ModuleSearchFolders();

// The first `folders` entry that holds the module's file, and whether that
// file is the recorded one. The problem is a clause naming the module and the
// file, for the caller to put after its own words: "the network module
// libpricora-adapters.so cannot be found", "the network module
// /x/libpricora-adapters.so is damaged or from another build: it has 4096
// bytes, not 181234", "...: its content is not this build's", "the network
// module /x/libpricora-adapters.so cannot be read: Permission denied".
ModuleFileCheck CheckModuleFile(const ModuleRecord& record,
                                const std::vector<std::string>& folders);

// Checks the module in `folders`, loads that very file with dlopen and calls
// its entry point `entry` for its table. The table when its size is `size`;
// else nullptr, with why in `error`. Nothing is unloaded: the libraries
// behind a module keep state for the life of the process.
const void* LoadModuleTable(const ModuleRecord& record, const std::vector<std::string>& folders,
                            const char* entry, std::size_t size, std::string& error);

// Every module this program may load, as its loaders recorded them, each
// with its check as of now (the Debug sheet shows them). Loads nothing.
std::vector<std::pair<ModuleRecord, ModuleFileCheck>> CheckKnownModules();

namespace module_detail {
void Register(const ModuleRecord& record);
}

// A module loaded on the first Get() from any thread and kept from then on.
// A failure is not kept: one that passes (no descriptor free for the moment,
// a module being installed) must not leave the process without the module
// for the rest of its life.
template <class Table>
class ModuleOnFirstUse {
 public:
  ModuleOnFirstUse(const ModuleRecord& record, const char* entry) : record_(record), entry_(entry) {
    module_detail::Register(record);
  }

  // The table; nullptr when the module cannot be loaded, the reason then in
  // Error().
  const Table* Get() {
    if (const Table* table = table_.load()) return table;
    std::lock_guard lock(mutex_);
    if (const Table* table = table_.load()) return table;
    const auto* table = static_cast<const Table*>(
        LoadModuleTable(record_, ModuleSearchFolders(), entry_, sizeof(Table), error_));
    if (table != nullptr) table_.store(table);
    return table;
  }
  std::string Error() {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  const ModuleRecord record_;
  const char* entry_;
  std::mutex mutex_;
  std::atomic<const Table*> table_{nullptr};
  std::string error_;  // under mutex_
};

}  // namespace pricora
