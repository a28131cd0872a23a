#pragma once
// The main window's ribbon: one tab of six panes (Online, Settings, Prices,
// Dealerdesk, Quote, Zorvane), the "=" menu and the VAT country menu. It only builds
// and holds the controls; the window binds their events.
#include "widgets/ribbon.h"

class QAction;
class QCheckBox;
class QMenu;
class QRadioButton;

namespace pricora {

// The flags are images FirstFlagImage .. FirstFlagImage + 7 of the ribbon's image list.
inline constexpr int FirstFlagImage = 11;

class PricoraRibbon : public RibbonToolbar {
  Q_OBJECT
 public:
  explicit PricoraRibbon(QWidget* parent = nullptr);

  QWidget* DashboardTab;
  QMenu* MainMenu;
  // The entries of the menu's "About" sub-menu.
  QAction* MenuPricora;
  QAction* MenuWiki;
  QAction* MenuAbout;
  QAction* MenuExit;
  RibbonPane* SpkPaneOnline;
  RibbonLargeButton* FetchButton;
  RibbonLargeButton* OfflineModeButton;
  RibbonPane* SpkPaneSettings;
  RibbonLargeButton* VATButtonDropdown;
  // One entry per country of the VAT table, in table order, showing its flag.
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
  // Quotes: the showing page's configuration as a quote line, and the Quote window.
  RibbonPane* SpkPaneQuote;
  RibbonLargeButton* AddToQuoteButton;
  RibbonLargeButton* QuoteButton;
  RibbonPane* SpkPaneZorvane;
  RibbonSmallButton* onlinebuttonsmall;
  RibbonSmallButton* SpkSmallButton2;
  RibbonSmallButton* SpkSmallButton3;
};

}  // namespace pricora
