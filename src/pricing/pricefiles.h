#pragma once
// What the record files (stravo.csv, mailshift.csv, webnest.csv, nodefarm.csv)
// and userdata.csv offer to the selectors, read from their line lists.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/csv.h"
#include "base/textgrid.h"
#include "platform/textfile.h"

namespace pricora {

struct StravoChoices {
  std::vector<std::string> storage_sizes;  // "storagesize" field 1
  std::vector<std::string> server_sizes;   // "serversize" field 1
  std::vector<std::string> addons;         // "addon" field 2
  std::vector<std::string> integrations;   // "integration" field 2
};
StravoChoices ParseStravoChoices(const std::vector<std::string>& lines);

struct PlanChoices {
  std::vector<std::string> plans;     // field 1 of lines of plan_kind
  std::vector<int> plan_lines;        // the line each plan was read from
  std::vector<std::string> supports;  // "None", then field 1 of lines of support_kind
};
// The record kinds of the two plan pages' files: their plans and support plans.
struct PlanRecordKinds {
  const char* plan;
  const char* support;
};
inline constexpr PlanRecordKinds kWebNestRecordKinds{"plan", "websupport"};
inline constexpr PlanRecordKinds kNodeFarmRecordKinds{"server", "serversupport"};
// Webnest: "plan"/"websupport"; Nodefarm: "server"/"serversupport".
PlanChoices ParsePlanChoices(const std::vector<std::string>& lines, const std::string& plan_kind,
                             const std::string& support_kind);

// Lays userdata.csv over the price grid: for each row r that has a line r, the
// "Month (Sell)" cell gets field 0 and the "Months (Sell)" cell field 1. Rows
// without a line keep their texts; a missing sell column is skipped.
void ApplyUserData(TextGrid& prices, const std::vector<std::string>& userdata_lines);

// userdata.csv as it is written from the price grid: for every row from the
// title row (line 0) to the last, the "Month (Sell)" text, a comma and the
// "Months (Sell)" text, unquoted, each line ended by CR LF. The title row's
// cells hold no text, so line 0 is a lone comma; a missing sell column gives
// empty texts.
std::string UserDataText(const TextGrid& prices);
// Sets both sell cells of every row, the title row included, to "0": the
// custom price list keeps its sell prices in userdata.csv only.
void ZeroSellPrices(TextGrid& prices);

// The Dealerdesk price table as it is shown: the CSV table `csv_text` (titles
// first, empty lines skipped; the fixed-column setting of `prices` kept), the
// user's sell prices over it when `userdata` holds the lines of userdata.csv,
// and every column but the fixed one 95 pixels wide.
// False when the table was cut to the grid's limits (kMaxGridColumns, kMaxGridRows).
bool LoadPriceTable(TextGrid& prices, const std::string& csv_text,
                    const std::optional<std::vector<std::string>>& userdata);

}  // namespace pricora
