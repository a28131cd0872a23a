#pragma once
// The main window: the process-wide state of the program, the ribbon, the page
// area, the status bar and the 30-second timer, and the operations that tie
// them together (start-up, loading the price lists, recalculating the page that
// shows). The pages build and compute themselves; the window decides when.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mainribbon.h"
#include "app/quotedesk.h"
#include "app/statuspanel.h"
#include "base/settings.h"
#include "pricing/catalogue.h"
#include "pricing/session.h"
#include "pricing/vatmode.h"
#include "widgets/dialogs.h"
#include "widgets/onfirstuse.h"

class QAction;
class QEventLoop;
class QMenu;
class QPainter;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace pricora {

class NetworkCheck;
class PriceFetch;
class DashboardPage;
class DealerDeskPage;
class Dialogs;
class DebugPage;
struct FetchJob;
class GridExports;
class MailShiftPage;
class NetworkProber;
class Page;
struct NetworkValues;
class OwnerDrawStatusBar;
class PriceChangesForm;
class UserConfig;
struct PriceChange;
struct PriceListFetchOutcome;
struct PriceListFetchRequest;
class PlanPage;
struct PriceLists;
struct LineSource;
class QuoteWindow;
class PriceEdits;
class StravoPage;
class VatSelection;
struct VatChoice;
class WorkProgressDialog;

// The window's own state beside its session (pricing/session.h) and its
// network checks: what the hidden debug menu counts.
struct PricoraState {
  int DebugUnlockClicks = 0;
};

// All of the process-wide state at one moment: the window's, its network
// checks' values, and its session's (the price lists, the VAT country as its
// place in the VAT table, its mode, the home country).
struct PricoraSnapshot : PricoraState {
  bool NetworkAvailable = false;
  bool ApiReachable = false;
  std::string PublicAddress;
  std::vector<std::string> StravoPriceList;
  std::vector<std::string> MailShiftPriceList;
  std::vector<std::string> WebNestPriceList;
  std::vector<std::string> NodeFarmPriceList;
  int SelectedVATCountry = -1;
  VatMode SelectedVATMode = VatMode::kCountry;
  std::string HomeCountry;
};

class TpricoraForm : public QMainWindow {
  Q_OBJECT
 public:
  // The window's size at a first start, and whenever the remembered place
  // cannot be used.
  static constexpr QSize kFirstStartSize{900, 600};

  // `program` is the program file's path (RunningProgramFile() for the real
  // program): its name titles the per-user folders, and its folder receives
  // the TLS libraries. `dialogs` answers every modal question; it must outlive
  // the window. The network probes go through `prober` when one is given
  // (tests record them), else through the system's echo and HTTPS clients.
  TpricoraForm(const DeploymentSettings& settings, std::string program, Dialogs* dialogs,
               NetworkProber* prober = nullptr, QWidget* parent = nullptr);
  ~TpricoraForm() override;

  // The secondary windows, created after the main window; the ribbon shows them.
  void SetAboutForm(QWidget* about) { AboutForm = about; }
  void SetSettingsForm(QWidget* settings) { settingsform = settings; }
  // Or the ways to make them, called when the ribbon first shows each.
  void SetSecondaryWindows(std::function<QWidget*()> make_about,
                           std::function<QWidget*()> make_settings) {
    make_about_ = std::move(make_about);
    make_settings_ = std::move(make_settings);
  }

  // The state as it stands now.
  PricoraSnapshot State() const;
  // The session: what the pages price from and show.
  Session& CurrentSession() { return session_; }
  const Session& CurrentSession() const { return session_; }
  const DeploymentSettings& Settings() const { return settings_; }
  // A page tab's caption as a user reads it, without its mnemonic marker.
  QString PageCaption(int index) const;

  // Operations that several events share.
  void DoRecalculate();
  void DoLoadPrices();
  void UpdateDashboard();
  // Shows `message` in the colour of `code`.
  void UpdateStatus(const QString& message, int code);
  // No message any more: the panel is left empty.
  void ClearStatus();
  // The message shown now, text and code apart; none before the first.
  const std::optional<StatusMessage>& Status() const { return status_; }
  // The same in the written form "3No Network Access"; empty when none.
  QString CodedStatus() const {
    return status_ ? QString::fromStdString(status_->Coded()) : QString();
  }
  void DownloadDataFiles();
  // Shows what the last fetch changed: the "Price changes" window, or "No
  // price changes" in the status bar.
  void PresentPriceChanges();
  // Checks the network and the price-list service on the network-check
  // worker; the values, the icons and the "True"/"False" message follow when
  // it ends, and Offline Mode and Fetch are disabled until then. In offline
  // mode both are marked down at once, without a probe.
  void CheckNetwork();
  // Whether a network check is running on the worker.
  bool NetworkCheckRunning() const;
  // Whether the start-up is still waiting for its first network check; the
  // price lists are loaded once it has ended.
  bool StartingUp() const;
  // Whether a fetch's downloads are still running on their worker.
  bool FetchWorkerRunning() const;
  // Saves the user's sell prices, and under Custom Pricing the whole price
  // table as their own list, then reloads; the status bar names the files. Refused with a message while the
  // price table holds no plans, so that no saved price is ever erased by it.
  // False when nothing could be saved.
  bool saveHosting();
  // Whether the price table holds edits that Save has not written yet. Shown
  // by a "*" in the window title.
  bool PricesEdited() const;
  // Before something throws the price table's edits away: asks "Save your
  // price changes?" (Save, Discard, Cancel) when there are any. True when the
  // caller may go on: no edits, Discard, or Save that succeeded.
  bool ConfirmDropPriceEdits();
  // "Save your price changes?" when there are edits (kDiscard when there are
  // none); nothing is saved or dropped here.
  Dialogs::SaveAnswer AskAboutPriceEdits();
  // Whether the window may close: asks about the price edits and a changed
  // quote, then saves what the user asked to save.
  bool MayClose();
  // Selects a page from code: no page-change handler runs.
  void SelectPage(int index);
  // Counts recalculations, so that tests can tell whether one ran.
  int RecalculationCount() const { return recalculations_; }

  // Controls by design name.
  PricoraRibbon* SpkToolbar1;
  QTabWidget* PageControl1;
  DashboardPage* DashboardSheet;
  DealerDeskPage* DealerDeskSheet;
  StravoPage* StravoSheet;
  MailShiftPage* MailShiftSheet;
  PlanPage* WebNestSheet;
  PlanPage* NodeFarmSheet;
  DebugPage* DebugSheet;
  OwnerDrawStatusBar* StatusBar1;
  QTimer* Timer30S;
  // Export, print, PDF and all-countries VAT of the pages' grids.
  GridExports* Exports = nullptr;
  // The report of the last fetch, kept for the run; made at the first report.
  OnFirstUse<PriceChangesForm> PriceChangesWindow;
  // The quote being built, kept for the run; closing it only hides it. Made
  // the first time a quote is shown or a line added (the QuoteDesk's).
  QuoteFormHandle QuoteForm{quotes_};

  // Quotes (mainquotes.cpp). "Add to Quote": the showing page's inputs as a
  // line of the quote; a message says why when there is none.
  void AddToQuote();
  void ShowQuoteWindow();
  // The VAT the totals carry, and a new quote starts with: the country, its
  // mode and the home country.
  VatChoice SelectedVat() const;
  // The price lists as the pages hold them, the Dealerdesk table with its edits.
  PriceLists CurrentPriceLists() const;
  // Who saves quotes: the Settings window's name, else the login name.
  std::string UserName() const;
  // The Settings window's "Your name" (empty: the login name).
  void SetUserName(const std::string& name);
  // The Settings window's "Quote store" (empty: this computer).
  void SetQuoteStore(const std::string& setting);

  // Event handlers.
  void FormCreate();
  void PageControl1Change();
  void VATButtonDropdownClick();
  void VATMenuItemClick(QAction* item);
  void VATExcemptSmallButtonClick(bool on) { VatModeToggled(VatMode::kExempt, on); }
  void SpkCheckbox1Click(bool on) { VatModeToggled(VatMode::kLocal, on); }
  void SpkCheckbox2Click(bool on) { VatModeToggled(VatMode::kReverseCharge, on); }
  // The Settings window's home country (a VAT table name; others are
  // ignored): remembered, and under local VAT recalculated at once.
  void SetHomeCountry(const std::string& country);
  void FetchButtonClick();
  void ReloadButtonClick();
  // A pricing radio button was switched on; `other` is its partner.
  void PricingRadioButtonClick(QRadioButton* on, QRadioButton* other);
  void OfflineModeButtonClick();
  void Timer30STimer();
  void StatusBar1Resize();
  void StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect);
  void SpkPaneSettingsMoreOptionsButtonClick();
  void zorvanepanelinkbuttons(RibbonSmallButton* button);
  void Panel3DblClick();
  void MenuItem1Click();
  void saveHostingButtonClick() { saveHosting(); }
  void SaveButtonClick() { saveHosting(); }

 signals:
  // A fetch is requesting list `index` (0 to 7); raised on the GUI thread
  // from what the fetch's worker posts (the worker does not wait for it).
  void FetchProgress(int index, const QString& name);
  // A tick's network check has been applied to the state.
  void TimerCheckApplied();
  // A network check has ended: its outcome applied, or dropped because the
  // offline mode changed while it ran.
  void NetworkCheckEnded();
  // The start-up has done what waited for the first network check.
  void StartUpFinished();

 protected:
  // Waits about a second at most for a fetch that is being given up.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPages();
  void BuildStatusBar();
  void WireEvents();
  // The ribbon menu's entries and the desktop's usual keys (mainmenu.cpp).
  void WireMenuAndKeys();
  // Opens page `path` of the company site ("/wiki") in the browser.
  void OpenCompanyPage(const QString& path);
  void ShowAboutForm();
  // Gives the dashboard and every result grid their ways out (mainexports.cpp).
  void WireExports();
  // Runs `then` once `page` is built: at once when it is.
  void WhenBuilt(Page* page, std::function<void()> then);
  // Builds the Quote window and gives the ribbon its quote buttons.
  void WireQuotes();
  // The page that shows.
  Page* CurrentPage() const;
  void SetFormatSettings();
  void SetPricesEdited(bool edited);
  // A VAT mode button switched on or off (VatSelection::ToggleMode).
  void VatModeToggled(VatMode mode, bool on);
  // The VAT choice changed: the status bar says which, the page recalculates.
  void VatChanged();
  // The remembered choices (mainconfig.cpp): read once at start-up, written
  // when they change and, for the window, when it closes.
  void LoadRememberedChoices();
  // The saved place when it is whole and the screens hold it; false, with the
  // window perhaps moved, when not.
  bool RestorePlace(const QByteArray& blob);
  void PlaceAsAtFirstStart();
  void RememberWindow();
  void ShowError(const std::string& text);
  // The program's data folder, looked up again on every call.
  std::string DataDir() const;
  // Tells screen readers what the network icons show.
  void DescribeNetworkPanel();
  // The first network check, on the worker within a short limit, with the
  // TLS provisioning that depends on it; FinishStartUp runs when it ends.
  void StartFirstNetworkCheck();
  void FinishStartUp();
  // Makes the network checks and ties what they tell to the window.
  void WireNetworkCheck();
  // Offline Mode and Fetch enabled as the checks, the toggle and a fetch allow.
  void UpdateOnlineButtons();
  void BuildDebugMenu();

  DeploymentSettings settings_;
  std::string program_;
  // The user's config file (UserConfigPath when the window was made), read
  // once and shared with the Settings window.
  std::shared_ptr<UserConfig> config_;
  // "Download Price Lists (API)" was ticked: the first check that finds the
  // service fetches the lists.
  bool download_at_start_ = false;
  Dialogs* dialogs_;
  // Declared before the pages are made: they read it and listen to it.
  Session session_;
  std::unique_ptr<VatSelection> vat_;
  std::unique_ptr<QuoteDesk> quotes_;
  std::unique_ptr<PriceEdits> edits_;
  PricoraState state_;
  QWidget* AboutForm = nullptr;
  QWidget* settingsform = nullptr;
  std::function<QWidget*()> make_about_;
  std::function<QWidget*()> make_settings_;
  int recalculations_ = 0;
  std::unique_ptr<NetworkProber> own_prober_;
  NetworkProber* prober_;
  // Every network check runs there, one at a time: prober_ is used from its
  // worker only.
  std::unique_ptr<NetworkCheck> network_;
  // The fetches, one at a time, behind their progress window.
  PriceFetch* fetch_ = nullptr;
  bool closing_ = false;
  // The hidden "Enable Debug" menu, attached to the Dealerdesk input strip
  // from its seventh double-click on.
  QMenu* DebugPopupMenu;
  QAction* MenuItem1;
  std::optional<StatusMessage> status_;
  // Set by a fetch that brought lists, shown once loading has finished.
  std::optional<std::vector<PriceChange>> pending_changes_;
};

}  // namespace pricora
