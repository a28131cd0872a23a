/*
 * Loads a whole file into memory under a size limit and reports it as missing, read or unusable.
 * The file is opened first and then examined through its descriptor, so the type and size checks
 * concern the very file that is read. The two smaller readers build on that result and drop its
 * reason.
 */
#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/fields.h"
#include "platform/fd.h"

namespace pricora {

PriceFileRead ReadPriceFile(const std::string& path) {
  PriceFileRead result;
  // Clears the text, so a failure midway hands out no partial file.
  auto unusable = [&](const std::string& reason) {
    result.status = PriceFileRead::Status::kUnusable;
    result.problem = "Cannot read " + path + ": " + reason;
    result.text.clear();
    return result;
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    return unusable(std::strerror(errno));
  }
  const Fd closer(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) return unusable(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return unusable(std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) return result;  // a FIFO or a device counts as absent
  const std::string too_large = "larger than " + std::to_string(kMaxPriceFileBytes >> 20) + " MB";
  if (static_cast<uint64_t>(st.st_size) > kMaxPriceFileBytes) return unusable(too_large);

  // Read to the end, but never past the limit: a file may grow while it is read.
  std::string& text = result.text;
  // The spare byte lets a file of unchanged size reach its end without growing the buffer: 100
  // bytes fill 100 of 101, and the next read returns 0.
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      // A full buffer above the limit holds one byte too many, which proves the file too large; a
      // file of exactly the limit leaves that byte free.
      if (text.size() > kMaxPriceFileBytes) return unusable(too_large);
      text.resize(std::min(text.size() * 2 + 4096, kMaxPriceFileBytes + 1));
    }
    const ssize_t n = read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return unusable(std::strerror(errno));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  text.resize(used);
  StripUtf8Bom(text);
  result.status = PriceFileRead::Status::kRead;
  return result;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  PriceFileRead file = ReadPriceFile(path);
  if (file.status != PriceFileRead::Status::kRead) return std::nullopt;
  return std::move(file.text);
}

std::optional<std::vector<std::string>> ReadLineList(const std::string& path) {
  std::optional<std::string> content = ReadTextFile(path);
  if (!content) return std::nullopt;
  return SplitLines(*content);
}

}  // namespace pricora
