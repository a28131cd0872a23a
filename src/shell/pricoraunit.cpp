/*
 * Builds the main window in code and runs it: ribbon, seven tab pages and a status bar. User input
 * mostly ends in DoRecalculate, which computes only the page whose tab is showing and writes the
 * outcome to that page's grid. DoLoadPrices reads the CSV files of the data folder into state_ and
 * the selectors, then recalculates. The price lists, the chosen VAT country and the network flags
 * live in state_, shared by loading, calculating and painting. The controls must all be built
 * before they are named and wired, and wired before FormCreate loads the first prices.
 */
#include "shell/pricoraunit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <clocale>

#include "common/fields.h"
#include "common/folders.h"
#include "common/numbers.h"
#include "common/textgrid.h"
#include "common/vat.h"
#include "platform/gui/controls.h"
#include "platform/gui/imagelist.h"
#include "platform/gui/ribbon.h"
#include "platform/gui/stringgrid.h"
#include "pricedata/catalogue.h"
#include "pricedata/dashboard.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/totals.h"
#include "shell/dialogs.h"
#include "shell/statusbar.h"

namespace pricora {

namespace {

// A layout that sets its items edge to edge, without margins.
template <class Layout>
Layout* FlushLayout(QWidget* owner) {
  // A layout constructed with a widget is installed on it and belongs to it, so callers need not
  // keep or delete the pointer.
  auto* layout = new Layout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

QSpinBox* MakeSpinEdit(QWidget* parent, int min, int max, int value, const QString& name) {
  auto* spin = new QSpinBox(parent);
  // The range has to be set before the value, because QSpinBox clamps to its current range, 0 to
  // 99 by default. A start value of 1000 set first would be cut to 99.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setAccessibleName(name);
  return spin;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->setAccessibleName(name);
  return combo;
}

StringGrid* MakeGrid(QWidget* parent, const QString& name, TextGrid table, bool editable) {
  auto* grid = new StringGrid(parent);
  // The table arrives by value and is moved on, so callers that pass a temporary or use std::move
  // hand over the rows and columns without a copy.
  grid->SetTable(std::move(table));
  grid->SetEditable(editable);
  grid->setAccessibleName(name);
  return grid;
}

// A result grid: no fixed column, not editable.
StringGrid* MakeResultGrid(QWidget* parent, const QString& name,
                           const std::vector<GridColumn>& columns) {
  TextGrid table;
  table.columns = columns;
  return MakeGrid(parent, name, std::move(table), false);
}

// A grid with a fixed first column of row titles and one "Title" column, as
// the Dealerdesk grids are before anything is loaded.
StringGrid* MakeTitledGrid(QWidget* parent, const QString& name) {
  TextGrid table;
  table.fixed_cols = 1;
  table.default_width = 100;
  table.columns = {{"Title", 100}};
  StringGrid* grid = MakeGrid(parent, name, std::move(table), true);
  grid->comma_to_point = true;
  return grid;
}

// The splitters between the parts of a page: 5 pixels, never collapsing a part.
QSplitter* MakeSplitter(Qt::Orientation orientation, const char* name, QWidget* parent) {
  auto* splitter = new QSplitter(orientation, parent);
  // The name is given here because NameControls does not list the splitters; they are local to the
  // page builders and have no member pointing to them.
  splitter->setObjectName(name);
  splitter->setHandleWidth(5);
  splitter->setChildrenCollapsible(false);
  return splitter;
}

QWidget* Labelled(const QString& caption, QWidget* control, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = FlushLayout<QVBoxLayout>(box);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, box);
  label->setBuddy(control);
  layout->addWidget(label);
  // The control was created under another parent. From here on the box owns it, so it moves, hides
  // and dies together with its caption.
  control->setParent(box);
  layout->addWidget(control);
  return box;
}

}  // namespace

// Runs the whole start-up, including the first price load. That load may put a question or an
// error through `dialogs`, so a non-null pointer must be usable before this constructor returns,
// and it has to outlive the window.
TpricoraForm::TpricoraForm(const DeploymentSettings& settings, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), settings_(settings), dialogs_(dialogs) {
  setWindowTitle("Zorvane Reseller Calculator");
  setObjectName("pricoraForm");
  auto* central = new QWidget(this);
  auto* layout = FlushLayout<QVBoxLayout>(central);
  layout->setSpacing(0);
  setCentralWidget(central);

  BuildRibbon();
  layout->addWidget(SpkToolbar1);
  BuildPages();
  layout->addWidget(PageControl1, 1);
  BuildStatusBar();
  layout->addWidget(StatusBar1);
  resize(900, 600);

  Timer30S = new QTimer(this);
  Timer30S->setInterval(30000);
  connect(Timer30S, &QTimer::timeout, this, &TpricoraForm::Timer30STimer);

  NameControls();
  WireEvents();
  FormCreate();
  // Started last, so that the first tick comes 30 seconds after the start-up work is finished
  // rather than counting the load time.
  Timer30S->start();
}

TpricoraForm::~TpricoraForm() = default;

void TpricoraForm::BuildRibbon() {
  const ImageList* images = &ImageList1();
  SpkToolbar1 = new RibbonToolbar(this);
  SpkToolbar1->SetTabCaption("Reseller Pricing Tools");

  // The ribbon menu carries its entries for show only; none has an action.
  MainMenu = new QMenu(this);
  MainMenu->addSeparator();
  QMenu* about = MainMenu->addMenu("About");
  about->addAction("Pricora");
  about->addAction("WiKi");
  about->addAction("About");
  about->addSeparator();
  about->addAction("Exit");
  SpkToolbar1->SetMenu(MainMenu);

  SpkPaneOnline = SpkToolbar1->AddPane("Online");
  FetchButton = SpkPaneOnline->AddLargeButton("Fetch", images, 2);
  OfflineModeButton = SpkPaneOnline->AddLargeButton("Offline Mode", images, 8);
  OfflineModeButton->setCheckable(true);

  SpkPaneSettings = SpkToolbar1->AddPane("Settings");
  SpkPaneSettings->SetShowMoreOptions(true);
  // The flag shown at first belongs to country 3, the same index FormCreate stores in
  // state_.SelectedVATCountry.
  VATButtonDropdown = SpkPaneSettings->AddLargeButton("VAT", images, FirstFlagImage + 3);
  VATButtonDropdown->SetDropdown(true);
  VATExcemptSmallButton = SpkPaneSettings->AddSmallButton("VAT Excempt", images, 0, true);
  VATExcemptSmallButton->setCheckable(true);
  SpkCheckbox1 = SpkPaneSettings->AddCheckbox("Local VAT");
  SpkCheckbox2 = SpkPaneSettings->AddCheckbox("VIES");

  VATPopMenu = new QMenu(this);
  std::vector<std::string> countries = VATCountryNames();
  // A country's place in this list is its key everywhere: entry i shows image FirstFlagImage + i,
  // and i is what SelectedVATCountry holds. Separators or extra entries in this menu would shift
  // the flags and the selected country apart.
  for (size_t i = 0; i < countries.size(); ++i) {
    VATPopMenu->addAction(images->Icon(FirstFlagImage + static_cast<int>(i)),
                          QString::fromStdString(countries[i]));
  }

  SpkPanePrices = SpkToolbar1->AddPane("Prices");
  RecalculateButton = SpkPanePrices->AddLargeButton("Recalculate", images, 1);
  ReloadButton = SpkPanePrices->AddLargeButton("Reload", images, 5);

  SpkPaneDealerDesk = SpkToolbar1->AddPane("Dealerdesk");
  SaveHostingButton = SpkPaneDealerDesk->AddSmallButton("Save", images, 9, true);
  StdSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("Standard Pricing");
  CustSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("Custom Pricing");
  // DoLoadPrices reads this button to choose its source file, so one of the two must be checked
  // before the first load.
  StdSpkRadioButton->setChecked(true);

  SpkPaneZorvane = SpkToolbar1->AddPane("Zorvane");
  // The captions of these three buttons are also their keys: zorvanepanelinkbuttons compares the
  // text to decide what to open, so a renamed caption must be changed there as well.
  onlinebuttonsmall = SpkPaneZorvane->AddSmallButton("Product Page", images, 4, true);
  SpkSmallButton2 = SpkPaneZorvane->AddSmallButton("WiKi", images, 6);
  SpkSmallButton3 = SpkPaneZorvane->AddSmallButton("About", images, 3);
}

void TpricoraForm::BuildPages() {
  // Pages are created without a parent and belong to the tab widget once addTab has taken them.
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  DashboardSheet = BuildDashboardPage();
  DealerDeskSheet = BuildDealerDeskPage();
  StravoSheet = BuildStravoPage();
  MailShiftSheet = BuildMailShiftPage();
  // The control arguments are member pointers passed by reference; the builder fills them in. The
  // last number is the width of the two money columns.
  WebNestSheet = BuildPlanPage("Webnest", webnestplanscombo, webnestaccounts, webnestsupportcombo,
                               webnestsizeLabel, webnestgrid, 100);
  NodeFarmSheet = BuildPlanPage("Nodefarm", nodefarmplanscombo, nodefarmaccounts,
                                nodefarmsupportcombo, nodeFarmSizeLabel, nodefarmgrid, 90);
  DebugSheet = new QWidget;
  auto* debug_layout = FlushLayout<QVBoxLayout>(DebugSheet);
  DebugMemo = new QPlainTextEdit(DebugSheet);
  DebugMemo->setFrameShape(QFrame::NoFrame);
  DebugMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  DebugMemo->setAccessibleName("Debug");
  debug_layout->addWidget(DebugMemo);

  // DoRecalculate recognises a page by its tab caption, and SelectPage takes the position in this
  // order: 0 is the dashboard, 2 is Stravo. A changed caption or order has to be carried through
  // to both.
  PageControl1->addTab(DashboardSheet, "Dashboard");
  PageControl1->addTab(DealerDeskSheet, "Dealerdesk");
  PageControl1->addTab(StravoSheet, "Stravo");
  PageControl1->addTab(MailShiftSheet, "Mailshift");
  PageControl1->addTab(WebNestSheet, "Webnest");
  PageControl1->addTab(NodeFarmSheet, "Nodefarm");
  PageControl1->addTab(DebugSheet, "Debug");
  // The designed layout opens on the Stravo page; start-up moves to the dashboard.
  SelectPage(2);
}

QWidget* TpricoraForm::BuildDashboardPage() {
  auto* page = new QWidget;
  auto* layout = FlushLayout<QVBoxLayout>(page);
  dashboardgrid = MakeResultGrid(page, "Price lists",
                                 {{"Price Data", 240}, {"Location", 150}, {"Updated On", 310}});
  dashboardgrid->comma_to_point = true;
  layout->addWidget(dashboardgrid);
  return page;
}

QWidget* TpricoraForm::BuildDealerDeskPage() {
  auto* page = new QWidget;
  auto* page_layout = FlushLayout<QVBoxLayout>(page);
  QSplitter* splitter = MakeSplitter(Qt::Vertical, "Splitter1", page);
  page_layout->addWidget(splitter);

  PriceStringGrid = MakeTitledGrid(splitter, "Dealerdesk prices");
  splitter->addWidget(PriceStringGrid);

  auto* lower = new QWidget(splitter);  // Panel2
  auto* lower_layout = FlushLayout<QVBoxLayout>(lower);
  lower_layout->setSpacing(0);
  auto* strip_frame = new QFrame(lower);
  strip_frame->setFrameShape(QFrame::StyledPanel);
  Panel3 = strip_frame;
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(32);
  auto* strip = new QHBoxLayout(Panel3);
  strip->setContentsMargins(13, 3, 6, 3);
  strip->setSpacing(6);
  clientSpinEdit = MakeSpinEdit(Panel3, 1, 10000, 1, "Clients");
  dbSpinEdit = MakeSpinEdit(Panel3, 0, 1000, 0, "Databases");
  sitesSpinEdit = MakeSpinEdit(Panel3, 1, 1000, 1, "Sites");
  sitesSpinEdit->setEnabled(false);
  // One table drives the loop below, so caption, buddy and size stay the same for each input of
  // the strip.
  const std::pair<QString, QSpinBox*> inputs[] = {
      {"Clients", clientSpinEdit}, {"Databases", dbSpinEdit}, {"Sites", sitesSpinEdit}};
  for (const auto& [caption, spin] : inputs) {
    auto* label = new QLabel(caption, Panel3);
    label->setBuddy(spin);
    spin->setFixedSize(60, 22);
    strip->addWidget(label);
    strip->addWidget(spin);
    strip->addSpacing(8);
  }
  strip->addStretch(1);
  lower_layout->addWidget(Panel3);
  CalculationStringGrid = MakeTitledGrid(lower, "Dealerdesk results");
  lower_layout->addWidget(CalculationStringGrid, 1);
  splitter->addWidget(lower);
  // QSplitter treats these as weights: when they do not add up to the real height, the difference
  // is shared out in proportion. The lower part therefore starts slightly taller than the upper
  // one, whatever the window's size.
  splitter->setSizes({200, 237});
  return page;
}

QWidget* TpricoraForm::BuildStravoPage() {
  auto* page = new QWidget;
  auto* page_layout = FlushLayout<QVBoxLayout>(page);
  QSplitter* splitter = MakeSplitter(Qt::Vertical, "Splitter3", page);
  page_layout->addWidget(splitter);

  auto* upper = new QWidget(splitter);  // Panel5
  upper->setMinimumHeight(100);
  auto* upper_layout = FlushLayout<QHBoxLayout>(upper);
  upper_layout->setSpacing(0);
  auto* selectors = new QWidget(upper);  // Panel10
  selectors->setFixedWidth(200);
  auto* sel = new QVBoxLayout(selectors);
  sel->setContentsMargins(4, 2, 4, 2);
  sel->setSpacing(3);
  // The labels are created after the combos they belong to, because setBuddy needs the finished
  // control. The order on screen comes from the addWidget calls further down, not from the order
  // of creation.
  stravoServerCombo = MakeCombo(selectors, "Server Size");
  stravoServerCombo->setFixedWidth(120);
  stravoServerSizeLabel = new QLabel("Server Information", selectors);
  stravoServerSizeLabel->setWordWrap(true);
  stravoStorageCombo = MakeCombo(selectors, "Storage Size");
  stravoStorageCombo->setFixedWidth(120);
  stravoStorageSizeLabel = new QLabel("Storage Size", selectors);
  stravoStorageSizeLabel->setWordWrap(true);
  auto* server_label = new QLabel("Server Size", selectors);
  server_label->setBuddy(stravoServerCombo);
  auto* storage_label = new QLabel("Storage Size", selectors);
  storage_label->setBuddy(stravoStorageCombo);
  sel->addWidget(server_label);
  sel->addWidget(stravoServerCombo);
  sel->addWidget(stravoServerSizeLabel);
  sel->addSpacing(8);
  sel->addWidget(storage_label);
  sel->addWidget(stravoStorageCombo);
  sel->addWidget(stravoStorageSizeLabel);
  sel->addStretch(1);
  upper_layout->addWidget(selectors);
  StravoCalculationStringGrid = MakeResultGrid(upper, "Stravo results",
                                               {{"Services & Addons", 320},
                                                {"Month", 90},
                                                {"Quarter", 90},
                                                {"Semi Annual", 90},
                                                {"Annual", 90}});
  upper_layout->addWidget(StravoCalculationStringGrid, 1);
  splitter->addWidget(upper);

  QSplitter* lists = MakeSplitter(Qt::Horizontal, "Splitter2", splitter);  // in Panel6
  // `list` is a reference to the member pointer, so the new list widget is stored in the form
  // while the half is being built. The half is placed in the splitter in call order, which puts
  // the add-ons left of the integrations.
  auto make_half = [lists](const QString& heading, QListWidget*& list, const QString& name) {
    auto* half = new QWidget(lists);
    auto* v = FlushLayout<QVBoxLayout>(half);
    v->setSpacing(0);
    auto* title = new QLabel(heading, half);
    title->setFixedHeight(20);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Button);
    title->setFrameShape(QFrame::StyledPanel);
    list = new QListWidget(half);
    list->setAccessibleName(name);
    title->setBuddy(list);
    v->addWidget(title);
    v->addWidget(list, 1);
    lists->addWidget(half);
  };
  make_half("Addons", StravoAddonsCheckListBox, "Addons");
  make_half("Integrations", StravoIntegrationsCheckListBox, "Integrations");
  lists->setSizes({448, 440});
  splitter->addWidget(lists);
  splitter->setSizes({192, 240});
  return page;
}

QWidget* TpricoraForm::BuildMailShiftPage() {
  auto* page = new QWidget;
  auto* layout = FlushLayout<QHBoxLayout>(page);
  auto* inputs = new QWidget(page);
  auto* grid = new QHBoxLayout(inputs);
  grid->setContentsMargins(2, 4, 8, 4);
  grid->setSpacing(12);
  mailshiftaccounts = MakeSpinEdit(inputs, 1, 100, 1, "eMail Accounts");
  mailshiftaccounts->setFixedWidth(85);
  // The lower limit is also the start value, so the page never calculates with less than 1000 MB.
  mailshiftdata = MakeSpinEdit(inputs, 1000, 100000000, 1000, "Total MB");
  mailshiftdata->setFixedWidth(150);
  grid->addWidget(Labelled("eMail Accounts", mailshiftaccounts, inputs), 0, Qt::AlignTop);
  grid->addWidget(Labelled("Total MB", mailshiftdata, inputs), 0, Qt::AlignTop);
  grid->addStretch(1);
  layout->addWidget(inputs, 1);
  mailshiftgrid = MakeResultGrid(page, "Mailshift results", {{"Services", 200}, {"Cost", 100}});
  mailshiftgrid->setFixedWidth(612);
  layout->addWidget(mailshiftgrid);
  return page;
}

// Builds the page shared by Webnest and Nodefarm. The five reference parameters are outputs that
// point to the new controls afterwards; they must not be read before this call. `name` serves only
// the accessible name of the result grid, while the tab caption is set separately in BuildPages.
QWidget* TpricoraForm::BuildPlanPage(const QString& name, QComboBox*& plans, QSpinBox*& accounts,
                                     QComboBox*& support, QLabel*& size_label, StringGrid*& grid,
                                     int money_width) {
  auto* page = new QWidget;
  auto* layout = FlushLayout<QHBoxLayout>(page);
  auto* inputs = new QWidget(page);
  auto* v = new QVBoxLayout(inputs);
  v->setContentsMargins(2, 2, 8, 2);
  v->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // Created under `inputs`, but Labelled moves each control into its own captioned box further
  // down.
  plans = MakeCombo(inputs, "Plan");
  plans->setFixedWidth(150);
  accounts = MakeSpinEdit(inputs, 1, 100, 1, "Accounts");
  accounts->setFixedWidth(85);
  row->addWidget(Labelled("Plan", plans, inputs));
  row->addWidget(Labelled("Accounts", accounts, inputs));
  row->addStretch(1);
  v->addLayout(row);
  support = MakeCombo(inputs, "Support Plan");
  support->setFixedWidth(150);
  auto* support_row = new QHBoxLayout;
  support_row->addWidget(Labelled("Support Plan", support, inputs));
  support_row->addStretch(1);
  v->addLayout(support_row);
  size_label = new QLabel("Plan Information", inputs);
  size_label->setWordWrap(true);
  v->addWidget(size_label);
  v->addStretch(1);
  layout->addWidget(inputs, 1);
  grid = MakeResultGrid(page, name + " results",
                        {{"Services", 300}, {"Anual", money_width}, {"Monthly", money_width}});
  grid->setFixedWidth(612);
  layout->addWidget(grid);
  return page;
}

void TpricoraForm::BuildStatusBar() {
  StatusBar1 = new OwnerDrawStatusBar(2, this);
  StatusBar1->setObjectName("StatusBar1");
  // Panel 1 holds the two network icons and keeps this width. Panel 0 holds the message and takes
  // the rest, as StatusBar1Resize works out.
  StatusBar1->PanelAt(1).width = 50;
  StatusBar1->PanelAt(1).raised = true;
  // The status bar calls back into the form for its painting, because the icons depend on state_.
  // The callback captures `this`, so it is valid only as long as the form is; the bar is the
  // form's child.
  StatusBar1->draw_panel = [this](QPainter& painter, int panel, const QRect& rect) {
    StatusBar1DrawPanel(painter, panel, rect);
  };
  connect(StatusBar1, &OwnerDrawStatusBar::Resized, this, &TpricoraForm::StatusBar1Resize);
}

// Gives the controls their object names, by which findChild can look them up. It dereferences each
// pointer in the table, so it must run after the ribbon, the pages and the status bar exist, and a
// control added to the table must have been created by then.
void TpricoraForm::NameControls() {
  const std::pair<QObject*, const char*> names[] = {
      {SpkToolbar1, "SpkToolbar1"},
      {MainMenu, "MainMenu"},
      {SpkPaneOnline, "SpkPaneOnline"},
      {FetchButton, "FetchButton"},
      {OfflineModeButton, "OfflineModeButton"},
      {SpkPaneSettings, "SpkPaneSettings"},
      {VATButtonDropdown, "VATButtonDropdown"},
      {VATPopMenu, "VATPopMenu"},
      {VATExcemptSmallButton, "VATExcemptSmallButton"},
      {SpkCheckbox1, "SpkCheckbox1"},
      {SpkCheckbox2, "SpkCheckbox2"},
      {SpkPanePrices, "SpkPanePrices"},
      {RecalculateButton, "RecalculateButton"},
      {ReloadButton, "ReloadButton"},
      {SpkPaneDealerDesk, "SpkPaneDealerDesk"},
      {SaveHostingButton, "SaveHostingButton"},
      {StdSpkRadioButton, "StdSpkRadioButton"},
      {CustSpkRadioButton, "CustSpkRadioButton"},
      {SpkPaneZorvane, "SpkPaneZorvane"},
      {onlinebuttonsmall, "onlinebuttonsmall"},
      {SpkSmallButton2, "SpkSmallButton2"},
      {SpkSmallButton3, "SpkSmallButton3"},
      {DashboardSheet, "DashboardSheet"},
      {DealerDeskSheet, "DealerDeskSheet"},
      {StravoSheet, "StravoSheet"},
      {MailShiftSheet, "MailShiftSheet"},
      {WebNestSheet, "WebNestSheet"},
      {NodeFarmSheet, "NodeFarmSheet"},
      {DebugSheet, "DebugSheet"},
      {dashboardgrid, "dashboardgrid"},
      {PriceStringGrid, "PriceStringGrid"},
      {clientSpinEdit, "clientSpinEdit"},
      {dbSpinEdit, "dbSpinEdit"},
      {sitesSpinEdit, "sitesSpinEdit"},
      {CalculationStringGrid, "CalculationStringGrid"},
      {stravoServerCombo, "stravoServerCombo"},
      {stravoServerSizeLabel, "stravoServerSizeLabel"},
      {stravoStorageCombo, "stravoStorageCombo"},
      {stravoStorageSizeLabel, "stravoStorageSizeLabel"},
      {StravoCalculationStringGrid, "StravoCalculationStringGrid"},
      {StravoAddonsCheckListBox, "StravoAddonsCheckListBox"},
      {StravoIntegrationsCheckListBox, "StravoIntegrationsCheckListBox"},
      {mailshiftaccounts, "mailshiftaccounts"},
      {mailshiftdata, "mailshiftdata"},
      {mailshiftgrid, "mailshiftgrid"},
      {webnestplanscombo, "webnestplanscombo"},
      {webnestaccounts, "webnestaccounts"},
      {webnestsupportcombo, "webnestsupportcombo"},
      {webnestsizeLabel, "webnestsizeLabel"},
      {webnestgrid, "webnestgrid"},
      {nodefarmplanscombo, "nodefarmplanscombo"},
      {nodefarmaccounts, "nodefarmaccounts"},
      {nodefarmsupportcombo, "nodefarmsupportcombo"},
      {nodeFarmSizeLabel, "nodeFarmSizeLabel"},
      {nodefarmgrid, "nodefarmgrid"},
      {DebugMemo, "DebugMemo"},
      {Timer30S, "Timer30S"},
  };
  for (const auto& [object, name] : names) object->setObjectName(name);
}

void TpricoraForm::WireEvents() {
  // Shared by the buttons, inputs, selectors and lists below. It takes no arguments, and Qt drops
  // the ones a signal carries, such as the new value of a spin box.
  auto recalc = [this] { DoRecalculate(); };
  connect(RecalculateButton, &QToolButton::clicked, this, recalc);
  connect(ReloadButton, &QToolButton::clicked, this, [this] { DoLoadPrices(); });
  // `clicked` comes from the user and not from setChecked, so setting the button in code loads
  // nothing. It also comes when the checked button is clicked again, which reads the files once
  // more.
  connect(StdSpkRadioButton, &QRadioButton::clicked, this, [this] { DoLoadPrices(); });
  connect(CustSpkRadioButton, &QRadioButton::clicked, this, [this] { DoLoadPrices(); });
  connect(FetchButton, &QToolButton::clicked, this, &TpricoraForm::FetchButtonClick);
  connect(OfflineModeButton, &QToolButton::clicked, this, &TpricoraForm::OfflineModeButtonClick);
  connect(VATButtonDropdown, &RibbonLargeButton::DropdownClicked, this,
          &TpricoraForm::VATButtonDropdownClick);
  connect(VATPopMenu, &QMenu::triggered, this, &TpricoraForm::VATMenuItemClick);
  connect(VATExcemptSmallButton, &QToolButton::clicked, this,
          &TpricoraForm::VATExcemptSmallButtonClick);
  connect(SpkPaneSettings, &RibbonPane::MoreOptionsClicked, this,
          &TpricoraForm::SpkPaneSettingsMoreOptionsButtonClick);
  connect(SaveHostingButton, &QToolButton::clicked, this, &TpricoraForm::saveHostingButtonClick);
  for (RibbonSmallButton* link : {onlinebuttonsmall, SpkSmallButton2, SpkSmallButton3}) {
    // The button is captured by value because the handler has to know which of the three was
    // clicked, and the loop variable is gone by then.
    connect(link, &QToolButton::clicked, this, [this, link] { zorvanepanelinkbuttons(link); });
  }

  for (QSpinBox* spin : {clientSpinEdit, dbSpinEdit, sitesSpinEdit, mailshiftaccounts,
                         mailshiftdata, webnestaccounts, nodefarmaccounts}) {
    // valueChanged is sent for changes made in code too, so any later setValue on these inputs
    // recalculates unless signals are blocked.
    connect(spin, &QSpinBox::valueChanged, this, recalc);
  }
  for (QComboBox* combo : {stravoStorageCombo, stravoServerCombo, webnestplanscombo,
                           webnestsupportcombo, nodefarmplanscombo, nodefarmsupportcombo}) {
    connect(combo, &QComboBox::currentIndexChanged, this, recalc);
  }
  for (QListWidget* list : {StravoAddonsCheckListBox, StravoIntegrationsCheckListBox}) {
    // itemChanged covers a changed tick as well as changed text, so ticking an add-on recalculates
    // at once.
    connect(list, &QListWidget::itemChanged, this, recalc);
  }
  connect(PriceStringGrid, &StringGrid::EditingDone, this, recalc);

  // Only user page changes reach the handler: SelectPage blocks the signal.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TpricoraForm::PageControl1Change);
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  // Qt usually reports Shift+Tab as the key Backtab, so Ctrl+Shift+Tab is registered in both
  // forms, and both lead to the same step back.
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  auto* previous2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this, [this] {
    // The remainder wraps past the last page: with 7 tabs, page 6 goes to (6 + 1) % 7 = 0. The
    // signal is not blocked here, so the page reached is recalculated just as after a click on its
    // tab.
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
  });
  auto back = [this] {
    int n = PageControl1->count();
    // Adding n before taking the remainder keeps the number from going negative: from page 0 with
    // 7 tabs, (0 + 7 - 1) % 7 gives 6, the last page.
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + n - 1) % n);
  };
  connect(previous, &QShortcut::activated, this, back);
  connect(previous2, &QShortcut::activated, this, back);
}

void TpricoraForm::FormCreate() {
  SpkToolbar1->SetTabIndex(0);
  // Selecting through SelectPage recalculates nothing, which matters here because no prices have
  // been loaded yet.
  SelectPage(0);
  // The Dealerdesk pane belongs to its page, which is not the one showing.
  SpkPaneDealerDesk->setVisible(false);
  // The country and the flag on the button are set as a pair; VATMenuItemClick keeps them in step
  // afterwards. The totals take the country's name from this index.
  state_.SelectedVATCountry = 3;
  VATButtonDropdown->SetImageIndex(FirstFlagImage + 3);
  SetFormatSettings();
  state_.StravoPriceList.clear();
  state_.MailShiftPriceList.clear();
  state_.WebNestPriceList.clear();
  state_.NodeFarmPriceList.clear();
  // The dashboard is filled before the folders exist, so a first start shows
  // no price list as present in the data folder.
  UpdateDashboard();
  // Without the folders no file is read and no calculation runs, so the window opens with empty
  // selectors and result grids.
  if (CreateAppDirs()) DoLoadPrices();
}

void TpricoraForm::SetFormatSettings() {
  // Numbers are parsed and printed by our own locale-independent rules; the C
  // runtime and Qt are kept on the "C" numeric conventions as well, so no
  // control ever shows a comma as decimal separator or a thousands separator.
  std::setlocale(LC_NUMERIC, "C");
  QLocale numbers = QLocale::c();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  // The default serves QLocale objects created later, while setLocale reaches this window and the
  // children it already has. Either one alone would leave some of them on the system's
  // conventions.
  QLocale::setDefault(numbers);
  setLocale(numbers);
}

void TpricoraForm::SelectPage(int index) {
  // Blocks only the tab widget's own signals, and only until the function returns. The page still
  // switches, but PageControl1Change is not called, so a caller that needs fresh results must
  // recalculate itself.
  QSignalBlocker block(PageControl1);
  PageControl1->setCurrentIndex(index);
}

QString TpricoraForm::ActiveCaption() const {
  return PageControl1->tabText(PageControl1->currentIndex());
}

void TpricoraForm::PageControl1Change() { DoRecalculate(); }

void TpricoraForm::ShowError(const QString& text) {
  // Without a dialogs object the message is dropped and the caller carries on.
  if (dialogs_ != nullptr) dialogs_->ShowMessage(text);
}

// Recalculates the showing page alone; the others catch up when their tab is selected, because
// PageControl1Change comes here too. The Dashboard and Debug captions match no branch, so on those
// pages only the counter and the Dealerdesk pane are touched.
void TpricoraForm::DoRecalculate() {
  // Counted before anything can fail, so runs that end in an error message are included.
  ++recalculations_;
  // Hidden first and shown again only in the Dealerdesk branch, so the pane disappears on leaving
  // that page without a handler of its own.
  SpkPaneDealerDesk->setVisible(false);
  try {
    if (ActiveCaption() == "Dealerdesk") {
      SpkPaneDealerDesk->setVisible(true);
      RecalculateDealerDesk();
    }
    if (ActiveCaption() == "Stravo") RecalculateStravo();
    if (ActiveCaption() == "Mailshift") {
      ShowPageOutcome(mailshiftgrid,
                      MailShiftCalculate(state_.MailShiftPriceList, mailshiftaccounts->value(),
                                         mailshiftdata->value()));
    }
    if (ActiveCaption() == "Webnest") {
      ShowPageOutcome(webnestgrid,
                      PlanCalculate(state_.WebNestPriceList, webnestplanscombo->currentIndex(),
                                    ComboText(webnestplanscombo), ComboText(webnestsupportcombo),
                                    webnestaccounts->value()));
    }
    if (ActiveCaption() == "Nodefarm") {
      ShowPageOutcome(nodefarmgrid,
                      PlanCalculate(state_.NodeFarmPriceList, nodefarmplanscombo->currentIndex(),
                                    ComboText(nodefarmplanscombo), ComboText(nodefarmsupportcombo),
                                    nodefarmaccounts->value()));
    }
  } catch (const ConvertError& error) {
    // A number that cannot be converted ends this run with a message instead of leaving through
    // the Qt event loop, which does not support exceptions thrown from handlers.
    ShowError(QString::fromStdString(error.what()));
  }
}

// Works from the price grid as it stands, edits included, rather than from the file. The result
// table replaces the old one even when the outcome carries an error, and the message comes after
// it, so the user sees the grid that belongs to the message.
void TpricoraForm::RecalculateDealerDesk() {
  CalcOutcome outcome =
      DealerDeskCalculate(PriceStringGrid->Table(), clientSpinEdit->value(), dbSpinEdit->value());
  // The result is a new table, so the width of the title column is carried over from the old one;
  // otherwise it would change with each recalculation.
  outcome.grid.fixed_width = CalculationStringGrid->Table().fixed_width;
  CalculationStringGrid->SetTable(std::move(outcome.grid));
  if (outcome.error) ShowError(QString::fromStdString(*outcome.error));
}

void TpricoraForm::RecalculateStravo() {
  StravoInputs inputs;
  inputs.server_sizes = ComboItems(stravoServerCombo);
  inputs.server_index = stravoServerCombo->currentIndex();
  inputs.storage_sizes = ComboItems(stravoStorageCombo);
  inputs.storage_index = stravoStorageCombo->currentIndex();
  for (int i = 0; i < StravoAddonsCheckListBox->count(); ++i) {
    // Names and ticks go into two parallel lists: position i in one belongs to position i in the
    // other, so they must always be filled together.
    inputs.addons.push_back(StravoAddonsCheckListBox->item(i)->text().toStdString());
    inputs.addon_ticked.push_back(CheckListIsTicked(StravoAddonsCheckListBox, i));
  }
  for (int i = 0; i < StravoIntegrationsCheckListBox->count(); ++i) {
    inputs.integrations.push_back(StravoIntegrationsCheckListBox->item(i)->text().toStdString());
    inputs.integration_ticked.push_back(CheckListIsTicked(StravoIntegrationsCheckListBox, i));
  }
  StravoOutcome outcome = StravoCalculate(state_.StravoPriceList, inputs);
  // Ticked items move the size selectors up to what they need; these moves
  // are not user changes and recalculate nothing by themselves.
  ComboSetIndex(stravoServerCombo, outcome.server_index);
  ComboSetIndex(stravoStorageCombo, outcome.storage_index);
  // A label is optional in the outcome. When it is absent the previous text stays, rather than
  // being cleared.
  if (outcome.server_label) {
    stravoServerSizeLabel->setText(QString::fromStdString(*outcome.server_label));
  }
  if (outcome.storage_label) {
    stravoStorageSizeLabel->setText(QString::fromStdString(*outcome.storage_label));
  }
  ShowPageOutcome(StravoCalculationStringGrid, outcome);
}

void TpricoraForm::ShowPageOutcome(StringGrid* grid, const PageOutcome& outcome) {
  // Built on a copy, so that a total that does not parse leaves the shown grid as it was.
  TextGrid table = grid->Table();
  // The copy keeps the columns and their widths; only the rows are rebuilt.
  ClearGridRows(table);
  for (const auto& row : outcome.rows) table.AppendRow(row);
  // With an error the rows gathered so far are still shown, but no totals are added under them. A
  // ConvertError from the totals skips SetTable and is caught in DoRecalculate.
  if (!outcome.error) AddTotals(outcome.totals, SelectedCountryName(), table);
  grid->SetTable(std::move(table));
  if (outcome.error) ShowError(QString::fromStdString(*outcome.error));
}

std::string TpricoraForm::SelectedCountryName() const {
  // The menu is the list of countries, so the index must be that of an existing entry. The name
  // returned is the text the user sees in the menu.
  return VATPopMenu->actions().value(state_.SelectedVATCountry)->text().toStdString();
}

// Reads the price files again and ends with a recalculation. It runs at start-up, after Fetch and
// Reload, and when a pricing radio button is clicked. Each file is optional: a missing one skips
// its own step and the steps after it still run.
void TpricoraForm::DoLoadPrices() {
  const std::string data = GetDataDir();

  // 1. The Dealerdesk source follows the pricing radio buttons.
  std::string source;
  if (StdSpkRadioButton->isChecked()) {
    source = data + "dealerdesk.csv";
    // Only the standard list leads to the question; a missing custom list is passed over in
    // silence. Without a dialogs object nothing is asked and nothing is fetched.
    if (!FileExists(source) && dialogs_ != nullptr &&
        dialogs_->AskOkCancel(
            "Price list files dont exist, would you like to fetch them from the API?")) {
      DownloadDataFiles();
    }
  } else {
    source = data + "custpricelist.csv";
  }

  // 2. The price table, the user's sell prices over it, and the column widths.
  if (FileExists(source)) {
    // A source file that is missing leaves the price grid with the table it had.
    if (PriceStringGrid->LoadFromCsvFile(source)) {
      TextGrid& table = PriceStringGrid->Table();
      // The user's prices must go in after the CSV file, because loading replaces the table they
      // are written into.
      if (auto userdata = ReadLineList(data + "userdata.csv")) ApplyUserData(table, *userdata);
      for (GridColumn& column : table.columns) column.width = 95;
      PriceStringGrid->Refresh();
    }
  }

  // 3. Stravo: sizes, add-ons and integrations.
  ComboSetItems(stravoStorageCombo, {});
  ComboSetItems(stravoServerCombo, {});
  CheckListSetItems(StravoAddonsCheckListBox, {});
  CheckListSetItems(StravoIntegrationsCheckListBox, {});
  if (auto lines = ReadLineList(data + "stravo.csv")) {
    // The lines are moved into state_ first and parsed from there; `lines` holds nothing useful
    // after the move.
    state_.StravoPriceList = std::move(*lines);
    StravoChoices choices = ParseStravoChoices(state_.StravoPriceList);
    ComboSetItems(stravoStorageCombo, choices.storage_sizes);
    ComboSetItems(stravoServerCombo, choices.server_sizes);
    CheckListSetItems(StravoAddonsCheckListBox, choices.addons);
    CheckListSetItems(StravoIntegrationsCheckListBox, choices.integrations);
    if (stravoStorageCombo->count() > 0) ComboSetIndex(stravoStorageCombo, 0);
    if (stravoServerCombo->count() > 0) ComboSetIndex(stravoServerCombo, 0);
  }

  // 4. Mailshift fills no control, only its line list.
  if (auto lines = ReadLineList(data + "mailshift.csv")) state_.MailShiftPriceList = *lines;

  // 5 and 6. Webnest and Nodefarm plans and support plans. The support
  // selectors always offer "None"; entries are selected only when the file was found.
  auto load_plans = [&](const std::string& file, std::vector<std::string>& list, QComboBox* plans,
                        QComboBox* support, const char* plan_kind, const char* support_kind,
                        bool select_support) {
    // Emptied before the file is tried, so a missing file leaves no plan to choose.
    ComboSetItems(plans, {});
    ComboSetItems(support, {"None"});
    if (auto lines = ReadLineList(data + file)) {
      // `list` refers to the price list in state_, so this assignment is what later calculations
      // read. It happens only when the file was found.
      list = std::move(*lines);
      PlanChoices choices = ParsePlanChoices(list, plan_kind, support_kind);
      ComboSetItems(plans, choices.plans);
      ComboSetItems(support, choices.supports);
      if (plans->count() > 0) ComboSetIndex(plans, 0);
      // Passed as true for Webnest and false for Nodefarm, whose support selector is given no
      // explicit choice here.
      if (select_support && support->count() > 0) ComboSetIndex(support, 0);
    }
  };
  load_plans("webnest.csv", state_.WebNestPriceList, webnestplanscombo, webnestsupportcombo, "plan",
             "websupport", true);
  load_plans("nodefarm.csv", state_.NodeFarmPriceList, nodefarmplanscombo, nodefarmsupportcombo,
             "server", "serversupport", false);

  // 7.
  DoRecalculate();
}

// Rebuilds the rows from scratch. Only start-up and FetchButtonClick call it, so files changed in
// between show up after the next fetch.
void TpricoraForm::UpdateDashboard() {
  const std::vector<DashboardRow> rows = DashboardRows();
  TextGrid& table = dashboardgrid->Table();
  ClearGridRows(table);
  for (const DashboardRow& row : rows) table.AppendRow({row.name, row.location, row.updated_on});
  dashboardgrid->Refresh();
}

void TpricoraForm::UpdateStatus(const QString& message, int code) {
  // The code travels as the first character of the panel's text: code 2 with "No file" is stored
  // as "2No file", and StatusBar1DrawPanel cuts the digit off again and turns it into a colour.
  // The code must be a single digit, since a second one would be shown as part of the message.
  StatusBar1->SetPanelText(0, QString::number(code) + message);
}

// The 60 pixels leave room for the 50 of panel 1 and 10 more: a bar 900 wide gives the message
// 840.
void TpricoraForm::StatusBar1Resize() { StatusBar1->SetPanelWidth(0, StatusBar1->width() - 60); }

void TpricoraForm::StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect) {
  const QColor face = palette().color(QPalette::Button);
  if (panel == 1) {
    painter.fillRect(rect, face);
    // Two icons stand 24 pixels apart: network on the left, service on the right. With a network
    // but no reachable service the right place stays empty; without a network both places show
    // their other icon.
    const ImageList& icons = SmallImageList();
    if (state_.NetworkAvailable) {
      icons.Draw(painter, rect.left(), rect.top(), 0);
      if (state_.ApiReachable) icons.Draw(painter, rect.left() + 24, rect.top(), 2);
    } else {
      icons.Draw(painter, rect.left(), rect.top(), 1);
      icons.Draw(painter, rect.left() + 24, rect.top(), 3);
    }
    return;
  }
  const QString text = StatusBar1->PanelAt(0).text;
  // Needed before text.at(0) below, which must not be called on an empty string.
  if (text.isEmpty()) return;
  painter.fillRect(rect, face);
  static const QColor kCodeColours[] = {QColor(0, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0),
                                        QColor(255, 0, 0)};
  int code = text.at(0).digitValue();
  // digitValue() gives -1 for a character that is no digit; that and codes from 4 up are drawn in
  // black. Codes 0 to 3 are black, green, yellow and red.
  painter.setPen(code >= 0 && code < 4 ? kCodeColours[code] : QColor(0, 0, 0));
  painter.setFont(StatusBar1->font());
  QFontMetrics metrics(StatusBar1->font());
  // drawText takes the baseline, not the top edge, so the font's ascent is added to bring the text
  // 2 pixels below the panel's top.
  painter.drawText(rect.left() + 2, rect.top() + 2 + metrics.ascent(), text.mid(1));
}

void TpricoraForm::DownloadDataFiles() {
  // Checked before the network, because offline mode also clears NetworkAvailable; the other way
  // round the user would be told of a missing network instead of the mode they chose.
  if (OfflineModeButton->isChecked()) {
    UpdateStatus("Offline Mode Active", 2);
    return;
  }
  if (!state_.NetworkAvailable) {
    UpdateStatus("No Network Access", 3);
    return;
  }
  // The download itself joins with the price-list service client.
}

void TpricoraForm::FetchButtonClick() {
  DownloadDataFiles();
  // Runs even if the step before it returned early, so Fetch then still reads the local files
  // again. The dashboard comes last, so that it reports the files as they are after both steps.
  DoLoadPrices();
  UpdateDashboard();
}

void TpricoraForm::OfflineModeButtonClick() {
  // The button is checkable and Qt toggles it before sending `clicked`, so this is already the new
  // state.
  const bool offline = OfflineModeButton->isChecked();
  OfflineModeButton->SetImageIndex(offline ? 7 : 8);
  // Disabling the button is not enough to stop a fetch, since DoLoadPrices can reach
  // DownloadDataFiles through its question; that is why the mode is tested there as well.
  FetchButton->setEnabled(!offline);
  if (offline) {
    state_.NetworkAvailable = false;
    state_.ApiReachable = false;
    state_.PublicAddress = "-1";
    // The icons are chosen from state_ at painting time, so the panel has to be redrawn after the
    // flags have changed.
    StatusBar1->RedrawPanel(1);
  }
  UpdateStatus(state_.NetworkAvailable ? "True" : "False", 3);
}

void TpricoraForm::Timer30STimer() {
  // The periodic network check joins with the reachability probes.
}

// popup() returns at once; the choice arrives later through the menu's triggered signal, in
// VATMenuItemClick.
void TpricoraForm::VATButtonDropdownClick() { VATPopMenu->popup(QCursor::pos()); }

void TpricoraForm::VATMenuItemClick(QAction* item) {
  const QList<QAction*> entries = VATPopMenu->actions();
  for (int i = 0; i < entries.size(); ++i) {
    // The entry is found by its text, and its position becomes the country index, so country names
    // have to be unique. With a repeated name the last match would win.
    if (entries[i]->text() == item->text()) {
      VATButtonDropdown->SetImageIndex(FirstFlagImage + i);
      state_.SelectedVATCountry = i;
    }
  }
  // The country's name goes into the totals, so the showing page must be worked out again for the
  // new choice.
  DoRecalculate();
}

void TpricoraForm::SpkPaneSettingsMoreOptionsButtonClick() {
  // The window is null until main hands it over with SetSettingsForm.
  if (settingsform == nullptr) return;
  settingsform->show();
  // show() does nothing for a window that is already open, so raising and activating bring it out
  // from behind the others.
  settingsform->raise();
  settingsform->activateWindow();
}

void TpricoraForm::zorvanepanelinkbuttons(RibbonSmallButton* button) {
  // The caption decides, so the three buttons share one handler; text that matches none of them
  // has no effect.
  const QString caption = button->text();
  const QString site = "https://" + QString::fromStdString(settings_.CompanySiteHost);
  if (caption == "Product Page") {
    if (dialogs_ != nullptr) dialogs_->OpenUrl(site + "/software/pricora");
  } else if (caption == "WiKi") {
    if (dialogs_ != nullptr) dialogs_->OpenUrl(site + "/wiki");
  } else if (caption == "About" && AboutForm != nullptr) {
    AboutForm->show();
    AboutForm->raise();
    AboutForm->activateWindow();
  }
}

void TpricoraForm::saveHostingButtonClick() {
  // Saving the user's own prices joins with the custom-price files.
}

}  // namespace pricora
