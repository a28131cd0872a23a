#pragma once
// The page of a service sold as a plan per account with an optional support
// plan: Webnest (web hosting) and Nodefarm (virtual servers) are two of these.
#include <optional>
#include <string>
#include <vector>

#include "pages/totalspage.h"
#include "pricing/schema.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace pricora {

class StringGrid;

// What tells the two plan pages apart: their controls' design names, the
// layout of their price file, and their designed widths.
struct PlanPageDesign {
  const char* sheet;           // "WebNestSheet"
  Service service;             // Service::kWebnest: its name titles the accessible names
  const char* plan_label;      // "Label9"
  const char* plans;           // "webnestplanscombo"
  const char* accounts_label;  // "Label8"
  const char* accounts;        // "webnestaccounts"
  const char* support_label;   // "Label12"
  const char* support;         // "webnestsupportcombo"
  const char* size_label;      // "webnestsizeLabel"
  const char* grid;            // "webnestgrid"
  const PlanSchema* prices;    // &kWebNestSchema: the record kinds and the file
  bool select_first_support;   // Webnest shows "None" chosen after a load
  int money_width;             // width of the two amount columns
};

extern const PlanPageDesign kWebNestDesign;
extern const PlanPageDesign kNodeFarmDesign;

class PlanPage : public TotalsPage {
  Q_OBJECT
 public:
  PlanPage(const PlanPageDesign& design, Session& session, QWidget* parent = nullptr);

  // Empties the plan selector and leaves "None" alone in the support
  // selector; with the lines of the price file (nullptr when there is none)
  // adds the plans and support plans in file order and selects the first plan
  // (and "None", where the design says so). The page fills itself from the
  // session when it is built and when the lists change.
  void FillSelectors(const std::vector<std::string>* lines);
  // Prices the chosen plan (from the very line it was read from) and support
  // plan per account, then appends the totals with the VAT of `vat`.
  // Returns the message of a fault, if any; the rows before it stay.
  std::optional<std::string> Recalculate(const std::vector<std::string>& lines,
                                         const VatChoice& vat) override;
  // "3 accounts, plan Basic" and the support plan.
  std::vector<std::string> InputsInWords() const override;
  std::optional<Service> PageService() const override { return design_.service; }
  // The chosen plan and support plan with the accounts.
  Inputs CurrentInputs() const override;

  PageControl<QLabel> PlanLabel{this};
  PageControl<QComboBox> plans{this};
  PageControl<QLabel> AccountsLabel{this};
  PageControl<QSpinBox> accounts{this};
  PageControl<QLabel> SupportLabel{this};
  PageControl<QComboBox> support{this};
  PageControl<QLabel> sizeLabel{this};
  PageControl<StringGrid> grid{this};

 protected:
  void Build() override;

 private:
  const PlanPageDesign& design_;
  // Line of the price file that each plan entry was read from.
  std::vector<int> plan_lines_;
  void ListsChanged() override { FillSelectors(LoadedLines()); }
};

}  // namespace pricora
