#pragma once
// A file descriptor that closes itself, and a write of a whole buffer: the two
// pieces every adapter that talks to the kernel directly needs.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

namespace pricora {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  // Hands the descriptor to a caller that closes it itself (and checks that close).
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Writes all `size` bytes, going on after partial writes and interruptions.
// False with errno set when a write fails (EIO when the kernel took nothing).
inline bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace pricora
