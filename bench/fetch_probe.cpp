// One fetch of the eight price lists, as a process of its own: the program's
// DownloadPriceLists against a running price-list service, into a folder of
// the caller's. bench_fetch times it as a whole process beside `curl`
// fetching the same eight files from the same service.
//
//   fetch_probe HOST:PORT CA_BUNDLE FOLDER
// Exit status 0 when all eight lists replaced their copies.
#include <cstdio>
#include <string>

#include "online/fetch.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fetch_probe HOST:PORT CA_BUNDLE FOLDER\n");
    return 2;
  }
  pricora::PriceListFetchRequest request;
  request.network_available = true;
  request.price_service_host = argv[1];
  request.http.ca_bundle = argv[2];
  request.data_dir = std::string(argv[3]) + "/";
  const pricora::PriceListFetchOutcome outcome = pricora::DownloadPriceLists(request);
  int replaced = 0;
  for (const auto& file : outcome.files) replaced += file.replaced ? 1 : 0;
  return replaced == 8 ? 0 : 1;
}
