// The adapters module, loaded with dlopen on the first call. It is looked for
// the way the dynamic loader looks for the program's own libraries: through
// the program's run path (the build folder in a build tree, the package's
// private library folder once installed), then the system's folders.
#include <dlfcn.h>

#include <string>


#include "platform/adapters.h"

namespace pricora {

namespace {

struct Loaded {
  const ExternalAdapters* table = nullptr;
  std::string error;
};

const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded result;
    // RTLD_NOW: a module that cannot be bound whole fails here, not in the
    // middle of a request. RTLD_LOCAL: its symbols (and those of libcurl and
    // OpenSSL) stay out of the way of every library loaded later. Never
    // unloaded: libcurl and OpenSSL keep state for the life of the process.
    void* module = dlopen(kExternalAdaptersModule, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      result.error = why != nullptr ? why : kExternalAdaptersModule;
      return result;
    }
    using Entry = const ExternalAdapters* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, kExternalAdaptersEntry));
    const ExternalAdapters* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || table->size != sizeof(ExternalAdapters)) {
      result.error = std::string(kExternalAdaptersModule) + " is from another build";
      return result;
    }
    result.table = table;
    return result;
  }();
  return loaded;
}

}  // namespace

const ExternalAdapters* GetExternalAdapters() { return Load().table; }

std::string ExternalAdaptersError() { return Load().error; }

}  // namespace pricora
