#pragma once
// Fetching a file to disk. A copy on disk is replaced only by a body that
// arrived whole and was written whole (through ReplaceFileContents). Safe to
// call from any thread.
#include <string>

#include "platform/http_get.h"

namespace pricora {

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
