#pragma once
// SHA-256 of our own, for the one place where OpenSSL cannot be asked: the
// check of a module before it is loaded (OpenSSL itself sits behind the
// network module). Everything else takes digests through Sha256Hex.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pricora {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // The digest in 64 lowercase hex digits; the object is spent afterwards.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);

  std::array<uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  size_t pending_size_ = 0;
  uint64_t total_ = 0;
};

// The digest of the file at `path`, read through; std::nullopt, with the
// system's words in `error`, when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path, std::string& error);

}  // namespace pricora
