/*
 * Fetches the whole body into memory before the file is touched, so a request without a success
 * status returns early with the status alone and no error text.
 */
#include "online/download.h"

#include "platform/filereplace.h"

namespace pricora {

DownloadOutcome DownloadToFile(const std::string& url, const std::string& path,
                               const HttpOptions& options) {
  HttpResponse response = HttpGet(url, options);
  DownloadOutcome outcome;
  outcome.status = response.status;
  if (!IsSuccessStatus(response.status)) return outcome;
  if (auto error = ReplaceFileContents(path, response.body)) {
    outcome.error = *error;
  } else {
    outcome.written = true;
  }
  return outcome;
}

}  // namespace pricora
