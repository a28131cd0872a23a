#pragma once
// Fetching a file to disk. A copy on disk is replaced only by a body that
// arrived whole and was written whole: the body goes to a temporary file in
// the target's folder, which is then renamed over the target. Safe to call
// from any thread (the temporary names never repeat within the process).
#include <optional>
#include <string>

#include "platform/net/http_get.h"

namespace pricora {

// Temporary files start with this and never end in ".csv", so no temporary
// name can be taken for a price list, "userdata.csv" or "custpricelist.csv".
inline constexpr char kTempFilePrefix[] = ".pricora-part-";

// Writes `data` as the whole content of `path` through a temporary file in
// the same folder renamed over it. On failure the old file (if any) is left
// exactly as it was, no temporary file remains, and the reason comes back in
// words ("Cannot write /x/y.csv: No space left on device"); std::nullopt on
// success. A folder at `path` is never replaced.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& data);

struct DownloadOutcome {
  long status = 0;       // the HTTP status; 0 when no complete answer arrived
  bool written = false;  // the body is now the whole content of the file
  std::string error;     // why a 100-299 body could not be written; else empty
};

// One GET of `url` (no header, credentials or body added). A status from 100
// to 299 writes the body byte for byte to `path` (a 204 gives an empty file);
// any other status, or a failed or cut-off request, touches no file.
DownloadOutcome DownloadToFile(const std::string& url, const std::string& path,
                               const HttpOptions& options = {});

}  // namespace pricora
