#include "online/tls_libraries.h"

#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "online/crypto.h"
#include "online/download.h"
#include "online/network.h"
#include "platform/adapters.h"
#include "platform/archive.h"
#include "platform/filereplace.h"
#include "platform/folders.h"

namespace pricora {

namespace {

// Linux platform choice: PATH entries are separated by ":" here.
std::vector<std::string> PathEntries() {
  std::vector<std::string> entries;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return entries;
  const std::string text = path;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
      entry = entry.substr(1, entry.size() - 2);
    }
    if (!entry.empty()) entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

struct LoadedSearch {
  const std::string* name;
  std::string found;
};

int VisitLoaded(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<LoadedSearch*>(data);
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
  const std::string path = info->dlpi_name;
  if (FileNamePart(path) != *search->name) return 0;
  search->found = path;
  return 1;  // the first one the loader lists
}

std::string LoadedLibraryPath(const std::string& name) {
  // The HTTPS client's TLS libraries come with the adapters module, which is
  // loaded on first use: load it now so that they count as loaded.
  GetExternalAdapters();
  LoadedSearch search{&name, {}};
  dl_iterate_phdr(&VisitLoaded, &search);
  return search.found;
}

std::string FindLibrary(const std::string& name) {
  if (FileExists(name)) return name;
  for (const std::string& folder : PathEntries()) {
    const std::string candidate = IncludeTrailingSeparator(folder) + name;
    if (FileExists(candidate)) return candidate;
  }
  return LoadedLibraryPath(name);
}

}  // namespace

TlsLibraryMap BuildTlsLibraryMap(const std::vector<std::string>& names) {
  TlsLibraryMap map;
  for (const std::string& name : names) map.push_back({name, FindLibrary(name)});
  return map;
}

TlsProvisioning TlsProvisioningFor(const DeploymentSettings& settings,
                                   const std::string& target_dir) {
  TlsProvisioning p;
  p.library_names = settings.TlsLibraryNames;
  p.archive_base_url = settings.TlsArchiveBaseUrl;
  p.archive_digests = settings.TlsArchiveDigests;
  p.target_dir = target_dir;
  p.http = HttpOptionsFor(settings);
  return p;
}

std::string TlsArchiveName(const std::string& library_name) {
  const size_t slash = library_name.find_last_of('/');
  const size_t dot = library_name.find_last_of('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? library_name.substr(0, dot) : library_name) + ".zip";
}

bool DownloadTlsLibrary(const std::string& library_name, const TlsProvisioning& provisioning) {
  const auto digest = provisioning.archive_digests.find(library_name);
  if (digest == provisioning.archive_digests.end() || !IsSha256Hex(digest->second)) return false;

  const std::string archive = TlsArchiveName(library_name);
  // A name of its own in the program folder: a file of the user's that
  // happens to have the archive's name, here or in the working folder, is
  // never written over or removed. Only this file is.
  std::string download = IncludeTrailingSeparator(provisioning.target_dir) + kTempFilePrefix +
                         FileNamePart(archive) + "-XXXXXX";
  const int fd = mkstemp(download.data());
  if (fd < 0) return false;
  close(fd);
  bool ok = false;
  try {
    const DownloadOutcome outcome =
        DownloadToFile(provisioning.archive_base_url + archive, download, provisioning.http);
    if (outcome.written) {
      const std::optional<std::string> actual = Sha256FileHex(download);
      if (actual && Sha256Equal(*actual, digest->second)) {
        ExtractArchive(download, provisioning.target_dir);
        ok = FileExists(IncludeTrailingSeparator(provisioning.target_dir) + library_name);
      }
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // The archive lives only while this runs, whatever happened above.
  unlink(download.c_str());
  return ok;
}

std::vector<TlsProvisionResult> ProvisionTlsLibraries(const TlsProvisioning& provisioning) {
  std::vector<TlsProvisionResult> results;
  for (const TlsLibraryEntry& entry : BuildTlsLibraryMap(provisioning.library_names)) {
    TlsProvisionResult result{entry.name, false, false};
    if (entry.found_path.empty()) {
      result.attempted = true;
      result.provisioned = DownloadTlsLibrary(entry.name, provisioning);
    }
    results.push_back(result);
  }
  return results;
}

}  // namespace pricora
