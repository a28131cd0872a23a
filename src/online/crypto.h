#pragma once
// SHA-256 over OpenSSL: the digest that stands between a downloaded TLS library
// archive and code this program would load.
#include <optional>
#include <string>
#include <string_view>

namespace pricora {

// The SHA-256 of `data` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

// The SHA-256 of a file's bytes, read in pieces so the size does not matter.
// std::nullopt when the file cannot be opened or read to its end (a folder too).
std::optional<std::string> Sha256FileHex(const std::string& path);

// Whether `text` is exactly 64 hexadecimal digits, of either case.
bool IsSha256Hex(std::string_view text);

// Compares two digests written in hex, ignoring letter case. False when either
// is not a well-formed SHA-256 digest, so an empty or cut-off setting never matches.
bool Sha256Equal(std::string_view a, std::string_view b);

}  // namespace pricora
