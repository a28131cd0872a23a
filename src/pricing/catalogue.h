#pragma once
// The eight price lists the price-list service publishes, in their fixed order,
// and the name of every file the data folder holds: nothing else spells them.
#include <array>
#include <optional>
#include <string>

namespace pricora {

inline constexpr int kPriceListCount = 8;
extern const std::array<const char*, kPriceListCount> PriceListNames;
extern const std::array<const char*, kPriceListCount> PriceListKeys;

// Catalogue positions of the five lists that the pages read.
enum PriceListIndex : int {
  kDealerDeskList = 0,
  kStravoList = 1,
  kMailShiftList = 2,
  kWebNestList = 3,
  kNodeFarmList = 4,
};

// The five services the pages price and quote lines are made of. A service
// is this one type everywhere; its price list, its page's caption and its key
// come from the one table behind these functions.
enum class Service { kDealerdesk, kStravo, kMailshift, kWebnest, kNodefarm };
inline constexpr int kServiceCount = 5;
inline constexpr Service kAllServices[kServiceCount] = {Service::kDealerdesk, Service::kStravo,
                                                        Service::kMailshift, Service::kWebnest,
                                                        Service::kNodefarm};
// The catalogue position of the service's price list (kDealerDeskList...).
int ServiceList(Service service);
// The service's position in kAllServices, 0 to kServiceCount - 1, for tables
// kept per service.
int ServiceIndex(Service service);
// The page's caption: "Dealerdesk", "Stravo", "Mailshift", "Webnest", "Nodefarm".
const char* ServiceName(Service service);
// The price list's key, which the quotes database keeps: "dealerdesk", "stravo", ...
const char* ServiceKey(Service service);
// The service of a key; std::nullopt for any other text.
std::optional<Service> ServiceFromKey(const std::string& key);

std::string PriceListFileName(int index);  // key + ".csv"
std::string PriceListFileName(Service service);
// The copy in the data folder `data_dir` (ending in a separator).
std::string PriceListLocalCopy(const std::string& data_dir, int index);

// The reseller's own files beside the copies, which no fetch touches: the sell
// prices laid over the Dealerdesk list, and the custom Dealerdesk list.
inline constexpr const char* kUserDataFileName = "userdata.csv";
inline constexpr const char* kCustomPriceListFileName = "custpricelist.csv";
// The reseller's quotes, kept in one database beside them.
inline constexpr const char* kQuotesFileName = "quotes.sqlite";

}  // namespace pricora
