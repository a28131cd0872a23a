#include "platform/module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/sha256.h"

namespace pricora {

namespace {

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<ModuleRecord>& Registry() {
  static std::vector<ModuleRecord> records;
  return records;
}

// "the network module /x/libpricora-adapters.so": every problem is a clause
// that its reader puts after its own words ("Cannot fetch: …").
std::string Named(const ModuleRecord& record, const std::string& file) {
  return "the " + std::string(record.what) + " " + file;
}

}  // namespace

namespace module_detail {

void Register(const ModuleRecord& record) {
  std::lock_guard lock(RegistryMutex());
  Registry().push_back(record);
}

}  // namespace module_detail

std::vector<std::string> ModuleSearchFolders() {
  // The loader's own list for the program, with $ORIGIN and the like already
  // resolved: the same folders, in the same order, as a dlopen by name.
  void* program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (program == nullptr) return {};
  Dl_serinfo sizes;
  std::vector<std::string> folders;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &sizes) == 0) {
    auto buffer = std::make_unique<std::max_align_t[]>(sizes.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.get());
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
    }
  }
  dlclose(program);
  return folders;
}

ModuleFileCheck CheckModuleFile(const ModuleRecord& record,
                                const std::vector<std::string>& folders) {
  ModuleFileCheck check;
  for (const std::string& folder : folders) {
    // An empty entry would be the current folder: never a place of ours.
    if (folder.empty()) continue;
    // "$ORIGIN/.." comes back as ".../tests/..": the path is shown on the
    // Debug page, so it is given without the detour.
    const std::string path =
        (std::filesystem::path(folder) / record.file).lexically_normal().string();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      check.path = path;
      if (!S_ISREG(st.st_mode)) {
        check.problem = Named(record, path) + " is not a file";
      } else if (static_cast<std::uint64_t>(st.st_size) != record.size) {
        check.problem = Named(record, path) + " is damaged or from another build: it has " +
                        std::to_string(st.st_size) + " bytes, not " + std::to_string(record.size);
      } else {
        std::string error;
        const auto digest = Sha256OfFile(path, error);
        if (!digest) {
          check.problem = Named(record, path) + " cannot be read: " + error;
        } else if (*digest != record.sha256) {
          check.problem =
              Named(record, path) + " is damaged or from another build: its content is not this build's";
        }
      }
      return check;
    }
    if (errno == EACCES) {
      check.path = path;
      check.problem = Named(record, path) + " cannot be read: " + std::strerror(errno);
      return check;
    }
  }
  check.problem = Named(record, record.file) + " cannot be found";
  return check;
}

const void* LoadModuleTable(const ModuleRecord& record, const std::vector<std::string>& folders,
                            const char* entry, std::size_t size, std::string& error) {
  const ModuleFileCheck check = CheckModuleFile(record, folders);
  if (!check.problem.empty()) {
    error = check.problem;
    return nullptr;
  }
  // The very file just checked, by its path. RTLD_NOW: a module that cannot
  // be bound whole fails here, not in the middle of a request. RTLD_LOCAL:
  // its symbols (and those of the libraries behind it) stay out of the way
  // of every library loaded later.
  void* module = dlopen(check.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = Named(record, check.path) + " cannot be loaded: " + (why != nullptr ? why : "");
    return nullptr;
  }
  using Entry = const void* (*)();
  auto get_table = reinterpret_cast<Entry>(dlsym(module, entry));
  const void* table = get_table != nullptr ? get_table() : nullptr;
  // Every table starts with its own size.
  if (table == nullptr || *static_cast<const std::size_t*>(table) != size) {
    error = Named(record, check.path) + " is from another build";
    return nullptr;
  }
  error.clear();
  return table;
}

std::vector<std::pair<ModuleRecord, ModuleFileCheck>> CheckKnownModules() {
  std::vector<ModuleRecord> records;
  {
    std::lock_guard lock(RegistryMutex());
    records = Registry();
  }
  // Loaders register as their files are initialised, in no set order.
  std::sort(records.begin(), records.end(), [](const ModuleRecord& a, const ModuleRecord& b) {
    return std::string_view(a.file) < std::string_view(b.file);
  });
  const std::vector<std::string> folders = ModuleSearchFolders();
  std::vector<std::pair<ModuleRecord, ModuleFileCheck>> checks;
  for (const ModuleRecord& record : records) checks.emplace_back(record, CheckModuleFile(record, folders));
  return checks;
}

}  // namespace pricora
