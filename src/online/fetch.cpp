#include "online/fetch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "online/network.h"
#include "platform/adapters.h"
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

std::optional<std::string> NotAPriceList(std::string_view body) {
  if (body.empty()) return "the answer was empty";
  if (body.find('\0') != std::string_view::npos) return "the answer is no text";
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  size_t at = 0;
  for (;;) {
    if (body.substr(at, kByteOrderMark.size()) == kByteOrderMark) {
      at += kByteOrderMark.size();
    } else if (at < body.size() &&
               std::string_view(" \t\r\n").find(body[at]) != std::string_view::npos) {
      ++at;
    } else {
      break;
    }
  }
  if (at + 1 < body.size() && body[at] == '<') {
    const unsigned char next = static_cast<unsigned char>(body[at + 1]);
    if (std::isalpha(next) || next == '!' || next == '?') {
      return "the answer is a web page, not a price list";
    }
  }
  return std::nullopt;
}

// The fetch does not go through DownloadToFile: that writes whatever arrived
// with a success status, while a list must first be checked (NotAPriceList),
// the copy it replaces read just before, and the body kept for the comparison
// of old and new lists. The request and the whole-or-nothing replacement are
// the same as DownloadToFile's.
PriceListFetchOutcome DownloadPriceLists(const PriceListFetchRequest& request) {
  PriceListFetchOutcome outcome;
  if (request.offline_mode) {
    outcome.refusal = StatusMessage{"Offline Mode Active", 2};
    return outcome;
  }
  // Without the network module no list can arrive; it is named, since the
  // network may be fine.
  if (GetExternalAdapters() == nullptr) {
    outcome.refusal = StatusMessage{"Cannot fetch: " + ExternalAdaptersError(), 3};
    return outcome;
  }
  if (!request.network_available) {
    outcome.refusal = StatusMessage{"No Network Access", 3};
    return outcome;
  }
  auto cancelled = [&request] { return request.cancel != nullptr && request.cancel->load(); };
  // A list larger than the loader reads would replace a good copy with one
  // that is then refused: such an answer counts as not arrived.
  HttpOptions http = request.http;
  http.cancel = request.cancel;
  http.max_body_bytes =
      std::min(http.max_body_bytes, static_cast<std::int64_t>(kMaxPriceFileBytes));
  // One client for the eight requests: the lists come over one connection
  // and one TLS handshake, each request checked as any other.
  HttpClient client;
  // The arrived lists are written as they come and put in place together at
  // the end, after one round of disk syncs (FileReplacements).
  FileReplacements replacements;
  std::vector<size_t> staged;  // the entry of `outcome.files` of each added file
  for (int i = 0; i < kPriceListCount; ++i) {
    if (cancelled()) break;
    PriceListFetchFile file;
    file.index = i;
    file.key = PriceListKeys[static_cast<size_t>(i)];
    file.name = PriceListNames[static_cast<size_t>(i)];
    file.url = "https://" + request.price_service_host + "/data/" + PriceListFileName(i);
    file.path = request.data_dir + PriceListFileName(i);
    if (request.on_progress) request.on_progress(i, file.name);

    HttpResponse response = client.Get(file.url, http);
    file.status = response.status;
    if (IsSuccessStatus(response.status)) {
      if (std::optional<std::string> problem = NotAPriceList(response.body)) {
        file.refused = *problem;
      } else if (auto error = replacements.Add(file.path, response.body)) {
        file.error = *error;
      } else {
        file.new_text = std::move(response.body);
        staged.push_back(outcome.files.size());
      }
    }
    outcome.files.push_back(std::move(file));
  }
  // Lists that arrived before a cancel are put in place too, as they would
  // have been had the cancel come later.
  const std::vector<std::optional<std::string>> results =
      replacements.Commit([&](size_t n) {
        // Read just before the replacement, so it is the text being replaced.
        PriceListFetchFile& file = outcome.files[staged[n]];
        file.old_text = ReadTextFile(file.path);
      });
  for (size_t n = 0; n < staged.size(); ++n) {
    PriceListFetchFile& file = outcome.files[staged[n]];
    if (results[n]) {
      file.error = *results[n];
      file.old_text.reset();
      file.new_text.clear();
    } else {
      file.replaced = true;
    }
  }
  outcome.cancelled = cancelled();
  return outcome;
}

}  // namespace pricora
