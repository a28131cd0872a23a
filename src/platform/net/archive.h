#pragma once
#include <stdexcept>
#include <string>

namespace pricora {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Extracts every entry of the ZIP archive into `folder`, creating sub-folders and
// replacing existing files. Entries with an absolute name, a ".." component or a
// symbolic link are refused before anything is written. Throws ArchiveError.
void ExtractArchive(const std::string& archive_path, const std::string& folder);

}  // namespace pricora
