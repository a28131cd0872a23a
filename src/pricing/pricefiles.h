#pragma once
// What the record files (stravo.csv, mailshift.csv, webnest.csv, nodefarm.csv)
// and userdata.csv offer to the selectors, read from their line lists.
#include <optional>
#include <string>
#include <vector>

#include "common/textgrid.h"

namespace pricora {

// The lines of a file (read whole as 8-bit text, split by SplitLines), or nothing
// when the file does not exist.
std::optional<std::vector<std::string>> ReadLineList(const std::string& path);

struct StravoChoices {
  std::vector<std::string> storage_sizes;  // "storagesize" field 1
  std::vector<std::string> server_sizes;   // "serversize" field 1
  std::vector<std::string> addons;         // "addon" field 2
  std::vector<std::string> integrations;   // "integration" field 2
};
StravoChoices ParseStravoChoices(const std::vector<std::string>& lines);

struct PlanChoices {
  std::vector<std::string> plans;     // field 1 of lines of plan_kind
  std::vector<std::string> supports;  // "None", then field 1 of lines of support_kind
};
// Webnest: "plan"/"websupport"; Nodefarm: "server"/"serversupport".
PlanChoices ParsePlanChoices(const std::vector<std::string>& lines, const std::string& plan_kind,
                             const std::string& support_kind);

// Lays userdata.csv over the price grid: for each row r that has a line r, the
// "Month (Sell)" cell gets field 0 and the "Months (Sell)" cell field 1. Rows
// without a line keep their texts; a missing sell column is skipped.
void ApplyUserData(TextGrid& prices, const std::vector<std::string>& userdata_lines);

}  // namespace pricora
