#pragma once
// The eight price lists the price-list service publishes, in their fixed order,
// and the name of every file the data folder holds: nothing else spells them.
#include <array>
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

std::string PriceListFileName(int index);  // key + ".csv"
// The copy in the data folder `data_dir` (ending in a separator).
std::string PriceListLocalCopy(const std::string& data_dir, int index);

// The reseller's own files beside the copies, which no fetch touches: the sell
// prices laid over the Dealerdesk list, and the custom Dealerdesk list.
inline constexpr const char* kUserDataFileName = "userdata.csv";
inline constexpr const char* kCustomPriceListFileName = "custpricelist.csv";
// The reseller's quotes, kept in one database beside them.
inline constexpr const char* kQuotesFileName = "quotes.sqlite";

}  // namespace pricora
