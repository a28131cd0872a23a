#pragma once
// A Dealerdesk price list of any length, made the same way for every benchmark
// that needs one: plans with prices of two decimals, like the sample list's.
// 100,000 rows make about 3.3 MiB of CSV.
#include <string>
#include <vector>

namespace pricora::bench {

struct DealerDeskList {
  std::string csv;
  // The userdata.csv lines that go over it: the title row's, then one a plan.
  std::vector<std::string> userdata;
};

inline DealerDeskList MakeDealerDeskList(int rows) {
  DealerDeskList list;
  list.csv = "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n";
  list.userdata = {","};
  for (int r = 0; r < rows; ++r) {
    const int cents = 95 + (r * 37) % 5000;
    const std::string cost = std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                             std::to_string(cents % 10);
    const std::string sell = std::to_string(cents * 17 / 1000) + ".49";
    const std::string db = std::to_string(5 + r % 50);
    const std::string clients = std::to_string(1 + r % 10);
    list.csv += "Plan " + std::to_string(r) + "," + cost + ",12," + sell + ",12," + db + "," +
                clients + "\r\n";
    list.userdata.push_back(sell + ",12");
  }
  return list;
}

}  // namespace pricora::bench
