/*
 * Translates between a service, its catalogue position, its caption, its key and its file name. A
 * service's row in kServices gives the list position, that position picks the key, and the key
 * plus an extension is the file name. The reverse lookup walks the same rows, so both directions
 * agree.
 */
#include "pricing/catalogue.h"

namespace pricora {

// Parallel to PriceListKeys and indexed by PriceListIndex; a forgotten entry would still compile
// and leave a null pointer at the end.
const std::array<const char*, kPriceListCount> PriceListNames = {
    "Dealerdesk", "Stravo Vaults", "Mailshift",  "Webnest",
    "Nodefarm",   "Bucketry",      "Supplydesk", "Mailcast"};

// The keys name both the local copies and the files on the price-list service.
const std::array<const char*, kPriceListCount> PriceListKeys = {
    "dealerdesk", "stravo",   "mailshift",  "webnest",
    "nodefarm",   "bucketry", "supplydesk", "mailcast"};

namespace {

struct ServiceEntry {
  Service service;
  int list;
  const char* name;
};
// Rows keep the order of kAllServices, because ServiceIndex returns the row number: 2 for
// kMailshift.
constexpr ServiceEntry kServices[kServiceCount] = {
    {Service::kDealerdesk, kDealerDeskList, "Dealerdesk"},
    {Service::kStravo, kStravoList, "Stravo"},
    {Service::kMailshift, kMailShiftList, "Mailshift"},
    {Service::kWebnest, kWebNestList, "Webnest"},
    {Service::kNodefarm, kNodeFarmList, "Nodefarm"},
};

const ServiceEntry& Entry(Service service) {
  for (const ServiceEntry& entry : kServices) {
    if (entry.service == service) return entry;
  }
  return kServices[0];  // unreachable: every enumerator has its entry
}

}  // namespace

int ServiceList(Service service) { return Entry(service).list; }

int ServiceIndex(Service service) {
  return static_cast<int>(&Entry(service) - kServices);
}

const char* ServiceName(Service service) { return Entry(service).name; }

const char* ServiceKey(Service service) {
  return PriceListKeys[static_cast<size_t>(ServiceList(service))];
}

std::optional<Service> ServiceFromKey(const std::string& key) {
  for (const ServiceEntry& entry : kServices) {
    // "stravo" matches; "Stravo" and "bucketry", the key of a list without a service, do not.
    if (key == ServiceKey(entry.service)) return entry.service;
  }
  return std::nullopt;
}

std::string PriceListFileName(Service service) { return PriceListFileName(ServiceList(service)); }

std::string PriceListFileName(int index) {
  // at() throws std::out_of_range outside 0 to 7; -1 turns into a huge size_t and throws too.
  return std::string(PriceListKeys.at(static_cast<size_t>(index))) + ".csv";
}

std::string PriceListLocalCopy(const std::string& data_dir, int index) {
  return data_dir + PriceListFileName(index);
}

}  // namespace pricora
