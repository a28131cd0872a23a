#include "pricing/catalogue.h"

namespace pricora {

const std::array<const char*, kPriceListCount> PriceListNames = {
    "Dealerdesk", "Stravo Vaults", "Mailshift",  "Webnest",
    "Nodefarm",   "Bucketry",      "Supplydesk", "Mailcast"};

// The keys name both the local copies and the files on the price-list service.
const std::array<const char*, kPriceListCount> PriceListKeys = {
    "dealerdesk", "stravo",   "mailshift",  "webnest",
    "nodefarm",   "bucketry", "supplydesk", "mailcast"};

std::string PriceListFileName(int index) {
  return std::string(PriceListKeys.at(static_cast<size_t>(index))) + ".csv";
}

std::string PriceListLocalCopy(const std::string& data_dir, int index) {
  return data_dir + PriceListFileName(index);
}

}  // namespace pricora
