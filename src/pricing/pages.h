#pragma once
// The Stravo, Mailshift, Webnest and Nodefarm page calculations. Each takes the
// raw lines of its price file and the page's inputs, and gives the rows to show
// under the result grid's title row, the amount behind each of their cells, and
// the net totals as numbers, which ComposeTotals (pricing/totals.h) turns into
// the totals block. Nothing computed here is turned into text and read back.
#include <optional>
#include <string>
#include <vector>

#include "base/tabletext.h"
#include "base/textgrid.h"
#include "pricing/vatmode.h"

namespace pricora {

using TextRows = std::vector<std::vector<std::string>>;

// The column titles of the result grids, as the pages show them: Stravo's
// "Services & Addons" and the four price titles of its records; Mailshift's
// "Services", "Cost"; Webnest's and Nodefarm's "Services", "Anual", "Monthly".
std::vector<std::string> StravoResultTitles();
// The kind of column `col` of every result grid: the first holds the row's
// name, the others money.
ColumnKind ResultColumnKind(int col);
extern const char* const MailShiftResultTitles[2];
extern const char* const PlanResultTitles[3];

struct PageOutcome {
  // The rows written; when `error` is set, the rows written before it (and,
  // when only the totals failed, all rows).
  TextRows rows;
  // The amounts behind `rows`, one entry per row: the numbers the cells show
  // (AsShown).
  std::vector<RowAmounts> amounts;
  // Net totals in column order, the sums of the amounts shown; empty on error.
  std::vector<double> totals;
  // The message to show when the calculation stopped, such as
  // "\"abc\" is an invalid float".
  std::optional<std::string> error;
  // The totals block shown under the rows, set by ComposeTotals: "Final
  // Cost", "VAT R%" and "Total Cost (with R% VAT)", and the amounts behind
  // them. Empty before, and for an outcome that stopped with an error.
  TextRows totals_rows;
  std::vector<RowAmounts> totals_amounts;
  // The VAT country of that block (the customer's), and the whole choice.
  std::string vat_country;
  VatChoice vat;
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
  // One line per selection the floors moved up, naming the ticked item that
  // needs the new size: "Server size raised from S2 to S3: Private Network
  // needs S3" (from "none" when nothing was selected). Empty when none moved.
  std::vector<std::string> notices;
};

// The Stravo selectors as the list `lines` fills them: every size, add-on and
// integration, nothing selected and nothing ticked.
StravoInputs StravoInputsFor(const std::vector<std::string>& lines);

// The selectors' rules for names, the one place they are written:
// - a size is the last entry of its name (ComboIndexOf), -1 for none;
// - each name ticks one entry of a check list, the first of that name not
//   ticked yet, so that a name given twice ticks two equal entries. A name
//   that ticks nothing is added to `missing` when given.
int SizeEntry(const std::vector<std::string>& sizes, const std::string& name);
std::vector<bool> TickByName(const std::vector<std::string>& entries,
                             const std::vector<std::string>& wanted,
                             std::vector<std::string>* missing = nullptr);

// Fields are those of kStravoSchema (pricing/schema.h).
// Size floors first: every ticked add-on (integration), in list order, names in
// its needed-size field the smallest server (storage) size it needs; the selection
// moves to that entry's position (the last equal entry, -1 when it is not an
// entry) when that is not before the current one (-1 when none is selected). So
// a needed size that is no entry empties no selection, and a floor never moves
// the selection back.
// Rows, looked up in `lines` by name: the server size, the storage size, ticked
// add-ons, then ticked integrations, each with the four prices of its kind.
// Price cells are the file's texts as they stand. With no size selected, or a
// name that matches no line, the row is left out and its label stays
// std::nullopt. Labels: server "<RAM> RAM", CR LF, "<disk> Disk"; storage
// "<capacity>".
// The four totals sum the cells of their column that are numbers (0 when none
// are); a price that does not parse is never an error here. A sum beyond
// the double range is: the error names the column's largest price as an
// invalid float, with the file and line when `file` is given.
StravoOutcome StravoCalculate(const std::vector<std::string>& lines, const StravoInputs& inputs,
                              const std::string& file = "");

// accounts = A, megabytes = M. Rows {"<A> Accounts", P x A as a whole number}
// with P the price per account, and {"<M> MB", (M / B) x Q} with B the block
// size and Q the price per block, where kMailShiftSchema places them; one
// total, the sum of the two costs as shown.
// An empty list (nothing was ever loaded) gives no rows and the total 0. A
// list with one line stops after the accounts row with "The Mailshift price
// list has no data line"; a block size of 0 stops there with "The Mailshift
// price list gives a block size of 0". A number that does not parse stops with
// its ConvertError message, and so does a cost beyond the double range (naming
// the block price); with `file` given, the message ends in " (<file>, line <n>)".
PageOutcome MailShiftCalculate(const std::vector<std::string>& lines, int accounts, int megabytes,
                               const std::string& file = "");

// Webnest and Nodefarm: the plan is priced from line `plan_line` of `lines`,
// the very line its selector entry was read from (ParsePlanChoices gives it),
// so a blank line, a title or a support line before the plans cannot shift a
// plan onto another plan's prices. The support plan is looked up by name
// ("None" or empty: no support row).
// Each row is {"<A>x <name>", annual price x A, monthly price x A or empty when
// the monthly price is no number} (kPlanPrices); the support line is the first
// whose name field is the support name, and with no such line there is no
// support row. Totals: the annual and monthly columns, summing the cells that
// are numbers.
// No plan selected (-1) or a line past the list gives no rows and the totals
// 0, 0. An annual price that does not parse stops with its ConvertError
// message, keeping the rows before it; the monthly price never stops the
// calculation for not being a number. An amount or a total beyond the double range stops it too,
// naming the price behind it as an invalid float (never a silent "INF" or 0).
// With `file` given, such messages end in " (<file>, line <n>)", n counted from 1.
PageOutcome PlanCalculate(const std::vector<std::string>& lines, int plan_line,
                          const std::string& plan_text, const std::string& support_text,
                          int accounts, const std::string& file = "");

}  // namespace pricora
