#include "online/crypto.h"

#include "platform/adapters.h"

namespace pricora {

namespace {

char LowerHex(char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Without the adapters module there is no digest: an empty text matches no
// well-formed digest, and a file's digest is missing as for a file that
// cannot be read.
std::string Sha256Hex(std::string_view data) {
  const ExternalAdapters* adapters = GetExternalAdapters();
  return adapters != nullptr ? adapters->sha256_hex(data) : std::string();
}

std::optional<std::string> Sha256FileHex(const std::string& path) {
  const ExternalAdapters* adapters = GetExternalAdapters();
  if (adapters == nullptr) return std::nullopt;
  return adapters->sha256_file_hex(path);
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    const char l = LowerHex(c);
    if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) return false;
  }
  return true;
}

bool Sha256Equal(std::string_view a, std::string_view b) {
  if (!IsSha256Hex(a) || !IsSha256Hex(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerHex(a[i]) != LowerHex(b[i])) return false;
  }
  return true;
}

}  // namespace pricora
