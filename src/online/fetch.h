#pragma once
// Refreshing the local copies of the eight price lists from the price-list
// service. Runs on whichever thread calls it (the window runs it on a worker
// behind its progress dialog); it touches no window and reads no process-wide
// state: the caller passes the toggle, the network flag and the data folder.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "base/statusmessage.h"
#include "platform/http_get.h"

namespace pricora {

struct PriceListFetchRequest {
  bool offline_mode = false;       // the Offline Mode toggle is down
  bool network_available = false;  // NetworkAvailable of the last check; no new probe is sent
  std::string price_service_host;  // PriceServiceHost, optionally with a port
  std::string data_dir;            // GetDataDir(), ending in a separator
  HttpOptions http;
  // Called before each list is requested, with its catalogue index (0-7) and
  // display name ("Stravo Vaults"), on the calling thread.
  std::function<void(int index, const std::string& name)> on_progress;
  // Set from another thread (a Cancel): the list on its way is given up at
  // once and keeps its copy, and no further list is requested. Must outlive
  // the fetch.
  const std::atomic<bool>* cancel = nullptr;
};
PriceListFetchRequest PriceListFetchRequestFor(const DeploymentSettings& settings,
                                               bool offline_mode, bool network_available,
                                               const std::string& data_dir);

struct PriceListFetchFile {
  int index = 0;
  std::string key, name, url, path;
  long status = 0;        // HTTP status; 0 when no complete answer arrived
  bool replaced = false;  // the local copy now holds the downloaded list
  // Why a list that came with a success status is no price list
  // (NotAPriceList); it did not replace the copy.
  std::string refused;
  std::string error;  // why an arrived list could not replace the copy
  // When replaced: the copy's text before (for comparing old and new lists);
  // std::nullopt when there was no copy before or it could not be read.
  std::optional<std::string> old_text;
  // When replaced: the list as it arrived, now the copy's text.
  std::string new_text;
};

struct PriceListFetchOutcome {
  // Set when the fetch was refused and nothing was requested:
  // {"Offline Mode Active", 2} in offline mode (decided first), else
  // {"Cannot fetch: the network module … cannot be found", 3} (or damaged,
  // or from another build) when the network module cannot be loaded, else
  // {"No Network Access", 3} when the network is not available.
  std::optional<StatusMessage> refusal;
  // One entry per list requested, in catalogue order; fewer than eight when
  // cancelled, none when refused.
  std::vector<PriceListFetchFile> files;
  bool cancelled = false;
};

// Why a body that came with a success status cannot be a price list, in
// words for the user, or std::nullopt when it may be one: an empty body
// ("the answer was empty"), one holding a NUL byte ("the answer is no
// text"), and one that starts, after spaces, line ends and a UTF-8
// byte-order mark, like an HTML or XML document ("<" then a letter, "!" or
// "?": "the answer is a web page, not a price list"). Any other text may be
// a list: what the pages cannot read in it is theirs to report.
std::optional<std::string> NotAPriceList(std::string_view body);

// The eight catalogue lists in order: GET "https://" + host + "/data/" + key +
// ".csv" (nothing added to the request), and on a status from 100 to 299 the
// body replaces data_dir + key + ".csv" through a temporary file renamed over
// it. A list that does not arrive whole (failure, 404, 3xx, cut off, given up
// on a cancel) keeps its old copy; so do one larger than the loader reads
// (kMaxPriceFileBytes), one that is no price list (NotAPriceList, in
// `refused`) and one that cannot be written (in `error`). Files other than
// the eight copies ("userdata.csv", "custpricelist.csv") are never touched. No
// status message is produced here: the caller reloads, refreshes the
// dashboard and shows FetchClosingMessage.
PriceListFetchOutcome DownloadPriceLists(const PriceListFetchRequest& request);

}  // namespace pricora
