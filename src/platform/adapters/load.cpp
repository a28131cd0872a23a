// The adapters module, loaded on the first call (LoadModule).
#include <atomic>
#include <mutex>
#include <string>

#include "platform/adapters.h"
#include "platform/module.h"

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
  const ExternalAdapters* table = LoadModule<ExternalAdapters>(
      kExternalAdaptersModule, kExternalAdaptersEntry, load_error);
  if (table != nullptr) loaded_table.store(table);
  return table;
}

}  // namespace

const ExternalAdapters* GetExternalAdapters() { return Load(); }

std::string ExternalAdaptersError() {
  std::lock_guard lock(load_mutex);
  return load_error;
}

}  // namespace pricora
