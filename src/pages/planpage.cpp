/*
 * Runs two pages from one class: a PlanPageDesign supplies the control names, price schema and
 * widths, and the code never asks which service it serves beyond that. FillSelectors parses the
 * price lines into the two selectors and remembers the line behind each plan; Recalculate later
 * uses that line to price the choice. Both must therefore work on the same price lines, so the
 * selectors have to be refilled whenever the lists change. User changes only raise InputsChanged.
 */
#include "pages/planpage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pages/pagekit.h"
#include "pricing/catalogue.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/sheetcontent.h"
#include "widgets/controls.h"
#include "widgets/stringgrid.h"

namespace pricora {

// The values go by position, in the order of PlanPageDesign. Most are plain strings, so two
// swapped names would still compile and only give controls the wrong names.
const PlanPageDesign kWebNestDesign = {"WebNestSheet",
                                       Service::kWebnest,
                                       "Label9",
                                       "webnestplanscombo",
                                       "Label8",
                                       "webnestaccounts",
                                       "Label12",
                                       "webnestsupportcombo",
                                       "webnestsizeLabel",
                                       "webnestgrid",
                                       &kWebNestSchema,
                                       true,
                                       100};

// With `false` here FillSelectors makes no choice of its own in the support selector, where the
// Webnest design picks the first entry.
const PlanPageDesign kNodeFarmDesign = {"NodeFarmSheet",
                                        Service::kNodefarm,
                                        "Label10",
                                        "nodefarmplanscombo",
                                        "Label11",
                                        "nodefarmaccounts",
                                        "Label13",
                                        "nodefarmsupportcombo",
                                        "nodeFarmSizeLabel",
                                        "nodefarmgrid",
                                        &kNodeFarmSchema,
                                        false,
                                        90};

// The design is kept by reference, not copied, so it must outlive the page; the two constants
// above do.
PlanPage::PlanPage(const PlanPageDesign& design, Session& session, QWidget* parent)
    : TotalsPage(session, parent), design_(design) {
  setObjectName(design.sheet);
}

void PlanPage::Build() {
  const PlanPageDesign& design = design_;
  // The inputs and the grid side by side, under the hint of an empty page.
  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  // The outer vertical box is the page's own layout, where ApplyListHint inserts the hint at index
  // 0, above both inputs and grid.
  FlushLayout<QVBoxLayout>(this)->addLayout(layout, 1);
  auto* inputs = new QWidget(this);
  auto* v = new QVBoxLayout(inputs);
  v->setContentsMargins(2, 2, 8, 2);
  v->setSpacing(8);

  plans = MakeCombo(inputs, design.plans, "Plan");
  plans->setFixedWidth(150);
  accounts = MakeSpinEdit(inputs, design.accounts, kPlanAccountsRange, "Accounts");
  accounts->setFixedWidth(85);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(Labelled(inputs, design.plan_label, "Plan", plans));
  row->addWidget(Labelled(inputs, design.accounts_label, "Accounts", accounts));
  row->addStretch(1);
  v->addLayout(row);

  support = MakeCombo(inputs, design.support, "Support Plan");
  support->setFixedWidth(150);
  auto* support_row = new QHBoxLayout;
  support_row->addWidget(Labelled(inputs, design.support_label, "Support Plan", support));
  support_row->addStretch(1);
  v->addLayout(support_row);

  // A null buddy, since this text describes the plan and belongs to no single control.
  sizeLabel = MakeLabel(inputs, design.size_label, "Plan Information", nullptr);
  sizeLabel->setWordWrap(true);
  v->addWidget(sizeLabel);
  v->addStretch(1);
  layout->addWidget(inputs, 1);

  // These labels exist only once the Labelled calls above have run. The search covers this page's
  // children alone and goes by the design's names, so each name must be unique within its page.
  PlanLabel = findChild<QLabel*>(design.plan_label);
  AccountsLabel = findChild<QLabel*>(design.accounts_label);
  SupportLabel = findChild<QLabel*>(design.support_label);

  grid = MakeResultGrid(
      this, design.grid, QString(ServiceName(design.service)) + " results",
      {{PlanResultTitles[0], 300, ResultColumnKind(0)},
       {PlanResultTitles[1], design.money_width, ResultColumnKind(1)},
       {PlanResultTitles[2], design.money_width, ResultColumnKind(2)}});
  grid->setFixedWidth(612);
  layout->addWidget(grid);

  // The first fill comes after these connections, so their order does not keep it from looking
  // like a user's change; that rests on the ComboSet helpers.
  for (QComboBox* combo : {plans.get(), support.get()}) {
    connect(combo, &QComboBox::currentIndexChanged, this, &Page::InputsChanged);
  }
  connect(accounts, &QSpinBox::valueChanged, this, &Page::InputsChanged);
  // What a load found before the page was built.
  FillSelectors(LoadedLines());
}

void PlanPage::FillSelectors(const std::vector<std::string>* lines) {
  PlanChoices choices;
  choices.supports = {"None"};
  // The parse replaces the whole of `choices`, the "None" above included, so with a file the
  // support entries are exactly what the parse returns.
  if (lines != nullptr) choices = ParsePlanChoices(*lines, *design_.prices);
  // Entry i of the plan selector belongs to plan_lines_[i], so the two are replaced together.
  // Without a file both end up empty.
  plan_lines_ = choices.plan_lines;
  ComboSetItems(plans, choices.plans);
  ComboSetItems(support, choices.supports);
  // Entries are chosen only when the file was there; an empty selector stays empty.
  if (lines == nullptr) return;
  if (plans->count() > 0) ComboSetIndex(plans, 0);
  if (design_.select_first_support && support->count() > 0) ComboSetIndex(support, 0);
}

std::optional<std::string> PlanPage::Recalculate(const std::vector<std::string>& lines,
                                                 const VatChoice& vat) {
  const int entry = plans->currentIndex();
  const int line =
      entry >= 0 && entry < static_cast<int>(plan_lines_.size()) ? plan_lines_[entry] : -1;
  return ShowOutcome(grid,
                     PlanCalculate(lines, line, ComboText(plans), ComboText(support),
                                   accounts->value(), PriceListFileName(design_.prices->list)),
                     vat);
}

std::vector<std::string> PlanPage::InputsInWords() const {
  return PlanInputsInWords(ComboText(plans), accounts->value(), ComboText(support));
}

Page::Inputs PlanPage::CurrentInputs() const {
  LineSource s;
  s.service = design_.service;
  s.plan = ComboText(plans);
  s.support = ComboText(support);
  s.accounts = accounts->value();
  // Only the plan is required. Before a price list is loaded the selector is empty, so the caller
  // gets a reason such as "Choose a Webnest plan first" and no source.
  if (s.plan.empty()) {
    return {std::nullopt, std::string("Choose a ") + ServiceName(design_.service) + " plan first"};
  }
  return {s, {}};
}

}  // namespace pricora
