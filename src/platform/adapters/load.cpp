// The adapters module, loaded with dlopen on the first call. It is looked for
// the way the dynamic loader looks for the program's own libraries: through
// the program's run path (the build folder in a build tree, the package's
// private library folder once installed), then the system's folders.
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>


#include "platform/adapters.h"

namespace pricora {

namespace {

std::mutex load_mutex;
std::atomic<const ExternalAdapters*> loaded_table{nullptr};
std::string load_error;  // under load_mutex

// A failure is not kept: one that passes (no descriptor free for the moment)
// must not leave the process without a network for the rest of its life.
const ExternalAdapters* Load() {
  if (const ExternalAdapters* table = loaded_table.load()) return table;
  std::lock_guard lock(load_mutex);
  if (const ExternalAdapters* table = loaded_table.load()) return table;
  // RTLD_NOW: a module that cannot be bound whole fails here, not in the
  // middle of a request. RTLD_LOCAL: its symbols (and those of libcurl and
  // OpenSSL) stay out of the way of every library loaded later. Never
  // unloaded: libcurl and OpenSSL keep state for the life of the process.
  void* module = dlopen(kExternalAdaptersModule, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    load_error = why != nullptr ? why : kExternalAdaptersModule;
    return nullptr;
  }
  using Entry = const ExternalAdapters* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, kExternalAdaptersEntry));
  const ExternalAdapters* table = entry != nullptr ? entry() : nullptr;
  if (table == nullptr || table->size != sizeof(ExternalAdapters)) {
    load_error = std::string(kExternalAdaptersModule) + " is from another build";
    return nullptr;
  }
  load_error.clear();
  loaded_table.store(table);
  return table;
}

}  // namespace

const ExternalAdapters* GetExternalAdapters() { return Load(); }

std::string ExternalAdaptersError() {
  std::lock_guard lock(load_mutex);
  return load_error;
}

}  // namespace pricora
