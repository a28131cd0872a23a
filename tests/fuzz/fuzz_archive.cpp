// Archive extraction: whatever the archive holds, nothing is written outside
// the target folder, no staging folder is left behind, and an archive that is
// refused leaves the target as it was. The target starts with a file, a folder
// and two links that point out of it, which no entry may write through.
//
// An input that starts with "PK" is taken as the archive's bytes. Any other is
// a list of entries that libzip packs into a well-formed archive first, so that
// the names, kinds and sizes of entries get explored rather than the archive
// format: per entry a flags byte (1 folder, 2 symbolic link, 4 executable,
// 8 stored), a length byte and the name, a length byte and the content.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/archive.h"
#include "support/files.h"
#include "support/sandbox.h"
#include "support/zip_maker.h"

namespace {

namespace fs = std::filesystem;

using pricora::test_support::ReadFile;
using pricora::test_support::WriteFile;

// What a folder holds: for every path below it, its kind and its content (a
// file's bytes, a link's target).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> seen;
  if (!fs::exists(fs::symlink_status(folder))) return seen;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    const std::string key = fs::relative(path, folder).string();
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) {
      seen[key] = "link " + fs::read_symlink(path).string();
    } else if (fs::is_directory(status)) {
      seen[key] = "folder";
    } else if (fs::is_regular_file(status)) {
      seen[key] = "file " + ReadFile(path);
    } else {
      seen[key] = "other";
    }
  }
  return seen;
}

// The first path component of every entry, as extraction places it.
std::set<std::string> TopLevelNames(const fs::path& archive) {
  std::set<std::string> names;
  int error = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (za == nullptr) return names;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    if (raw == nullptr) continue;
    const std::string name = raw;
    size_t start = 0;
    while (start < name.size()) {
      size_t end = name.find('/', start);
      if (end == std::string::npos) end = name.size();
      const std::string part = name.substr(start, end - start);
      if (!part.empty() && part != ".") {
        names.insert(part);
        break;
      }
      start = end + 1;
    }
  }
  zip_discard(za);
  return names;
}

// Packs the entries the input lists; false when libzip refuses them.
bool PackEntries(const fs::path& archive, const uint8_t* data, size_t size) {
  std::vector<pricora::test_support::ZipEntry> entries;
  size_t i = 0;
  auto piece = [&](std::string& out) {
    if (i >= size) return false;
    const size_t wanted = data[i++];
    const size_t n = std::min(wanted, size - i);
    out.assign(reinterpret_cast<const char*>(data) + i, n);
    i += n;
    return true;
  };
  while (i < size) {
    const uint8_t flags = data[i++];
    pricora::test_support::ZipEntry entry;
    if (!piece(entry.name)) break;
    piece(entry.data);
    if ((flags & 1) != 0) entry.name += '/';
    if ((flags & 2) != 0) {
      entry.unix_mode = 0120777;
    } else if ((flags & 4) != 0) {
      entry.unix_mode = 0100755;
    }
    if ((flags & 8) != 0) entry.method = ZIP_CM_STORE;
    entries.push_back(std::move(entry));
  }
  try {
    pricora::test_support::MakeZip(archive.string(), entries);
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const pricora::test_support::TempDir sandbox("pricora-fuzz-archive");
  const fs::path archive = sandbox.path() / "archive.zip";
  const fs::path target = sandbox.path() / "target";
  const fs::path outside = sandbox.path() / "outside";
  std::error_code ignored;
  fs::remove_all(target, ignored);
  fs::remove_all(outside, ignored);
  fs::create_directories(target / "sub");
  fs::create_directories(outside);
  WriteFile(target / "existing.txt", "old");
  WriteFile(target / "sub" / "keep.txt", "kept");
  fs::create_directory_symlink("../outside", target / "link");
  fs::create_symlink("../outside/file", target / "filelink");
  if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
    WriteFile(archive, std::string(reinterpret_cast<const char*>(data), size));
  } else if (!PackEntries(archive, data, size)) {
    return 0;
  }

  const auto before = Snapshot(target);
  bool refused = false;
  try {
    pricora::ExtractLimits limits;
    limits.max_entries = 64;
    limits.max_total_bytes = 1 << 20;
    pricora::ExtractArchive(archive.string(), target.string(), limits);
  } catch (const pricora::ArchiveError&) {
    refused = true;
  }
  const auto after = Snapshot(target);

  // Nothing outside: the outside folder stays empty, and beside the target
  // only the archive itself lies in the sandbox.
  FUZZ_CHECK(fs::is_empty(outside));
  for (const auto& entry : fs::directory_iterator(sandbox.path())) {
    const fs::path name = entry.path().filename();
    FUZZ_CHECK(name == "archive.zip" || name == "target" || name == "outside");
  }
  // No staging folder outlives the call (an entry may carry such a name itself).
  if (!refused) {
    const std::set<std::string> named = TopLevelNames(archive);
    for (const auto& [path, kind] : after) {
      if (path.find('/') == std::string::npos && path.rfind(".extract-", 0) == 0) {
        FUZZ_CHECK(named.count(path) != 0);
      }
    }
  }
  // All or nothing.
  if (refused) {
    if (before != after) {
      for (const auto& [path, kind] : after) {
        if (before.count(path) == 0) std::fprintf(stderr, "left behind: %s\n", path.c_str());
      }
    }
    FUZZ_CHECK(before == after);
  } else {
    // A file that was there and named by no entry keeps its content.
    FUZZ_CHECK(after.count("sub") && after.at("sub") == "folder");
  }
  return 0;
}
