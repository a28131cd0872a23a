#pragma once
// The main window: the process-wide state of the program, the ribbon, the page
// area, the status bar and the 30-second timer, and the operations that tie
// them together (start-up, loading the price lists, recalculating the page that
// shows). The pages build and compute themselves; the window decides when.
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/mainribbon.h"
#include "base/settings.h"

class QAction;
class QMenu;
class QPainter;
class QProgressDialog;
class QTabWidget;
class QTimer;

namespace pricora {

class DashboardPage;
class DealerDeskPage;
class Dialogs;
class DebugPage;
class GridExports;
class MailShiftPage;
class NetworkProber;
class OwnerDrawStatusBar;
class PriceChangesForm;
struct PriceChange;
struct PriceListFetchOutcome;
class PlanPage;
class StravoPage;

// Process-wide state. Created at start-up, lives until the process ends, never saved.
struct PricoraState {
  bool NetworkAvailable = false;
  bool ApiReachable = false;
  std::string PublicAddress;
  std::vector<std::string> StravoPriceList;
  std::vector<std::string> MailShiftPriceList;
  std::vector<std::string> WebNestPriceList;
  std::vector<std::string> NodeFarmPriceList;
  int SelectedVATCountry = 3;
  int DebugUnlockClicks = 0;
};

class TpricoraForm : public QMainWindow {
  Q_OBJECT
 public:
  // `dialogs` answers every modal question; it must outlive the window. The
  // network probes go through `prober` when one is given (tests record them),
  // else through the system's echo and HTTPS clients.
  TpricoraForm(const DeploymentSettings& settings, Dialogs* dialogs,
               NetworkProber* prober = nullptr, QWidget* parent = nullptr);
  ~TpricoraForm() override;

  // The secondary windows, created after the main window; the ribbon shows them.
  void SetAboutForm(QWidget* about) { AboutForm = about; }
  void SetSettingsForm(QWidget* settings) { settingsform = settings; }

  const PricoraState& State() const { return state_; }
  const DeploymentSettings& Settings() const { return settings_; }

  // Operations that several events share.
  void DoRecalculate();
  void DoLoadPrices();
  void UpdateDashboard();
  void UpdateStatus(const QString& message, int code);
  void DownloadDataFiles();
  // Shows what the last fetch changed: the "Price changes" window, or "No
  // price changes" in the status bar.
  void PresentPriceChanges();
  // Probes the network and the price-list service (or, in offline mode, marks
  // both down without a probe) and redraws the network icons.
  void CheckNetwork();
  // Whether a tick's network check is still running on its worker thread.
  bool TimerCheckRunning() const { return timer_check_running_; }
  // Saves the user's sell prices, and under Custom Pricing the whole price
  // table as their own list, then reloads. Refused with a message while the
  // price table holds no plans, so that no saved price is ever erased by it.
  void saveHosting();
  // Selects a page from code: no page-change handler runs.
  void SelectPage(int index);
  // Counts recalculations, so that tests can tell whether one ran.
  int RecalculationCount() const { return recalculations_; }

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

  // Event handlers.
  void FormCreate();
  void PageControl1Change();
  void VATButtonDropdownClick();
  void VATMenuItemClick(QAction* item);
  void VATExcemptSmallButtonClick() {}
  void FetchButtonClick();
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
  // A fetch is about to request list `index` (0 to 7); raised on the GUI
  // thread while the download waits, so a handler may still cancel it.
  void FetchProgress(int index, const QString& name);
  // A tick's network check has been applied to the state.
  void TimerCheckApplied();

 private:
  void BuildPages();
  void BuildStatusBar();
  void WireEvents();
  // Gives the dashboard and every result grid their ways out (pricoraexports.cpp).
  void WireExports();
  void SetFormatSettings();
  // The country whose VAT the totals carry: entry SelectedVATCountry of the VAT table.
  std::string SelectedCountryName() const;
  void ShowError(const std::string& text);
  QString ActiveCaption() const;
  // Tells screen readers what the network icons show.
  void DescribeNetworkPanel();
  void ProvisionMissingTlsLibraries();
  void BuildFetchProgressDialog();
  void BuildDebugMenu();
  // Shows that list `index` of the fetch is being requested.
  void ShowFetchProgress(int index, const QString& name);

  DeploymentSettings settings_;
  Dialogs* dialogs_;
  PricoraState state_;
  QWidget* AboutForm = nullptr;
  QWidget* settingsform = nullptr;
  int recalculations_ = 0;
  std::unique_ptr<NetworkProber> own_prober_;
  NetworkProber* prober_;
  std::thread timer_worker_;
  bool timer_check_running_ = false;
  QProgressDialog* FetchProgressDialog;
  // The hidden "Enable Debug" menu, attached to the Dealerdesk input strip
  // from its seventh double-click on.
  QMenu* DebugPopupMenu;
  QAction* MenuItem1;

 public:
  // The report of the last fetch, kept for the run.
  PriceChangesForm* PriceChangesWindow;

 private:
  // Compares every list the fetch replaced with the text it had before.
  void CollectPriceChanges(const PriceListFetchOutcome& outcome);
  // Set by a fetch that brought lists, shown once loading has finished.
  std::optional<std::vector<PriceChange>> pending_changes_;
};

}  // namespace pricora
