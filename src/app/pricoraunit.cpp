#include "app/pricoraunit.h"
#include "widgets/placement.h"

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <clocale>

#include "app/networkcheck.h"
#include "app/pricefetch.h"
#include "app/priceedits.h"
#include "app/statuspanel.h"
#include "app/vatselection.h"
#include "base/csv.h"
#include "base/fields.h"
#include "base/numbers.h"
#include "base/textgrid.h"
#include "online/network.h"
#include "pages/dashboardpage.h"
#include "pages/dealerdeskpage.h"
#include "pages/debugpage.h"
#include "pages/mailshiftpage.h"
#include "pages/pagekit.h"
#include "pages/planpage.h"
#include "pages/stravopage.h"
#include "platform/filereplace.h"
#include "platform/folders.h"
#include "pricing/catalogue.h"
#include "pricing/dashboard.h"
#include "pricing/datafolder.h"
#include "pricing/pricefiles.h"
#include "pricing/vat.h"
#include "widgets/dialogs.h"
#include "windows/quotewindow.h"
#include "widgets/mnemonic.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "widgets/userconfig.h"
#include "windows/pricechangesform.h"

namespace pricora {

TpricoraForm::TpricoraForm(const DeploymentSettings& settings, std::string program,
                           Dialogs* dialogs, NetworkProber* prober, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      program_(std::move(program)),
      dialogs_(dialogs),
      own_prober_(prober ? nullptr : std::make_unique<SystemProber>(HttpOptionsFor(settings))),
      prober_(prober ? prober : own_prober_.get()) {
  config_ = UserConfigAt(UserConfigPath());
  // Said after whatever the change itself puts on the status bar.
  config_->OnCannotKeep([this](const QString& why) {
    QTimer::singleShot(0, this, [this, why] { UpdateStatus(why, 2); });
  });
  setWindowTitle("Zorvane Reseller Calculator");
  setObjectName("pricoraForm");
  auto* central = new QWidget(this);
  auto* layout = FlushLayout<QVBoxLayout>(central);
  layout->setSpacing(0);
  setCentralWidget(central);

  SpkToolbar1 = new PricoraRibbon(this);
  layout->addWidget(SpkToolbar1);
  vat_ = std::make_unique<VatSelection>(SpkToolbar1, session_, config_);
  edits_ = std::make_unique<PriceEdits>(this, dialogs_, [this] { return saveHosting(); });
  BuildPages();
  layout->addWidget(PageControl1, 1);
  BuildStatusBar();
  layout->addWidget(StatusBar1);
  resize(kFirstStartSize);

  Timer30S = new QTimer(this);
  Timer30S->setObjectName("Timer30S");
  Timer30S->setInterval(30000);
  connect(Timer30S, &QTimer::timeout, this, &TpricoraForm::Timer30STimer);
  fetch_ = new PriceFetch(this);
  connect(fetch_, &PriceFetch::Progress, this, &TpricoraForm::FetchProgress);
  connect(fetch_, &PriceFetch::RunningChanged, this, &TpricoraForm::UpdateOnlineButtons);
  BuildDebugMenu();
  PriceChangesWindow = [this] {
    auto* window = new PriceChangesForm(dialogs_, this);
    window->hide();
    return window;
  };
  connect(DashboardSheet, &DashboardPage::PriceChangesRequested, this, [this] {
    BringToFront(PriceChangesWindow);
  });

  WireNetworkCheck();
  WireEvents();
  WireMenuAndKeys();
  WireExports();
  WireQuotes();
  FormCreate();
  Timer30S->start();
}

TpricoraForm::~TpricoraForm() {
  // Destroying a window that is still shown closes it first, and that ends an
  // open cell edit, whose page then asks for a recalculation: by then this
  // object is half destroyed. Nothing inside it may call back into it any more.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  // The Settings window may hold the config a moment longer.
  config_->OnCannotKeep(nullptr);
  // A check may still be probing; it uses the prober and posts its outcome to
  // this window, so it must end first (it stops within a tenth of a second).
  network_.reset();
  // The pages read and write the session, a member of this window: they go
  // first, while it still stands (Qt would delete them after the members).
  delete PageControl1;
  PageControl1 = nullptr;
}

void TpricoraForm::BuildPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  PageControl1->addTab(DashboardSheet = new DashboardPage, "Das&hboard");
  PageControl1->addTab(DealerDeskSheet = new DealerDeskPage(session_), "D&ealerdesk");
  PageControl1->addTab(StravoSheet = new StravoPage(session_), "S&travo");
  PageControl1->addTab(MailShiftSheet = new MailShiftPage(session_), "&Mailshift");
  PageControl1->addTab(WebNestSheet = new PlanPage(kWebNestDesign, session_), "&Webnest");
  PageControl1->addTab(NodeFarmSheet = new PlanPage(kNodeFarmDesign, session_), "&Nodefarm");
  PageControl1->addTab(DebugSheet = new DebugPage, "Debu&g");
  // Until a load finds them, no page has its price list.
  DealerDeskSheet->ShowListHint("Dealerdesk", false);
  StravoSheet->ShowListHint("Stravo", false);
  MailShiftSheet->ShowListHint("Mailshift", false);
  WebNestSheet->ShowListHint("Webnest", false);
  NodeFarmSheet->ShowListHint("Nodefarm", false);
  // Start-up shows the dashboard (FormCreate), or the page a remembered
  // choice names: the other pages are built when they first show.
}

void TpricoraForm::BuildStatusBar() {
  StatusBar1 = new OwnerDrawStatusBar(2, this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->PanelAt(1).width = 50;
  StatusBar1->PanelAt(1).raised = true;
  StatusBar1->draw_panel = [this](QPainter& painter, int panel, const QRect& rect) {
    StatusBar1DrawPanel(painter, panel, rect);
  };
  connect(StatusBar1, &OwnerDrawStatusBar::Resized, this, &TpricoraForm::StatusBar1Resize);
}

void TpricoraForm::WireEvents() {
  PricoraRibbon* r = SpkToolbar1;
  auto recalc = [this] { DoRecalculate(); };
  connect(r->RecalculateButton, &QToolButton::clicked, this, recalc);
  connect(r->ReloadButton, &QToolButton::clicked, this, &TpricoraForm::ReloadButtonClick);
  // Check boxes, radio buttons and toggles act on their change of state, so a
  // screen reader's Toggle action does what a click does; a radio button that
  // is switched off says nothing (its partner reports the change). Changes
  // made from code are made with the signals blocked.
  for (auto [radio, other] : {std::pair{r->StdSpkRadioButton, r->CustSpkRadioButton},
                              std::pair{r->CustSpkRadioButton, r->StdSpkRadioButton}}) {
    connect(radio, &QRadioButton::toggled, this, [this, radio, other](bool on) {
      if (on) PricingRadioButtonClick(radio, other);
    });
  }
  connect(DealerDeskSheet, &DealerDeskPage::PricesEdited, this, [this] { SetPricesEdited(true); });
  connect(r->FetchButton, &QToolButton::clicked, this, &TpricoraForm::FetchButtonClick);
  connect(r->OfflineModeButton, &QToolButton::toggled, this, &TpricoraForm::OfflineModeButtonClick);
  connect(r->VATButtonDropdown, &RibbonLargeButton::DropdownClicked, this,
          &TpricoraForm::VATButtonDropdownClick);
  connect(r->VATPopMenu, &QMenu::triggered, this, &TpricoraForm::VATMenuItemClick);
  connect(r->VATExcemptSmallButton, &QToolButton::toggled, this,
          &TpricoraForm::VATExcemptSmallButtonClick);
  connect(r->SpkCheckbox1, &QCheckBox::toggled, this, &TpricoraForm::SpkCheckbox1Click);
  connect(r->SpkCheckbox2, &QCheckBox::toggled, this, &TpricoraForm::SpkCheckbox2Click);
  connect(r->SpkPaneSettings, &RibbonPane::MoreOptionsClicked, this,
          &TpricoraForm::SpkPaneSettingsMoreOptionsButtonClick);
  connect(r->SaveHostingButton, &QToolButton::clicked, this, &TpricoraForm::saveHostingButtonClick);
  for (RibbonSmallButton* link : {r->onlinebuttonsmall, r->SpkSmallButton2, r->SpkSmallButton3}) {
    connect(link, &QToolButton::clicked, this, [this, link] { zorvanepanelinkbuttons(link); });
  }

  for (Page* page : std::initializer_list<Page*>{DealerDeskSheet, StravoSheet, MailShiftSheet,
                                                 WebNestSheet, NodeFarmSheet}) {
    connect(page, &Page::InputsChanged, this, recalc);
    // Also a number typed beyond an input's range, which the box refuses.
    connect(page, &Page::Notice, this, [this](const QString& message) { UpdateStatus(message, 0); });
  }

  // Only user page changes reach the handler: SelectPage blocks the signal.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TpricoraForm::PageControl1Change);
  auto step = [this](int by) {
    const int n = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + n + by) % n);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this, [step] { step(1); });
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [step] { step(-1); });
  }
}

void TpricoraForm::FormCreate() {
  SpkToolbar1->SetTabIndex(0);
  SelectPage(0);
  // The Dealerdesk pane belongs to its page, which is not the one showing.
  SpkToolbar1->SpkPaneDealerDesk->setVisible(false);
  // The default country and the designed place unless an earlier run
  // remembered others.
  LoadRememberedChoices();
  SetFormatSettings();
  // The window shows while the first check runs on the worker; the TLS
  // provisioning and the loading, which depend on its outcome, follow in
  // FinishStartUp when it ends.
  StartFirstNetworkCheck();
  // The dashboard is filled before the folders exist, so a first start shows
  // no price list as present in the data folder.
  UpdateDashboard();
}

void TpricoraForm::FinishStartUp() {
  std::string failure;
  if (CreateAppDirs(program_, &failure)) {
    // Temporary files of saves and downloads that were killed halfway would
    // otherwise pile up in the data folder for good.
    RemoveStaleTempFiles(DataDir());
    // "Download Price Lists (API)": a fetch loads the lists it brought, so it
    // stands in for the plain load when the service answered the first check.
    if (download_at_start_ && network_->Values().ApiReachable && !closing_) {
      FetchButtonClick();
    } else {
      DoLoadPrices();
    }
  } else if (DirExists(GetUserDocumentsDir())) {
    // Without a Documents folder there is nowhere to keep price lists, and the
    // program just starts empty; with one, a folder that cannot be made is
    // something the user can mend, so it is named.
    ShowError("Cannot create the folder " + failure);
  }
}

void TpricoraForm::SetFormatSettings() {
  // Numbers are parsed and printed by our own locale-independent rules; the C
  // runtime and Qt are kept on the "C" numeric conventions as well, so no
  // control ever shows a comma as decimal separator or a thousands separator.
  std::setlocale(LC_NUMERIC, "C");
  QLocale numbers = QLocale::c();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(numbers);
  setLocale(numbers);
}

void TpricoraForm::SelectPage(int index) {
  QSignalBlocker block(PageControl1);
  PageControl1->setCurrentIndex(index);
}

QString TpricoraForm::PageCaption(int index) const {
  return StripMnemonic(PageControl1->tabText(index));
}


void TpricoraForm::PageControl1Change() { DoRecalculate(); }

std::string TpricoraForm::DataDir() const { return GetDataDir(program_); }

void TpricoraForm::ShowError(const std::string& text) {
  // Nothing pops up once the user has closed the window.
  if (dialogs_ != nullptr && !closing_) dialogs_->ShowMessage(QString::fromStdString(text));
}

PricoraSnapshot TpricoraForm::State() const {
  PricoraSnapshot snapshot;
  static_cast<PricoraState&>(snapshot) = state_;
  snapshot.NetworkAvailable = network_->Values().NetworkAvailable;
  snapshot.ApiReachable = network_->Values().ApiReachable;
  snapshot.PublicAddress = network_->Values().PublicAddress;
  snapshot.StravoPriceList = session_.Lines(Service::kStravo);
  snapshot.MailShiftPriceList = session_.Lines(Service::kMailshift);
  snapshot.WebNestPriceList = session_.Lines(Service::kWebnest);
  snapshot.NodeFarmPriceList = session_.Lines(Service::kNodefarm);
  snapshot.SelectedVATCountry = VATCountryIndex(session_.Vat().country);
  snapshot.SelectedVATMode = session_.Vat().mode;
  snapshot.HomeCountry = session_.Vat().home_country;
  return snapshot;
}

Page* TpricoraForm::CurrentPage() const {
  return qobject_cast<Page*>(PageControl1->currentWidget());
}

void TpricoraForm::DoRecalculate() {
  ++recalculations_;
  Page* page = CurrentPage();
  // The Dealerdesk pane belongs to its page: it shows exactly while the page does.
  SpkToolbar1->SpkPaneDealerDesk->setVisible(page == DealerDeskSheet);
  std::optional<std::string> error;
  // Every fault of a calculation ends here as a message: nothing may travel on
  // through the event loop.
  try {
    // The Dealerdesk page is priced from its own price grid; the others from
    // the lines of their price file.
    if (page == DealerDeskSheet) {
      error = DealerDeskSheet->Recalculate();
    } else if (auto* priced = qobject_cast<TotalsPage*>(page); priced && priced->PageService()) {
      error = priced->Recalculate(SelectedVat());
    }
  } catch (const ConvertError& e) {
    error = e.what();
  } catch (const UnknownCountryError& e) {
    error = e.what();
  }
  if (error) ShowError(*error);
}

void TpricoraForm::DoLoadPrices() {
  // Only a standard list that is really absent raises the question; one that
  // cannot be read is named with the other problems instead.
  auto fetch_missing = [this] {
    if (dialogs_ == nullptr ||
        !dialogs_->AskOkCancel(
            "Price list files dont exist, would you like to fetch them from the API?")) {
      return false;
    }
    DownloadDataFiles();
    // Lists that arrived are on disk now; the dashboard says so at once.
    UpdateDashboard();
    return true;
  };
  DataFolderRead read = ReadDataFolder(DataDir(), session_.CustomPricing(), fetch_missing);

  // Without a Dealerdesk list the grid keeps what it showed; a record file
  // replaces its line list when it is there, and the selectors are emptied
  // either way and filled from a file that was found. The pages follow the
  // session.
  if (read.price_table) {
    session_.SetPriceTable(std::move(*read.price_table));
    SetPricesEdited(false);
  }
  session_.SetLists({std::move(read.stravo), std::move(read.mailshift), std::move(read.webnest),
                     std::move(read.nodefarm)});
  // What each page can price from now; an empty page says how to fill it.
  DealerDeskSheet->ShowListHint("Dealerdesk", session_.HasPrices());
  StravoSheet->ShowListHint("Stravo", session_.Loaded(Service::kStravo));
  MailShiftSheet->ShowListHint("Mailshift", !session_.Lines(Service::kMailshift).empty());
  WebNestSheet->ShowListHint("Webnest", session_.Loaded(Service::kWebnest));
  NodeFarmSheet->ShowListHint("Nodefarm", session_.Loaded(Service::kNodefarm));

  if (!read.problems.empty()) {
    std::string text;
    for (const std::string& problem : read.problems) text += (text.empty() ? "" : "\n") + problem;
    ShowError(text);
  }
  DoRecalculate();
  // The quote that is open is priced again from what was loaded: its marks
  // show what "Update prices" would take.
  quotes_->ListsLoaded();
  if (pending_changes_) PresentPriceChanges();
}

void TpricoraForm::UpdateDashboard() {
  DashboardSheet->ShowRows(DashboardRows(DataDir(), CurrentUtcOffsetMinutes()));
}

void TpricoraForm::UpdateStatus(const QString& message, int code) {
  status_ = StatusMessage{message.toStdString(), code};
  StatusBar1->SetPanelText(0, message);
  StatusBar1->SetPanelAccessibleText(0, message);
}

void TpricoraForm::ClearStatus() {
  status_.reset();
  StatusBar1->SetPanelText(0, QString());
  StatusBar1->SetPanelAccessibleText(0, QString());
}

void TpricoraForm::StatusBar1Resize() { StatusBar1->SetPanelWidth(0, StatusBar1->width() - 60); }

void TpricoraForm::StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect) {
  // The icons show the values of this moment, so does what a screen reader hears.
  if (panel == 1) DescribeNetworkPanel();
  PaintStatusPanel(painter, panel, rect, status_ ? &*status_ : nullptr,
                   network_->Values().NetworkAvailable, network_->Values().ApiReachable, palette().color(QPalette::Button), StatusBar1->font(),
                   palette().color(QPalette::ButtonText));
}

void TpricoraForm::VATButtonDropdownClick() {
  // Under the button, as a drop-down opens, whether it was clicked or pressed
  // with Alt+V.
  RibbonLargeButton* button = SpkToolbar1->VATButtonDropdown;
  SpkToolbar1->VATPopMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TpricoraForm::SpkPaneSettingsMoreOptionsButtonClick() {
  if (settingsform == nullptr && make_settings_) settingsform = make_settings_();
  if (settingsform == nullptr) return;
  BringToFront(settingsform);
}

void TpricoraForm::zorvanepanelinkbuttons(RibbonSmallButton* button) {
  // The three buttons of the Zorvane pane, told apart by which they are.
  if (button == SpkToolbar1->onlinebuttonsmall) {
    OpenCompanyPage("/software/pricora");
  } else if (button == SpkToolbar1->SpkSmallButton2) {
    OpenCompanyPage("/wiki");
  } else if (button == SpkToolbar1->SpkSmallButton3) {
    ShowAboutForm();
  }
}

bool TpricoraForm::saveHosting() {
  const std::string data = DataDir();
  const TextGrid& prices = session_.PriceTable();
  // Without a price list (none there, or one that could not be read) the grid
  // holds no plans, and saving it would replace the user's sell prices with
  // nothing.
  if (prices.RowCount() < 2) {
    ShowError("Nothing was saved: no Dealerdesk price table is loaded. Your saved prices in " +
              data + "userdata.csv stay as they are.");
    return false;
  }
  // Each file replaces the old one whole or not at all; a failure is told and
  // ends the command, so nothing after it runs on a half-saved state.
  auto save = [this](const std::string& path, const std::string& text) {
    if (std::optional<std::string> failure = ReplaceFileContents(path, text)) {
      ShowError(*failure);
      return false;
    }
    return true;
  };
  if (!save(data + kUserDataFileName, UserDataText(prices))) return false;
  const QString userdata = QString::fromStdString(data + kUserDataFileName);
  if (!session_.CustomPricing()) {
    SetPricesEdited(false);
    UpdateStatus("Saved the sell prices to " + userdata, 1);
    return true;
  }

  // The custom list keeps "0" in both sell columns: the sell prices live in
  // userdata.csv and come back over it on the reload.
  TextGrid custom = prices;
  ZeroSellPrices(custom);
  if (!save(data + kCustomPriceListFileName, SaveGridToCsv(custom))) return false;
  SetPricesEdited(false);
  DoLoadPrices();
  UpdateStatus("Saved the sell prices to " + userdata + " and the price list to " +
                   QString::fromStdString(data + kCustomPriceListFileName),
               1);
  return true;
}

}  // namespace pricora
