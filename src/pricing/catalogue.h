#pragma once
// The eight price lists the price-list service publishes, in their fixed order.
#include <array>
#include <string>

namespace pricora {

inline constexpr int kPriceListCount = 8;
extern const std::array<const char*, kPriceListCount> PriceListNames;
extern const std::array<const char*, kPriceListCount> PriceListKeys;

std::string PriceListFileName(int index);   // key + ".csv"
std::string PriceListLocalCopy(int index);  // GetDataDir() + file name

}  // namespace pricora
