#include "platform/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/fd.h"

namespace pricora {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// A name no other writer in this process can pick at the same time, and that
// another process is unlikely to hold (O_EXCL settles the rest).
std::string TempName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return folder + kTempFilePrefix + std::to_string(getpid()) + "-" + std::to_string(salt % 100000) +
         "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& data) {
  const std::string why_prefix = "Cannot write " + path + ": ";
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return why_prefix + std::strerror(EISDIR);

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = TempName(FolderOf(path));
    // 0666 less the umask: the same rights any new file of the user gets.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return why_prefix + std::strerror(errno);

  // fsync before the rename: after a crash the name holds the old text or the
  // new one, never a file the rename got to before the data did.
  bool ok = WriteAll(fd, data.data(), data.size()) && fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return why_prefix + std::strerror(saved);
  }
  return std::nullopt;
}

}  // namespace pricora
