#include "online/fetch.h"

#include <algorithm>
#include <cstdint>

#include "online/network.h"
#include "platform/filereplace.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"

namespace pricora {

PriceListFetchRequest PriceListFetchRequestFor(const DeploymentSettings& settings,
                                               bool offline_mode, bool network_available,
                                               const std::string& data_dir) {
  PriceListFetchRequest request;
  request.offline_mode = offline_mode;
  request.network_available = network_available;
  request.price_service_host = settings.PriceServiceHost;
  request.data_dir = data_dir;
  request.http = HttpOptionsFor(settings);
  return request;
}

PriceListFetchOutcome DownloadPriceLists(const PriceListFetchRequest& request) {
  PriceListFetchOutcome outcome;
  if (request.offline_mode) {
    outcome.refusal = StatusMessage{"Offline Mode Active", 2};
    return outcome;
  }
  if (!request.network_available) {
    outcome.refusal = StatusMessage{"No Network Access", 3};
    return outcome;
  }
  // A list larger than the loader reads would replace a good copy with one
  // that is then refused: such an answer counts as not arrived.
  HttpOptions http = request.http;
  http.max_body_bytes =
      std::min(http.max_body_bytes, static_cast<std::int64_t>(kMaxPriceFileBytes));
  for (int i = 0; i < kPriceListCount; ++i) {
    if (request.cancel_requested && request.cancel_requested()) {
      outcome.cancelled = true;
      break;
    }
    PriceListFetchFile file;
    file.index = i;
    file.key = PriceListKeys[static_cast<size_t>(i)];
    file.name = PriceListNames[static_cast<size_t>(i)];
    file.url = "https://" + request.price_service_host + "/data/" + PriceListFileName(i);
    file.path = request.data_dir + PriceListFileName(i);
    if (request.on_progress) request.on_progress(i, file.name);

    HttpResponse response = HttpGet(file.url, http);
    file.status = response.status;
    if (IsSuccessStatus(response.status)) {
      // Read just before the replacement, so it is the text being replaced.
      std::optional<std::string> old_text = ReadTextFile(file.path);
      if (auto error = ReplaceFileContents(file.path, response.body)) {
        file.error = *error;
      } else {
        file.replaced = true;
        file.old_text = std::move(old_text);
      }
    }
    outcome.files.push_back(std::move(file));
  }
  return outcome;
}

}  // namespace pricora
