#include "app/mainribbon.h"

#include <QAction>
#include <QMenu>

#include "pricing/vat.h"
#include "widgets/imagelist.h"

namespace pricora {

PricoraRibbon::PricoraRibbon(QWidget* parent) : RibbonToolbar(parent) {
  const ImageList* images = &ImageList1();
  setObjectName("SpkToolbar1");
  SetTabCaption("Reseller Pricing Tools");
  DashboardTab = TabHeader();
  DashboardTab->setObjectName("DashboardTab");

  // The window binds what the entries do.
  MainMenu = new QMenu(this);
  MainMenu->setObjectName("MainMenu");
  MainMenu->addSeparator();
  QMenu* about = MainMenu->addMenu("About");
  MenuPricora = about->addAction("Pricora");
  MenuWiki = about->addAction("WiKi");
  MenuAbout = about->addAction("About");
  about->addSeparator();
  MenuExit = about->addAction("Exit");
  SetMenu(MainMenu);

  SpkPaneOnline = AddPane("Online");
  FetchButton = SpkPaneOnline->AddLargeButton("Fetch", images, 2);
  OfflineModeButton = SpkPaneOnline->AddLargeButton("Offline Mode", images, 8);
  OfflineModeButton->setCheckable(true);

  SpkPaneSettings = AddPane("Settings");
  SpkPaneSettings->SetShowMoreOptions(true);
  VATButtonDropdown = SpkPaneSettings->AddLargeButton("VAT", images, FirstFlagImage + 3);
  VATButtonDropdown->SetDropdown(true);
  VATExcemptSmallButton = SpkPaneSettings->AddSmallButton("VAT Excempt", images, 0, true);
  VATExcemptSmallButton->setCheckable(true);
  SpkCheckbox1 = SpkPaneSettings->AddCheckbox("Local VAT");
  SpkCheckbox2 = SpkPaneSettings->AddCheckbox("VIES");

  VATPopMenu = new QMenu(this);
  const std::vector<std::string> countries = VATCountryNames();
  for (size_t i = 0; i < countries.size(); ++i) {
    VATPopMenu->addAction(images->Icon(FirstFlagImage + static_cast<int>(i)),
                          QString::fromStdString(countries[i]));
  }

  SpkPanePrices = AddPane("Prices");
  RecalculateButton = SpkPanePrices->AddLargeButton("Recalculate", images, 1);
  ReloadButton = SpkPanePrices->AddLargeButton("Reload", images, 5);

  SpkPaneDealerDesk = AddPane("Dealerdesk");
  SaveHostingButton = SpkPaneDealerDesk->AddSmallButton("Save", images, 9, true);
  StdSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("Standard Pricing");
  CustSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("Custom Pricing");
  StdSpkRadioButton->setChecked(true);

  SpkPaneQuote = AddPane("Quote");
  AddToQuoteButton = SpkPaneQuote->AddLargeButton("Add to Quote", images, 10);
  AddToQuoteButton->setToolTip("Add this page's choice to the quote as one line (Ctrl+Shift+A)");
  QuoteButton = SpkPaneQuote->AddLargeButton("Quote", images, 9);
  QuoteButton->setToolTip("Show the quote: its lines, totals, saving and sheets");

  SpkPaneZorvane = AddPane("Zorvane");
  onlinebuttonsmall = SpkPaneZorvane->AddSmallButton("Product Page", images, 4, true);
  SpkSmallButton2 = SpkPaneZorvane->AddSmallButton("WiKi", images, 6);
  SpkSmallButton3 = SpkPaneZorvane->AddSmallButton("About", images, 3);

  const std::pair<QObject*, const char*> names[] = {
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
      {SpkPaneQuote, "SpkPaneQuote"},
      {AddToQuoteButton, "AddToQuoteButton"},
      {QuoteButton, "QuoteButton"},
      {SpkPaneZorvane, "SpkPaneZorvane"},
      {onlinebuttonsmall, "onlinebuttonsmall"},
      {SpkSmallButton2, "SpkSmallButton2"},
      {SpkSmallButton3, "SpkSmallButton3"},
      {MenuPricora, "MenuPricora"},
      {MenuWiki, "MenuWiki"},
      {MenuAbout, "MenuAbout"},
      {MenuExit, "MenuExit"},
  };
  for (const auto& [object, name] : names) object->setObjectName(name);
}

}  // namespace pricora
