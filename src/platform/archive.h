#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pricora {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds on what one archive may put on disk; a TLS library archive holds a
// handful of files of a few megabytes.
struct ExtractLimits {
  std::size_t max_entries = 1000;
  std::uint64_t max_total_bytes = 256ull * 1024 * 1024;  // all entries, uncompressed
};

// Extracts every entry of the ZIP archive into `folder` (created when missing),
// creating sub-folders and replacing existing files. All or nothing: entries
// are unpacked into a staging folder inside `folder` and moved into place only
// when every one of them was read to its end and passed its CRC check, so a
// damaged second entry leaves the first one's old file in place.
// Refused before anything is written: entries with an absolute name, a ".."
// component or a symbolic link; more entries or more bytes than `limits`
// allow; and any target path that passes through a symbolic link or a file
// already on disk below `folder` (a `sub -> ../outside` link must not carry
// `sub/evil.txt` out), or that would replace a folder with a file.
// Throws ArchiveError; the staging folder never outlives the call.
void ExtractArchive(const std::string& archive_path, const std::string& folder,
                    const ExtractLimits& limits = {});

}  // namespace pricora
