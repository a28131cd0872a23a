/*
 * Carries one short question and its answer between two processes over a Unix domain socket named
 * by a file path. One side holds the descriptor from ListenLocal and serves one connection per
 * AnswerLocal call, while the other makes a fresh connection for each AskLocal. Both read through
 * ReadLine, so a message ends at a line end, at 64 bytes, at a timeout or when the peer closes.
 */
#include "platform/localsocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pricora {

namespace {

bool Address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must leave room for the terminating zero that memset put there: with a 108-byte
  // sun_path, 107 bytes is the longest taken.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

Fd Connect(const std::string& path) {
  sockaddr_un address;
  if (!Address(path, address)) return Fd();
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return Fd();
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Fd();
  }
  return fd;
}

// Reads until a line end, `limit` bytes or `timeout_ms`; what arrived.
std::string ReadLine(int fd, size_t limit, int timeout_ms) {
  std::string text;
  while (text.size() < limit && text.find('\n') == std::string::npos) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[64];
    // Never asks beyond the limit: with 50 of 64 bytes read, at most 14 more are taken.
    const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, limit - text.size()), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace

Fd ListenLocal(const std::string& path) {
  sockaddr_un address;
  if (!Address(path, address)) return Fd();
  for (int attempt = 0; attempt < 2; ++attempt) {
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return Fd();
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      if (::listen(fd.get(), 8) != 0) return Fd();
      return fd;
    }
    // Only one retry, after the unlink below; a path taken again by then is left alone.
    if (errno != EADDRINUSE || attempt > 0) return Fd();
    // Taken: by a run that answers, or by a socket file left behind.
    if (Connect(path).get() >= 0) return Fd();
    ::unlink(path.c_str());
  }
  return Fd();
}

bool AskLocal(const std::string& path, std::string_view question, std::string_view answer,
              int timeout_ms) {
  Fd fd = Connect(path);
  if (fd.get() < 0) return false;
  // MSG_NOSIGNAL: a listener gone in between must not end this process.
  if (::send(fd.get(), question.data(), question.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(question.size())) {
    return false;
  }
  const std::string reply = ReadLine(fd.get(), 64, timeout_ms);
  // A reply shorter than the answer does not match; bytes after it are ignored.
  return reply.compare(0, answer.size(), answer) == 0;
}

bool AnswerLocal(int listener, std::string_view question, std::string_view answer,
                 int timeout_ms) {
  Fd fd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
  if (fd.get() < 0) return false;
  // The whole text must match, line end included. A question without one is compared only once
  // ReadLine stops waiting.
  if (ReadLine(fd.get(), 64, timeout_ms) != question) return false;
  // MSG_NOSIGNAL: a caller gone already must not end this process.
  return ::send(fd.get(), answer.data(), answer.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(answer.size());
}

}  // namespace pricora
