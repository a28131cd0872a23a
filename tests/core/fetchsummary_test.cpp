#include "online/fetchsummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pricora {
namespace {

using Texts = std::vector<std::string>;

const char kTitles[] = "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n";

// A list of the outcome as the fetch leaves it; `path` leads nowhere, so
// nothing can be read back from disk.
PriceListFetchFile File(int index, const std::string& key, const std::string& name) {
  PriceListFetchFile f;
  f.index = index;
  f.key = key;
  f.name = name;
  f.path = "/nonexistent/" + key + ".csv";
  f.status = 200;
  return f;
}

PriceListFetchFile Replaced(int index, const std::string& key, const std::string& name,
                            std::optional<std::string> old_text, const std::string& new_text) {
  PriceListFetchFile f = File(index, key, name);
  f.replaced = true;
  f.old_text = std::move(old_text);
  f.new_text = new_text;
  return f;
}

Texts TextsOf(const std::optional<std::vector<PriceChange>>& changes) {
  Texts out;
  for (const PriceChange& c : *changes) out.push_back(c.text);
  return out;
}

TEST(CollectPriceChanges, ComparesWhatTheFetchBroughtWithWhatItReplaced) {
  const std::string stravo = "addon,-,Backup,-,S1,3,8,15,28\n";
  const std::string stravo_up = "addon,-,Backup,-,S1,4,8,15,28\n";
  const std::string before = std::string(kTitles) + "Basic,1,12,2,12,10,1\r\n";
  const std::string after =
      std::string(kTitles) + "Mini,0.5,12,1,12,10,1\r\nBasic,1,12,2,12,10,1\r\n";

  PriceListFetchOutcome nothing_to_compare;
  nothing_to_compare.files = {Replaced(1, "stravo", "Stravo Vaults", std::nullopt, stravo),
                              File(2, "mailshift", "Mailshift")};
  EXPECT_EQ(CollectPriceChanges(nothing_to_compare, {}), std::nullopt);
  EXPECT_EQ(CollectPriceChanges(PriceListFetchOutcome{}, {}), std::nullopt);

  PriceListFetchOutcome unchanged;
  unchanged.files = {Replaced(1, "stravo", "Stravo Vaults", stravo, stravo)};
  ASSERT_TRUE(CollectPriceChanges(unchanged, {}));
  EXPECT_TRUE(CollectPriceChanges(unchanged, {})->empty());

  // The user's saved sell price now sits on the new plan: that warning leads,
  // then the Dealerdesk changes, then the next list's.
  PriceListFetchOutcome changed;
  changed.files = {Replaced(0, "dealerdesk", "Dealerdesk", before, after),
                   Replaced(1, "stravo", "Stravo Vaults", stravo, stravo_up)};
  EXPECT_EQ(TextsOf(CollectPriceChanges(changed, {",", "3,12"})),
            (Texts{"Mini now carries Month (Sell) 3, Months (Sell) 12 saved for Basic",
                   "Basic: the profit per database fell from 24.0 to 12.0", "Mini is new",
                   "Add-on Backup, Month: 3 \u2192 4 (+33.3 %)"}));
  EXPECT_EQ(TextsOf(CollectPriceChanges(changed, {})),
            (Texts{"Mini is new", "Add-on Backup, Month: 3 \u2192 4 (+33.3 %)"}));

  // A plan that already lost money is no news when the list comes back the same.
  const std::string losing = std::string(kTitles) + "Basic,5,12,2,12,10,1\r\n";
  PriceListFetchOutcome same_loss;
  same_loss.files = {Replaced(0, "dealerdesk", "Dealerdesk", losing, losing)};
  ASSERT_TRUE(CollectPriceChanges(same_loss, {",", "2,12"}));
  EXPECT_TRUE(CollectPriceChanges(same_loss, {",", "2,12"})->empty());
}

TEST(FetchStatusText, TellsWhatThisFetchBrought) {
  PriceListFetchOutcome none;
  none.files = {File(0, "dealerdesk", "Dealerdesk")};
  PriceListFetchOutcome two = none;
  two.files.push_back(Replaced(1, "stravo", "Stravo", std::nullopt, "x"));
  two.files.push_back(Replaced(2, "bucketry", "Bucketry", std::nullopt, "y"));
  PriceListFetchOutcome one_cancelled = two;
  one_cancelled.files.pop_back();
  one_cancelled.cancelled = true;
  const std::vector<PriceChange> one_change(1), three_changes(3);
  const struct {
    const PriceListFetchOutcome& outcome;
    std::optional<std::vector<PriceChange>> changes;
    const char* text;
  } cases[] = {
      {two, three_changes, "3 price changes, see the report"},
      {two, one_change, "1 price change, see the report"},
      {two, std::vector<PriceChange>{}, "No price changes"},
      {two, std::nullopt, "2 price lists fetched"},
      {none, std::nullopt, "No price list arrived"},
      {one_cancelled, std::nullopt, "Fetch cancelled: 1 price list fetched"},
  };
  for (const auto& c : cases) EXPECT_EQ(FetchStatusText(c.outcome, c.changes), c.text);
}

TEST(FetchClosingMessage, NamesEachListThatKeptItsCopyWithItsReason) {
  PriceListFetchOutcome outcome;
  PriceListFetchFile empty = File(4, "nodefarm", "Nodefarm");
  empty.refused = "the answer was empty";
  PriceListFetchFile page = File(5, "bucketry", "Bucketry");
  page.refused = "the answer is a web page, not a price list";
  PriceListFetchFile unwritable = File(1, "stravo", "Stravo Vaults");
  unwritable.error = "Cannot write /data/stravo.csv: Is a directory";
  PriceListFetchFile missing = File(2, "mailshift", "Mailshift");
  missing.status = 404;
  outcome.files = {Replaced(0, "dealerdesk", "Dealerdesk", "a", "b"), unwritable, missing, empty,
                   page};
  EXPECT_EQ(FetchClosingMessage(outcome),
            "Cannot write /data/stravo.csv: Is a directory\n"
            "Nodefarm (nodefarm.csv) kept its old copy: the answer was empty\n"
            "Bucketry (bucketry.csv) kept its old copy: the answer is a web page, not a price "
            "list");
  outcome.files = {Replaced(0, "dealerdesk", "Dealerdesk", "a", "b"), missing};
  EXPECT_EQ(FetchClosingMessage(outcome), "");
}

}  // namespace
}  // namespace pricora
