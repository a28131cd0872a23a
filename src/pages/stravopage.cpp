/*
 * Prices a server size, a storage size and two check lists of extras, with the results above the
 * lists in a vertical splitter. FillSelectors loads the choices from the price lines and then fits
 * the lower pane to them. Recalculate works both ways: it gathers the inputs, has StravoCalculate
 * price them, and writes the sizes it returns back into the selectors before showing the rows.
 * Whoever reads the inputs after a calculation therefore gets the sizes that were priced, not
 * necessarily those the user picked.
 */
#include "pages/stravopage.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

#include "pages/pagekit.h"
#include "pricing/catalogue.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/schema.h"
#include "pricing/sheetcontent.h"
#include "widgets/controls.h"
#include "widgets/stringgrid.h"

namespace pricora {

namespace {

// One half of the lower part: a heading strip over a check list.
QWidget* CheckListHalf(QWidget* parent, const char* heading_name, const QString& heading,
                       PageControl<QLabel>& title, const char* list_name,
                       PageControl<QListWidget>& list) {
  // Hands the two controls back through `title` and `list`, which are the page's own members, and
  // returns only the widget around them. It must run within Build: using `list` right after
  // assigning it asks for a built page, and EnsureBuilt returns at once there because its flag is
  // already set.
  auto* half = new QWidget(parent);
  auto* v = FlushLayout<QVBoxLayout>(half);
  v->setSpacing(0);
  // The list is made before its heading because the heading takes it as buddy; the layout calls
  // below still put the heading on top.
  list = new QListWidget(half);
  list->setObjectName(list_name);
  list->setAccessibleName(heading);
  title = MakeLabel(half, heading_name, heading, list);
  title->setFixedHeight(20);
  title->setAlignment(Qt::AlignCenter);
  // A label leaves its background unpainted by default, so without this the button colour set next
  // would not show.
  title->setAutoFillBackground(true);
  title->setBackgroundRole(QPalette::Button);
  title->setFrameShape(QFrame::StyledPanel);
  v->addWidget(title);
  v->addWidget(list, 1);
  return half;
}

}  // namespace

StravoPage::StravoPage(Session& session, QWidget* parent) : TotalsPage(session, parent) {
  setObjectName("StravoSheet");
}

void StravoPage::Build() {
  Splitter3 = MakeSplitter(this, "Splitter3", true);
  FlushLayout<QVBoxLayout>(this)->addWidget(Splitter3);

  Panel5 = MakePanel(Splitter3, "Panel5");
  // No fixed floor: the selectors' own minimum sizes keep the combos and both
  // information lines whole when the window is at its smallest.
  auto* upper = FlushLayout<QHBoxLayout>(Panel5);
  upper->setSpacing(0);
  Panel10 = MakePanel(Panel5, "Panel10");
  Panel10->setFixedWidth(200);
  auto* sel = new QVBoxLayout(Panel10);
  sel->setContentsMargins(4, 2, 4, 2);
  sel->setSpacing(3);
  stravoServerCombo = MakeCombo(Panel10, "stravoServerCombo", "Server Size");
  stravoServerCombo->setFixedWidth(120);
  stravoServerSizeLabel =
      MakeLabel(Panel10, "stravoServerSizeLabel", "Server Information", nullptr);
  stravoServerSizeLabel->setWordWrap(true);
  stravoStorageCombo = MakeCombo(Panel10, "stravoStorageCombo", "Storage Size");
  stravoStorageCombo->setFixedWidth(120);
  stravoStorageSizeLabel = MakeLabel(Panel10, "stravoStorageSizeLabel", "Storage Size", nullptr);
  stravoStorageSizeLabel->setWordWrap(true);
  // Made after the combos they name as buddies; the addWidget calls decide the order on screen.
  Label4 = MakeLabel(Panel10, "Label4", "Server Size", stravoServerCombo);
  Label5 = MakeLabel(Panel10, "Label5", "Storage Size", stravoStorageCombo);
  sel->addWidget(Label4);
  sel->addWidget(stravoServerCombo);
  sel->addWidget(stravoServerSizeLabel);
  sel->addSpacing(8);
  sel->addWidget(Label5);
  sel->addWidget(stravoStorageCombo);
  sel->addWidget(stravoStorageSizeLabel);
  sel->addStretch(1);
  upper->addWidget(Panel10);
  // The price columns are those of the file's records, all four kinds alike.
  std::vector<GridColumn> columns;
  for (const std::string& title : StravoResultTitles()) {
    // The size before the push is the index of the column being added: the first title gets 0 and
    // a width of 320, the later ones 90.
    const int col = static_cast<int>(columns.size());
    columns.push_back({title, col == 0 ? 320 : 90, ResultColumnKind(col)});
  }
  StravoCalculationStringGrid =
      MakeResultGrid(Panel5, "StravoCalculationStringGrid", "Stravo results", columns);
  upper->addWidget(StravoCalculationStringGrid, 1);
  Splitter3->addWidget(Panel5);

  // The headings sit on their halves, so they follow the splitter between the lists.
  Panel6 = MakePanel(Splitter3, "Panel6");
  Splitter2 = MakeSplitter(Panel6, "Splitter2", false);
  FlushLayout<QVBoxLayout>(Panel6)->addWidget(Splitter2);
  Splitter2->addWidget(CheckListHalf(Splitter2, "Panel8", "Addons", Panel8,
                                     "StravoAddonsCheckListBox", StravoAddonsCheckListBox));
  Splitter2->addWidget(CheckListHalf(Splitter2, "Panel9", "Integrations", Panel9,
                                     "StravoIntegrationsCheckListBox",
                                     StravoIntegrationsCheckListBox));
  // A splitter treats these as shares of the room it has, so the halves stay nearly equal at other
  // widths.
  Splitter2->setSizes({448, 440});
  Splitter3->addWidget(Panel6);
  // Index 0 is the results pane and index 1 the lists pane, by the order of the addWidget calls.
  // The stretch factors below and FitListsPane count on that order.
  Splitter3->setSizes({192, 240});
  // The results get whatever height the window gains; the check lists keep
  // the room their entries need (FitListsPane), and neither part collapses.
  Splitter3->setChildrenCollapsible(false);
  Splitter3->setStretchFactor(0, 1);
  Splitter3->setStretchFactor(1, 0);

  for (QComboBox* combo : {stravoServerCombo.get(), stravoStorageCombo.get()}) {
    connect(combo, &QComboBox::currentIndexChanged, this, &Page::InputsChanged);
  }
  for (QListWidget* list : {StravoAddonsCheckListBox.get(), StravoIntegrationsCheckListBox.get()}) {
    // itemChanged covers a tick set or cleared, which is how the user changes these lists.
    connect(list, &QListWidget::itemChanged, this, &Page::InputsChanged);
  }
  // What a load found before the page was built.
  FillSelectors(LoadedLines());
}

// Touching the first selector of an unbuilt page runs Build, which fills from LoadedLines() inside
// this call before this fill goes on. Without lines, a default StravoChoices replaces what the
// selectors held. The pane is fitted last because its height depends on the new entry counts.
void StravoPage::FillSelectors(const std::vector<std::string>* lines) {
  const StravoChoices choices = lines != nullptr ? ParseStravoChoices(*lines) : StravoChoices{};
  ComboSetItems(stravoStorageCombo, choices.storage_sizes);
  ComboSetItems(stravoServerCombo, choices.server_sizes);
  CheckListSetItems(StravoAddonsCheckListBox, choices.addons);
  CheckListSetItems(StravoIntegrationsCheckListBox, choices.integrations);
  if (stravoStorageCombo->count() > 0) ComboSetIndex(stravoStorageCombo, 0);
  if (stravoServerCombo->count() > 0) ComboSetIndex(stravoServerCombo, 0);
  FitListsPane();
}

// With rows of 20, a heading of 20 and a frame of 1, five entries want 20 + 100 + 2 + 4 = 126
// pixels, so a splitter of 432 is set to 306 and 126. Twenty entries want 426 and are held to 240;
// empty lists count as one row, want 46 and get 60.
void StravoPage::FitListsPane() {
  // As high as the longer list's entries and its heading, within 60 pixels
  // and the 240 of the designed layout: an empty pane would only push the
  // totals under the grid's fold.
  int rows = std::max(StravoAddonsCheckListBox->count(), StravoIntegrationsCheckListBox->count());
  rows = std::max(rows, 1);
  // An empty list reports a row height of -1, so the font height plus 4 steps in as the least. The
  // Addons list's height stands for both lists.
  const int row_height = std::max(StravoAddonsCheckListBox->sizeHintForRow(0),
                                  StravoAddonsCheckListBox->fontMetrics().height() + 4);
  const int wanted =
      Panel8->height() + rows * row_height + 2 * StravoAddonsCheckListBox->frameWidth() + 4;
  const int lower = std::clamp(wanted, 60, 240);
  const QList<int> sizes = Splitter3->sizes();
  int total = 0;
  for (int size : sizes) total += size;
  // Before it is laid out the splitter may report no size; 432 is the 192 + 240 that Build gives
  // it.
  if (total <= 0) total = 432;
  // The results pane takes the rest but at least 1: with a total of 200 and a lower part of 240
  // the difference would be -40, and a size must not be negative.
  Splitter3->setSizes({std::max(total - lower, 1), lower});
}

std::optional<std::string> StravoPage::Recalculate(const std::vector<std::string>& lines,
                                                   const VatChoice& vat) {
  StravoInputs inputs;
  inputs.server_sizes = ComboItems(stravoServerCombo);
  inputs.server_index = stravoServerCombo->currentIndex();
  inputs.storage_sizes = ComboItems(stravoStorageCombo);
  inputs.storage_index = stravoStorageCombo->currentIndex();
  // Names and ticks go into parallel lists: addon_ticked[i] belongs to addons[i], so every entry
  // is pushed to both, ticked or not. The integrations below follow the same rule.
  for (int i = 0; i < StravoAddonsCheckListBox->count(); ++i) {
    inputs.addons.push_back(StravoAddonsCheckListBox->item(i)->text().toStdString());
    inputs.addon_ticked.push_back(CheckListIsTicked(StravoAddonsCheckListBox, i));
  }
  for (int i = 0; i < StravoIntegrationsCheckListBox->count(); ++i) {
    inputs.integrations.push_back(StravoIntegrationsCheckListBox->item(i)->text().toStdString());
    inputs.integration_ticked.push_back(CheckListIsTicked(StravoIntegrationsCheckListBox, i));
  }
  // The returned indices count in the size lists passed in, which are the combos' own entries in
  // order, so they can be set on the combos directly.
  StravoOutcome outcome = StravoCalculate(lines, inputs, PriceListFileName(kStravoList));
  // The moves to the needed sizes are not user changes: they raise no signal.
  ComboSetIndex(stravoServerCombo, outcome.server_index);
  ComboSetIndex(stravoStorageCombo, outcome.storage_index);
  // A label is given only when there is something to say; otherwise the earlier text stays.
  if (outcome.server_label) {
    stravoServerSizeLabel->setText(QString::fromStdString(*outcome.server_label));
  }
  if (outcome.storage_label) {
    stravoStorageSizeLabel->setText(QString::fromStdString(*outcome.storage_label));
  }
  // The status bar holds one message: both moves go into it.
  if (!outcome.notices.empty()) {
    std::string text;
    // The separator comes before every notice but the first, so "a" and "b" give "a; b".
    for (const std::string& notice : outcome.notices) text += (text.empty() ? "" : "; ") + notice;
    emit Notice(QString::fromStdString(text));
  }
  // The outcome is moved away here, so its indices, labels and notices must all be read above this
  // line.
  return ShowOutcome(StravoCalculationStringGrid, std::move(outcome), vat);
}

std::vector<std::string> StravoPage::InputsInWords() const {
  return StravoInputsInWords(ComboText(stravoServerCombo), ComboText(stravoStorageCombo),
                             CheckListTicked(StravoAddonsCheckListBox),
                             CheckListTicked(StravoIntegrationsCheckListBox));
}

// Only ticked extras are kept, and sizes go in as texts rather than positions, so the quote line
// does not depend on the order of the selectors.
Page::Inputs StravoPage::CurrentInputs() const {
  LineSource s;
  s.service = Service::kStravo;
  s.server_size = ComboText(stravoServerCombo);
  s.storage_size = ComboText(stravoStorageCombo);
  s.addons = CheckListTicked(StravoAddonsCheckListBox);
  s.integrations = CheckListTicked(StravoIntegrationsCheckListBox);
  return {s, {}};
}

}  // namespace pricora
