#pragma once
// The main window: ribbon, the seven pages, the status bar, the process-wide
// state of the program and the event handlers that tie them together.
#include <QMainWindow>
#include <string>
#include <vector>

#include "common/settings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

namespace pricora {

class Dialogs;
class OwnerDrawStatusBar;
class RibbonLargeButton;
class RibbonPane;
class RibbonSmallButton;
class RibbonToolbar;
class StringGrid;
struct PageOutcome;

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

// The flags are images FirstFlagImage .. FirstFlagImage + 7 of the ribbon's image list.
inline constexpr int FirstFlagImage = 11;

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
  // Selects a page from code: no page-change handler runs.
  void SelectPage(int index);
  // Counts recalculations, so that tests can tell whether one ran.
  int RecalculationCount() const { return recalculations_; }

  // Controls, under their design names.
  RibbonToolbar* SpkToolbar1;
  QMenu* MainMenu;
  RibbonPane* SpkPaneOnline;
  RibbonLargeButton* FetchButton;
  RibbonLargeButton* OfflineModeButton;
  RibbonPane* SpkPaneSettings;
  RibbonLargeButton* VATButtonDropdown;
  QMenu* VATPopMenu;
  RibbonSmallButton* VATExcemptSmallButton;
  QCheckBox* SpkCheckbox1;
  QCheckBox* SpkCheckbox2;
  RibbonPane* SpkPanePrices;
  RibbonLargeButton* RecalculateButton;
  RibbonLargeButton* ReloadButton;
  RibbonPane* SpkPaneDealerDesk;
  RibbonSmallButton* SaveHostingButton;
  QRadioButton* StdSpkRadioButton;
  QRadioButton* CustSpkRadioButton;
  RibbonPane* SpkPaneZorvane;
  RibbonSmallButton* onlinebuttonsmall;
  RibbonSmallButton* SpkSmallButton2;
  RibbonSmallButton* SpkSmallButton3;

  QTabWidget* PageControl1;
  QWidget* DashboardSheet;
  QWidget* DealerDeskSheet;
  QWidget* StravoSheet;
  QWidget* MailShiftSheet;
  QWidget* WebNestSheet;
  QWidget* NodeFarmSheet;
  QWidget* DebugSheet;

  StringGrid* dashboardgrid;
  StringGrid* PriceStringGrid;
  QWidget* Panel3;
  QSpinBox* clientSpinEdit;
  QSpinBox* dbSpinEdit;
  QSpinBox* sitesSpinEdit;
  StringGrid* CalculationStringGrid;

  QComboBox* stravoServerCombo;
  QLabel* stravoServerSizeLabel;
  QComboBox* stravoStorageCombo;
  QLabel* stravoStorageSizeLabel;
  StringGrid* StravoCalculationStringGrid;
  QListWidget* StravoAddonsCheckListBox;
  QListWidget* StravoIntegrationsCheckListBox;

  QSpinBox* mailshiftaccounts;
  QSpinBox* mailshiftdata;
  StringGrid* mailshiftgrid;

  QComboBox* webnestplanscombo;
  QSpinBox* webnestaccounts;
  QComboBox* webnestsupportcombo;
  QLabel* webnestsizeLabel;
  StringGrid* webnestgrid;

  QComboBox* nodefarmplanscombo;
  QSpinBox* nodefarmaccounts;
  QComboBox* nodefarmsupportcombo;
  QLabel* nodeFarmSizeLabel;
  StringGrid* nodefarmgrid;

  QPlainTextEdit* DebugMemo;

  OwnerDrawStatusBar* StatusBar1;
  QTimer* Timer30S;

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
  void StatusBar1DrawPanel(class QPainter& painter, int panel, const QRect& rect);
  void SpkPaneSettingsMoreOptionsButtonClick();
  void zorvanepanelinkbuttons(RibbonSmallButton* button);
  void saveHostingButtonClick();

 private:
  void BuildRibbon();
  void BuildPages();
  QWidget* BuildDashboardPage();
  QWidget* BuildDealerDeskPage();
  QWidget* BuildStravoPage();
  QWidget* BuildMailShiftPage();
  QWidget* BuildPlanPage(const QString& name, QComboBox*& plans, QSpinBox*& accounts,
                         QComboBox*& support, QLabel*& size_label, StringGrid*& grid,
                         int money_width);
  void BuildStatusBar();
  void NameControls();
  void WireEvents();
  void SetFormatSettings();
  void RecalculateDealerDesk();
  void RecalculateStravo();
  // Shows a page's rows under the title row, then its totals with VAT.
  void ShowPageOutcome(StringGrid* grid, const PageOutcome& outcome);
  // The caption of the country menu entry that is chosen.
  std::string SelectedCountryName() const;
  void ShowError(const QString& text);
  QString ActiveCaption() const;

  DeploymentSettings settings_;
  Dialogs* dialogs_;
  PricoraState state_;
  QWidget* AboutForm = nullptr;
  QWidget* settingsform = nullptr;
  int recalculations_ = 0;
};

}  // namespace pricora
