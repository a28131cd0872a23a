#pragma once
// The Stravo, Mailshift, Webnest and Nodefarm page calculations. Each takes the
// raw lines of its price file and the page's inputs, and gives the rows to show
// under the result grid's title row plus the net totals for the VAT block.
#include <optional>
#include <string>
#include <vector>

namespace pricora {

using TextRows = std::vector<std::vector<std::string>>;

struct PageOutcome {
  // The rows written; when `error` is set, the rows written before it.
  TextRows rows;
  // Net totals in column order (general number format); empty on error.
  std::vector<std::string> totals;
  // The message to show when the calculation stopped, such as
  // "\"abc\" is an invalid float".
  std::optional<std::string> error;
};

struct StravoInputs {
  std::vector<std::string> server_sizes;  // entries of the server selector
  int server_index = -1;                  // selected entry, -1 for none
  std::vector<std::string> storage_sizes;
  int storage_index = -1;
  std::vector<std::string> addons;  // check list entries, in list order
  std::vector<bool> addon_ticked;
  std::vector<std::string> integrations;
  std::vector<bool> integration_ticked;
};

struct StravoOutcome : PageOutcome {
  // The selections after the minimum sizes of the ticked items were applied.
  int server_index = -1;
  int storage_index = -1;
  // New captions of the two information labels; nothing when a label keeps its text.
  std::optional<std::string> server_label;
  std::optional<std::string> storage_label;
};

StravoOutcome StravoCalculate(const std::vector<std::string>& lines, const StravoInputs& inputs);

// accounts = A, megabytes = M.
PageOutcome MailShiftCalculate(const std::vector<std::string>& lines, int accounts, int megabytes);

// Webnest and Nodefarm: plan entry n is priced from line n; the support plan is
// looked up by name ("None" or empty: no support row).
PageOutcome PlanCalculate(const std::vector<std::string>& lines, int plan_index,
                          const std::string& plan_text, const std::string& support_text,
                          int accounts);

}  // namespace pricora
