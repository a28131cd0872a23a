#include "common/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace pricora {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// A name no one else picks: the process, a counter and a random number.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<uint64_t>(getpid()));
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) +
         "-" + std::to_string(random() % 1000000000) + ".part";
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryName(path);
    // O_EXCL: never write through a file or link that is already there. The
    // mode is that of any new file of the user (their umask applies).
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Reason(errno);
  }
  if (fd < 0) return Reason(EEXIST);

  auto fail = [&](int error) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return Reason(error);
  };
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the name points at it, or a crash could
  // leave an empty file where a good one was.
  if (fsync(fd) != 0) return fail(errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  return std::nullopt;
}

}  // namespace pricora
