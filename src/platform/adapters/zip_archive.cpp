#include "platform/adapters/implementations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fd.h"

namespace pricora::adapters {

namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Removes the staging folder however the extraction ends.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& base) {
    std::string pattern = (base / ".extract-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw ArchiveError("Cannot write into " + base.string() + ": " + std::strerror(errno));
    }
    path_ = pattern;
    fd_ = Fd(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd_.get() < 0) {
      // A constructor that throws runs no destructor: the folder just made
      // goes here, or it would outlive the call.
      const int error = errno;
      rmdir(path_.c_str());
      throw ArchiveError("Cannot write into " + base.string() + ": " + std::strerror(error));
    }
  }
  ~StagingFolder() {
    // The folder's own descriptor goes first: an extraction that failed for
    // want of descriptors leaves the removal one to work with.
    fd_ = Fd();
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  int fd() const { return fd_.get(); }

 private:
  fs::path path_;
  Fd fd_;
};

std::string ZipMessage(zip_t* archive) {
  const char* text = zip_strerror(archive);
  return text != nullptr ? text : "unknown error";
}

// The text of a libzip error code, as zip_open and zip_fclose report them.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The Unix file mode an entry carries in its external attributes; 0 when the
// archive was made elsewhere. Throws when the attributes cannot be read.
mode_t UnixMode(zip_t* archive, zip_uint64_t index, const std::string& name) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    throw ArchiveError("Cannot read archive entry " + name + ": " + ZipMessage(archive));
  }
  return system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
}

// Refuses names that could land outside the target folder, and links, which
// could point anywhere. Backslashes count as separators here because archives
// made on Windows use them, even though this side writes them as plain characters.
void CheckEntry(zip_t* archive, zip_uint64_t index, const std::string& name) {
  if (name.empty()) throw ArchiveError("Archive entry without a name");
  if (name.front() == '/' || name.front() == '\\' || (name.size() >= 2 && name[1] == ':')) {
    throw ArchiveError("Archive entry with an absolute name: " + name);
  }
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (std::string_view(name).substr(start, end - start) == "..") {
      throw ArchiveError("Archive entry outside the folder: " + name);
    }
    start = end + 1;
  }
  if ((UnixMode(archive, index, name) & S_IFMT) == S_IFLNK) {
    throw ArchiveError("Archive entry is a symbolic link: " + name);
  }
}

struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;                // as the archive gives it, for messages
  std::vector<std::string> parts;  // path components below the target folder
  bool folder = false;
  mode_t mode = 0644;

  // How many leading parts name folders: all of a folder entry's, all but the
  // last of a file's.
  size_t FolderParts() const { return folder ? parts.size() : parts.size() - 1; }
};

std::vector<std::string> Components(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += (i == 0 ? "" : "/") + parts[i];
  return path;
}

// Names every entry, checks it and adds up what it claims to hold. Two entries
// that need the same path as a file and as a folder are refused here, before
// the disk is looked at.
std::vector<PlannedEntry> Plan(zip_t* archive, const std::string& archive_path,
                               const ExtractLimits& limits) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) throw ArchiveError("Cannot read archive " + archive_path);
  if (static_cast<std::uint64_t>(count) > limits.max_entries) {
    throw ArchiveError("Archive " + archive_path + " holds too many entries");
  }
  std::vector<PlannedEntry> plan;
  std::set<std::string> files, folders;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* raw = zip_get_name(archive, i, 0);
    if (raw == nullptr) {
      throw ArchiveError("Cannot read archive " + archive_path + ": " + ZipMessage(archive));
    }
    PlannedEntry entry;
    entry.index = i;
    entry.name = raw;
    CheckEntry(archive, i, entry.name);
    entry.parts = Components(entry.name);
    entry.folder = entry.name.back() == '/';
    if (entry.parts.empty()) {
      if (entry.folder) continue;  // "./" names the target folder itself
      throw ArchiveError("Archive entry without a name: " + entry.name);
    }
    entry.mode = (UnixMode(archive, i, entry.name) & 0111) != 0 ? 0755 : 0644;
    if (!entry.folder) {
      zip_stat_t st;
      if (zip_stat_index(archive, i, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        throw ArchiveError("Cannot read archive entry " + entry.name + ": " + ZipMessage(archive));
      }
      total += st.size;
      if (st.size > limits.max_total_bytes || total > limits.max_total_bytes) {
        throw ArchiveError("Archive " + archive_path + " unpacks to more than allowed");
      }
    }
    for (size_t k = 1; k <= entry.FolderParts(); ++k) folders.insert(Joined(entry.parts, k));
    if (!entry.folder) files.insert(Joined(entry.parts, entry.parts.size()));
    plan.push_back(std::move(entry));
  }
  for (const std::string& file : files) {
    if (folders.count(file) != 0) {
      throw ArchiveError("Archive " + archive_path + " uses " + file + " as file and folder");
    }
  }
  return plan;
}

// Looks at the target path of an entry without changing anything: every
// folder on the way must be missing or a real folder (a link is never walked
// through), and a file must not replace a folder.
void CheckTargetPath(int base_fd, const PlannedEntry& entry, const fs::path& base) {
  Fd owned;
  int dir = base_fd;
  for (size_t k = 0; k < entry.parts.size(); ++k) {
    const bool leaf = k + 1 == entry.parts.size();
    const std::string& part = entry.parts[k];
    struct stat st {};
    if (fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;  // the rest will be created
      throw ArchiveError("Cannot look at " + (base / Joined(entry.parts, k + 1)).string());
    }
    if (leaf && !entry.folder) {
      if (S_ISDIR(st.st_mode)) {
        throw ArchiveError("A folder is in the way of " + (base / entry.name).string());
      }
      return;  // a file or a link here is replaced, never followed
    }
    if (!S_ISDIR(st.st_mode)) {
      throw ArchiveError("Not a plain folder: " + (base / Joined(entry.parts, k + 1)).string());
    }
    Fd next(openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      throw ArchiveError("Cannot open " + (base / Joined(entry.parts, k + 1)).string());
    }
    owned = std::move(next);
    dir = owned.get();
  }
}

// Opens (creating where missing) the folder that holds an entry's target,
// refusing links on the way even if one appeared since the check.
Fd OpenParent(int base_fd, const PlannedEntry& entry, const fs::path& base) {
  Fd dir(dup(base_fd));
  for (size_t k = 0; k < entry.FolderParts(); ++k) {
    const std::string& part = entry.parts[k];
    if (mkdirat(dir.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
      throw ArchiveError("Cannot create " + (base / Joined(entry.parts, k + 1)).string() + ": " +
                         std::strerror(errno));
    }
    Fd next(openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      throw ArchiveError("Not a plain folder: " + (base / Joined(entry.parts, k + 1)).string());
    }
    dir = std::move(next);
  }
  return dir;
}

// Unpacks one entry into the staging folder under `staged_name`, counting its
// bytes against what is left of the total allowance.
void Unpack(zip_t* archive, const PlannedEntry& entry, int staging_fd,
            const std::string& staged_name, std::uint64_t& allowance) {
  Fd out(
      openat(staging_fd, staged_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, entry.mode));
  if (out.get() < 0) {
    throw ArchiveError("Cannot unpack " + entry.name + ": " + std::strerror(errno));
  }
  zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
  if (file == nullptr) {
    throw ArchiveError("Cannot open archive entry " + entry.name + ": " + ZipMessage(archive));
  }
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> guard(file, &zip_fclose);
  char buffer[64 * 1024];
  for (;;) {
    // Reading each entry to its very end is what makes libzip check its CRC.
    zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      throw ArchiveError("Cannot read archive entry " + entry.name + ": " +
                         zip_file_strerror(file));
    }
    if (n == 0) break;
    // The sizes in the directory were checked already; this holds an entry
    // to them even if its data says otherwise.
    if (static_cast<std::uint64_t>(n) > allowance) {
      throw ArchiveError("Archive entry " + entry.name + " unpacks to more than allowed");
    }
    allowance -= static_cast<std::uint64_t>(n);
    if (!WriteAll(out.get(), buffer, static_cast<size_t>(n))) {
      throw ArchiveError("Cannot unpack " + entry.name + ": " + std::strerror(errno));
    }
  }
  if (int error = zip_fclose(guard.release()); error != 0) {
    throw ArchiveError("Cannot read archive entry " + entry.name + ": " + ZipErrorText(error));
  }
  // close reports a write the file system could not complete after all.
  if (close(out.release()) != 0) {
    throw ArchiveError("Cannot unpack " + entry.name + ": " + std::strerror(errno));
  }
}

}  // namespace

namespace {

void Extract(const std::string& archive_path, const std::string& folder,
             const ExtractLimits& limits) {
  int error = 0;
  ArchivePtr archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    throw ArchiveError("Cannot open archive " + archive_path + ": " + ZipErrorText(error));
  }
  const std::vector<PlannedEntry> plan = Plan(archive.get(), archive_path, limits);

  const fs::path base(folder.empty() ? std::string(".") : folder);
  std::error_code made;
  fs::create_directories(base, made);
  if (made) throw ArchiveError("Cannot create " + base.string() + ": " + made.message());
  Fd base_fd(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (base_fd.get() < 0) throw ArchiveError("Cannot open " + base.string());

  for (const PlannedEntry& entry : plan) CheckTargetPath(base_fd.get(), entry, base);

  StagingFolder staging(base);
  std::uint64_t allowance = limits.max_total_bytes;
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!plan[i].folder) {
      Unpack(archive.get(), plan[i], staging.fd(), std::to_string(i), allowance);
    }
  }

  // Every entry is whole on disk now; only renames within one file system remain.
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlannedEntry& entry = plan[i];
    Fd parent = OpenParent(base_fd.get(), entry, base);
    if (entry.folder) continue;
    if (renameat(staging.fd(), std::to_string(i).c_str(), parent.get(),
                 entry.parts.back().c_str()) != 0) {
      throw ArchiveError("Cannot write " + (base / entry.name).string() + ": " +
                         std::strerror(errno));
    }
  }
}

}  // namespace

std::optional<std::string> ExtractZipArchive(const std::string& archive_path,
                                             const std::string& folder,
                                             const ExtractLimits& limits) {
  // The refusal travels out of the module as text; ExtractArchive throws it
  // again on the program's side.
  try {
    Extract(archive_path, folder, limits);
  } catch (const ArchiveError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace pricora::adapters
