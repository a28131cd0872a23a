#include "platform/module.h"

#include <dlfcn.h>

namespace pricora {

const void* LoadModuleTable(const char* file, const char* entry, std::size_t size,
                            std::string& error) {
  // RTLD_NOW: a module that cannot be bound whole fails here, not in the
  // middle of a request. RTLD_LOCAL: its symbols (and those of the libraries
  // behind it) stay out of the way of every library loaded later.
  void* module = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : file;
    return nullptr;
  }
  using Entry = const void* (*)();
  auto get_table = reinterpret_cast<Entry>(dlsym(module, entry));
  const void* table = get_table != nullptr ? get_table() : nullptr;
  // Every table starts with its own size.
  if (table == nullptr || *static_cast<const std::size_t*>(table) != size) {
    error = std::string(file) + " is from another build";
    return nullptr;
  }
  error.clear();
  return table;
}

}  // namespace pricora
