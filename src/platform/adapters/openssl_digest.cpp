// SHA-256 over OpenSSL: the digest that stands between a downloaded TLS
// library archive and code this program would load.
#include "platform/adapters/implementations.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace pricora::adapters {

namespace {

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string ToHex(const unsigned char* bytes, unsigned int size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0f];
  }
  return hex;
}

// Feeds pieces to one SHA-256 context; `read` returns the next piece's size,
// 0 at the end and a negative number on a read error.
template <typename Read>
std::optional<std::string> Digest(Read read) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::array<unsigned char, 64 * 1024> buffer;
  for (;;) {
    long n = read(buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n)) != 1) {
      return std::nullopt;
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return std::nullopt;
  return ToHex(digest, size);
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
  size_t at = 0;
  auto digest = Digest([&](unsigned char* out, size_t room) -> long {
    size_t n = std::min(room, data.size() - at);
    std::copy_n(data.data() + at, n, out);
    at += n;
    return static_cast<long>(n);
  });
  return digest.value_or(std::string());
}

std::optional<std::string> Sha256FileHex(const std::string& path) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  return Digest([&](unsigned char* out, size_t room) -> long {
    size_t n = std::fread(out, 1, room, file.get());
    // A folder opens on Linux and fails on the first read: an error, not "empty".
    if (n == 0 && std::ferror(file.get())) return -1;
    return static_cast<long>(n);
  });
}

}  // namespace pricora::adapters
