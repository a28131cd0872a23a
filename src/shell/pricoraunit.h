#pragma once
// The main window: the process-wide state of the program, the ribbon, the page
// area, the status bar and the 30-second timer, and the operations that tie
// them together (start-up, loading the price lists, recalculating the page that
// shows). The pages build and compute themselves; the window decides when.
#include <QMainWindow>
#include <string>
#include <vector>

#include "common/settings.h"
#include "shell/mainribbon.h"

class QAction;
class QPainter;
class QTabWidget;
class QTimer;

namespace pricora {

class DashboardPage;
class DealerDeskPage;
class Dialogs;
class DebugPage;
class GridExports;
class MailShiftPage;
class OwnerDrawStatusBar;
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
  // `dialogs` answers every modal question; it must outlive the window.
  TpricoraForm(const DeploymentSettings& settings, Dialogs* dialogs, QWidget* parent = nullptr);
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
  // Saves the user's sell prices, and under Custom Pricing the whole price
  // table as their own list, then reloads.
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
  void saveHostingButtonClick() { saveHosting(); }
  void SaveButtonClick() { saveHosting(); }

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

  DeploymentSettings settings_;
  Dialogs* dialogs_;
  PricoraState state_;
  QWidget* AboutForm = nullptr;
  QWidget* settingsform = nullptr;
  int recalculations_ = 0;
};

}  // namespace pricora
