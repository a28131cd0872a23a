/*
 * Passes archive extraction on to the external adapters and turns a missing adapter set or a
 * returned failure text into an ArchiveError.
 */
#include "platform/archive.h"

#include "platform/adapters.h"

namespace pricora {

void ExtractArchive(const std::string& archive_path, const std::string& folder,
                    const ExtractLimits& limits) {
  const ExternalAdapters* adapters = GetExternalAdapters();
  if (adapters == nullptr) {
    throw ArchiveError("Cannot read " + archive_path + ": " + ExternalAdaptersError());
  }
  // An empty optional means success; any text becomes the exception message unchanged, without the
  // path prefix added above.
  if (std::optional<std::string> failure = adapters->extract_archive(archive_path, folder, limits)) {
    throw ArchiveError(*failure);
  }
}

}  // namespace pricora
