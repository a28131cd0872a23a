#include "platform/filereplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/fd.h"

namespace pricora {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// The folder as a person reads it: without the separator that ends it, and
// "." for the working folder.
std::string FolderShown(const std::string& folder) {
  if (folder.empty()) return ".";
  if (folder.size() > 1 && folder.back() == '/') return folder.substr(0, folder.size() - 1);
  return folder;
}

// A name no other writer in this process can pick at the same time, and that
// another process is unlikely to hold (O_EXCL settles the rest).
std::string TempName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return folder + kTempFilePrefix + std::to_string(getpid()) + "-" + std::to_string(salt % 100000) +
         "-" + std::to_string(counter.fetch_add(1));
}

// Follows `path` through its links to the file they lead to: that file is the
// user's, the link only a way to it (a synced or backed-up copy). A name that
// does not exist, or cannot be looked at, is taken as it is: the write itself
// then tells what is wrong.
std::optional<std::string> LinkTarget(const std::string& path, std::string& target) {
  target = path;
  // The kernel's own limit on links in a row.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    std::string next(4096, '\0');
    const ssize_t n = readlink(target.c_str(), next.data(), next.size());
    if (n < 0) return std::string(std::strerror(errno));
    if (static_cast<size_t>(n) >= next.size()) return std::string(std::strerror(ENAMETOOLONG));
    next.resize(static_cast<size_t>(n));
    target = next.front() == '/' ? next : FolderOf(target) + next;
  }
  return std::string(std::strerror(ELOOP));
}

// Whether the file's own permissions let this process write it. Root passes
// every mode bit, so for root a file that nobody may write counts as
// write-protected: the user made it so on purpose.
bool MayWrite(const std::string& path, const struct stat& st) {
  if (geteuid() == 0) return (st.st_mode & 0222) != 0;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

// Whether the folder's permissions let a file be made in it. As for a file,
// root passes every mode bit, so for root a folder that nobody may write
// counts as closed: the user made it so on purpose.
bool FolderMayBeWritten(const std::string& folder) {
  if (geteuid() != 0) return true;  // the system itself says so when it is not
  struct stat st {};
  const std::string shown = folder.empty() ? "." : folder;
  return stat(shown.c_str(), &st) != 0 || (st.st_mode & 0222) != 0;
}

// Faults that lie with the folder when a file cannot be made or renamed in it.
bool IsFolderFault(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

// One file's new content on its way: written to a temporary file beside the
// file it replaces, not yet made durable or renamed.
struct FileReplacements::Staged {
  std::string path;    // the name the caller gave
  std::string target;  // the file that name leads to, the one replaced
  std::string temp;
  int fd = -1;
  bool synced = false;
};

namespace {

std::string WhyPrefix(const std::string& path) { return "Cannot write " + path + ": "; }

std::string FolderFailure(const std::string& path, const std::string& folder, int error) {
  if (!IsFolderFault(error)) return WhyPrefix(path) + std::strerror(error);
  return WhyPrefix(path) + "the folder " + FolderShown(folder) + " is not writable (" +
         std::strerror(error) + ")";
}

}  // namespace

FileReplacements::FileReplacements() = default;

FileReplacements::~FileReplacements() {
  for (Staged& staged : staged_) {
    if (staged.fd >= 0) close(staged.fd);
    if (!staged.temp.empty()) unlink(staged.temp.c_str());
  }
}

std::optional<std::string> FileReplacements::Add(const std::string& path, const std::string& data) {
  const std::string why_prefix = WhyPrefix(path);
  Staged staged;
  staged.path = path;
  if (std::optional<std::string> failure = LinkTarget(path, staged.target)) {
    return why_prefix + *failure;
  }

  struct stat st {};
  const bool exists = stat(staged.target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return why_prefix + std::strerror(EISDIR);
  if (exists && !MayWrite(staged.target, st)) {
    return why_prefix + (staged.target == path ? "the file" : staged.target) + " is write-protected";
  }
  const std::string folder = FolderOf(staged.target);
  if (!FolderMayBeWritten(folder)) return FolderFailure(path, folder, EACCES);

  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    staged.temp = TempName(folder);
    // 0666 less the umask: the same rights any new file of the user gets.
    fd = open(staged.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return FolderFailure(path, folder, errno);

  // An existing file keeps its rights; fchmod is not cut by the umask.
  const bool ok = (!exists || fchmod(fd, st.st_mode & 07777) == 0) &&
                  WriteAll(fd, data.data(), data.size());
  if (!ok) {
    const int saved = errno;
    close(fd);
    unlink(staged.temp.c_str());
    return why_prefix + std::strerror(saved);
  }
  staged.fd = fd;
  staged_.push_back(std::move(staged));
  return std::nullopt;
}

std::vector<std::optional<std::string>> FileReplacements::Commit(
    const std::function<void(size_t)>& before_rename) {
  std::vector<std::optional<std::string>> results(staged_.size());
  // Every file's data reaches the disk before any name is switched: after a
  // crash a name holds its old text or its new one, never a file the rename
  // got to before the data did. The files are synced in one round, before the
  // first rename. The writing out of all of them is started first, so that
  // their blocks are placed together and the first sync's journal commit
  // covers every file; the syncs that follow then find little left to wait
  // for. One sync after another without that each waits for a commit of its
  // own, and a thread per file costs more than it saves (eight lists on ext4:
  // 1.7 ms against 2.5 ms one after another and 3.0 ms side by side).
#ifdef __linux__
  for (const Staged& staged : staged_) {
    // Only a head start: a failure here shows in the sync that follows.
    sync_file_range(staged.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
#endif
  for (size_t i = 0; i < staged_.size(); ++i) {
    Staged& staged = staged_[i];
    int saved = fsync(staged.fd) != 0 ? errno : 0;
    if (close(staged.fd) != 0 && saved == 0) saved = errno;
    staged.fd = -1;
    staged.synced = saved == 0;
    if (saved != 0) results[i] = WhyPrefix(staged.path) + std::strerror(saved);
  }
  for (size_t i = 0; i < staged_.size(); ++i) {
    Staged& staged = staged_[i];
    if (staged.synced) {
      if (before_rename) before_rename(i);
      if (std::rename(staged.temp.c_str(), staged.target.c_str()) == 0) {
        staged.temp.clear();
        continue;
      }
      results[i] = FolderFailure(staged.path, FolderOf(staged.target), errno);
    }
    unlink(staged.temp.c_str());
    staged.temp.clear();
  }
  staged_.clear();
  return results;
}

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& data) {
  FileReplacements replacement;
  if (std::optional<std::string> failure = replacement.Add(path, data)) return failure;
  return replacement.Commit().front();
}

int RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds min_age) {
  const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    close(dir_fd);
    return 0;
  }
  const std::time_t newest = std::time(nullptr) - static_cast<std::time_t>(min_age.count());
  const size_t prefix_size = sizeof kTempFilePrefix - 1;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, kTempFilePrefix, prefix_size) != 0) continue;
    // Looked at and removed through the folder's descriptor, the entry itself
    // and never what it may point to.
    struct stat st {};
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_mtime >= newest) continue;
    if (unlinkat(dir_fd, entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace pricora
