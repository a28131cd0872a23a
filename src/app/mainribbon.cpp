/*
 * Builds the ribbon's controls once, in the constructor, and leaves each in a public member for
 * the window to connect and update. Panes are added from left to right, with each button or box
 * created by the pane it belongs to. Pictures are picked by position in one shared image list,
 * which also holds the country flags. Object names and most tooltips are set at the end from two
 * tables, which need the finished pointers.
 */
#include "app/mainribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "base/numbers.h"
#include "pricing/vat.h"
#include "widgets/imagelist.h"

namespace pricora {

// The pointer members have no initialisers, so each holds garbage until its line here has run; a
// new control must be assigned before anything below uses it. The two menus are children of the
// ribbon and are deleted with it.
PricoraRibbon::PricoraRibbon(QWidget* parent) : RibbonToolbar(parent) {
  // The image numbers below are positions in this list, so inserting a picture in the middle of it
  // shifts the buttons' pictures and the flags.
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
  // The ampersand marks a caption's access key, by Qt's convention. The letters differ across all
  // panes; a new caption needs a free one, because Qt does not trigger a button on an ambiguous
  // key.
  FetchButton = SpkPaneOnline->AddLargeButton("&Fetch", images, 2);
  OfflineModeButton = SpkPaneOnline->AddLargeButton("&Offline Mode", images, 8);
  // The window's click handler reads isChecked(), which stays false on a button that is not
  // checkable. Image 8 is the picture for the unchecked state; the handler swaps in 7 when the
  // mode is on.
  OfflineModeButton->setCheckable(true);

  SpkPaneSettings = AddPane("Settings");
  SpkPaneSettings->SetShowMoreOptions(true);
  // Shows the flag of the fourth country, image 11 + 3 = 14, until another is set.
  VATButtonDropdown = SpkPaneSettings->AddLargeButton("&VAT", images, FirstFlagImage + 3);
  VATButtonDropdown->SetDropdown(true);
  VATExcemptSmallButton = SpkPaneSettings->AddSmallButton("VAT E&xcempt", images, 0, true);
  VATExcemptSmallButton->setCheckable(true);
  SpkCheckbox1 = SpkPaneSettings->AddCheckbox("Lo&cal VAT");
  SpkCheckbox2 = SpkPaneSettings->AddCheckbox("V&IES");

  // "Germany – 19%": the rate is what the choice is about. The chosen
  // country carries the check mark.
  VATPopMenu = new QMenu(this);
  // An action group is exclusive by default, so checking one country unchecks the one before.
  auto* countries_group = new QActionGroup(VATPopMenu);
  const std::vector<std::string> countries = VATCountryNames();
  for (size_t i = 0; i < countries.size(); ++i) {
    // Entry i takes image 11 + i, so the flags must stand in the order of VATCountryNames(); the
    // first country gets 11, the eighth 18.
    QAction* entry = VATPopMenu->addAction(
        images->Icon(FirstFlagImage + static_cast<int>(i)),
        QString::fromStdString(countries[i] + " \u2013 " + FloatToStr(GetVATRate(countries[i])) +
                               "%"));
    entry->setCheckable(true);
    countries_group->addAction(entry);
  }

  SpkPanePrices = AddPane("Prices");
  RecalculateButton = SpkPanePrices->AddLargeButton("&Recalculate", images, 1);
  ReloadButton = SpkPanePrices->AddLargeButton("Re&load", images, 5);

  SpkPaneDealerDesk = AddPane("Dealerdesk");
  SaveHostingButton = SpkPaneDealerDesk->AddSmallButton("&Save", images, 9, true);
  StdSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("Stan&dard Pricing");
  CustSpkRadioButton = SpkPaneDealerDesk->AddRadioButton("C&ustom Pricing");
  // Set before any outside code can connect to the button, so no pricing handler runs for it.
  StdSpkRadioButton->setChecked(true);

  SpkPaneQuote = AddPane("Quote");
  AddToQuoteButton = SpkPaneQuote->AddLargeButton("&Add to Quote", images, 10);
  AddToQuoteButton->setToolTip("Add this page's choice to the quote as one line (Ctrl+Shift+A)");
  QuoteButton = SpkPaneQuote->AddLargeButton("&Quote", images, 9);
  QuoteButton->setToolTip("Show the quote: its lines, totals, saving and sheets");

  SpkPaneZorvane = AddPane("Zorvane");
  onlinebuttonsmall = SpkPaneZorvane->AddSmallButton("&Product Page", images, 4, true);
  SpkSmallButton2 = SpkPaneZorvane->AddSmallButton("Wi&Ki", images, 6);
  SpkSmallButton3 = SpkPaneZorvane->AddSmallButton("A&bout", images, 3);

  // The table copies the pointers as they are now, so it has to follow the creation of the last
  // control listed.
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

  // A tooltip tells what a button does; its caption already says what it is.
  const std::pair<QWidget*, const char*> tips[] = {
      {FetchButton, "Download the eight price lists now"},
      {OfflineModeButton, "Work without the network: no checks' probes and no downloads"},
      {VATButtonDropdown, "Choose the customer's country, whose VAT the totals carry"},
      {VATExcemptSmallButton, "Show the totals without VAT"},
      {SpkCheckbox1, "Charge the VAT of your home country (chosen in Settings)"},
      {SpkCheckbox2, "Reverse charge: no VAT, the customer pays it"},
      {RecalculateButton, "Compute the page that shows again"},
      {ReloadButton, "Read the price lists of the data folder again"},
      {SaveHostingButton, "Keep your sell prices (and, under Custom Pricing, your own list)"},
      {StdSpkRadioButton, "Price from the downloaded Dealerdesk list"},
      {CustSpkRadioButton, "Price from your own Dealerdesk list"},
      {onlinebuttonsmall, "Open Pricora's product page in the browser"},
      {SpkSmallButton2, "Open the Zorvane wiki in the browser"},
      {SpkSmallButton3, "Show the program's version and licence"},
  };
  for (const auto& [widget, tip] : tips) widget->setToolTip(tip);
}

}  // namespace pricora
