#pragma once
// The range of every count a page takes: what its spin edit allows, where it
// starts, and what the command line accepts and says in its help.
#include <string>

namespace pricora {

struct InputRange {
  int min;
  int max;
  int start;         // the page's start value
  const char* what;  // the count in words: "clients"
  // "1 to 10000".
  std::string InWords() const { return std::to_string(min) + " to " + std::to_string(max); }
};

inline constexpr InputRange kClientsRange{1, 10000, 1, "clients"};
inline constexpr InputRange kDatabasesRange{0, 1000, 0, "databases"};
inline constexpr InputRange kSitesRange{1, 1000, 1, "sites"};
inline constexpr InputRange kMailAccountsRange{1, 100, 1, "e-mail accounts"};
inline constexpr InputRange kMegabytesRange{1000, 100000000, 1000, "megabytes"};
inline constexpr InputRange kPlanAccountsRange{1, 100, 1, "accounts"};

}  // namespace pricora
