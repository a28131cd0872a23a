#include "platform/archive.h"

#include <cctype>

#include "platform/adapters.h"

namespace pricora {

void ExtractArchive(const std::string& archive_path, const std::string& folder,
                    const ExtractLimits& limits) {
  const ExternalAdapters* adapters = GetExternalAdapters();
  if (adapters == nullptr) {
    // "The network module …" goes on after the colon, so it starts small.
    std::string why = ExternalAdaptersError();
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    throw ArchiveError("Cannot read " + archive_path + ": " + why);
  }
  if (std::optional<std::string> failure = adapters->extract_archive(archive_path, folder, limits)) {
    throw ArchiveError(*failure);
  }
}

}  // namespace pricora
