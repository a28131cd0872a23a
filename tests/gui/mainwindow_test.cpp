// The main window as a reseller meets it: start-up, pages, ribbon, layout.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <functional>
#include <set>

#include "app/statuspanel.h"
#include "pages/page.h"
#include "widgets/imagelist.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

// Every expectation here is read straight after Start(), before any click or key, so a start-up
// step that recalculates, asks a question or switches pages fails this test.
TEST_F(WindowTest, StartsOnTheDashboardWithGreeceAndNoRecalculation) {
  // No Documents folder: the folders cannot be made, so nothing is loaded either.
  TpricoraForm& w = Start();
  EXPECT_EQ(w.windowTitle(), "Zorvane Reseller Calculator");
  EXPECT_EQ(w.PageControl1->currentIndex(), 0);
  EXPECT_EQ(w.RecalculationCount(), 0);
  // The selected country and the button's picture are numbered separately: country 3 goes with
  // image 14, so a change to one list does not carry over to the other.
  EXPECT_EQ(w.State().SelectedVATCountry, 3);
  EXPECT_EQ(w.SpkToolbar1->VATButtonDropdown->ImageIndex(), 14);
  EXPECT_TRUE(dialogs.questions.empty());
  // Start-up has to leave the home folder as it found it: the Documents folder must not be created
  // just because it was absent.
  EXPECT_FALSE(std::filesystem::exists(root_ / "home" / "Documents"));
  EXPECT_FALSE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());

  QStringList captions;
  // PageCaption() gives the plain caption. The tab text itself also holds the "&" of the
  // Alt+letter, which menu_test.cpp reads with QKeySequence::mnemonic(), so comparing tabText()
  // here would fail. The order matters as well, since other tests select pages by index: 3 is
  // Mailshift, 4 Webnest, 5 Nodefarm.
  for (int i = 0; i < w.PageControl1->count(); ++i) captions << w.PageCaption(i);
  EXPECT_EQ(captions, QStringList({"Dashboard", "Dealerdesk", "Stravo", "Mailshift", "Webnest",
                                   "Nodefarm", "Debug"}));
  EXPECT_TRUE(w.SpkToolbar1->OfflineModeButton->isCheckable());
  EXPECT_FALSE(w.SpkToolbar1->OfflineModeButton->isChecked());
  EXPECT_TRUE(w.SpkToolbar1->StdSpkRadioButton->isChecked());
  EXPECT_FALSE(w.DealerDeskSheet->sitesSpinEdit->isEnabled());
  EXPECT_TRUE(w.Timer30S->isActive());
  // The interval is in milliseconds, so 30000 is the 30 seconds of the timer's name.
  EXPECT_EQ(w.Timer30S->interval(), 30000);
}

TEST_F(WindowTest, UserPageChangesRecalculateButChangesFromCodeDoNot) {
  TpricoraForm& w = Start();
  // SelectPage() is the route taken by code. It moves from page 0 to page 3, yet the count has to
  // stay at 0; the click and the key press below take the user's route and add one each.
  w.SelectPage(3);
  EXPECT_EQ(w.RecalculationCount(), 0);

  QTabBar* bar = w.PageControl1->tabBar();
  // The click goes to the middle of the tab's own rectangle, so it passes through the tab bar's
  // real mouse handling. Page 1 differs from the current page 3, which makes it a true page
  // change.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(w.PageControl1->currentIndex(), 1);
  EXPECT_EQ(w.RecalculationCount(), 1);
  EXPECT_TRUE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());

  w.activateWindow();
  // Key handling depends on the window being active. Without this wait the Ctrl+Tab below could be
  // lost, and the failure would look like a paging error; the ASSERT ends the test here instead.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Ctrl+Tab steps to the next tab, from 1 to 2, and counts as a user's change just as the click
  // did, bringing the total to 2.
  QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.PageControl1->currentIndex(), 2);
  EXPECT_EQ(w.RecalculationCount(), 2);
  // The Dealerdesk pane shows only with its page.
  EXPECT_FALSE(w.SpkToolbar1->SpkPaneDealerDesk->isVisible());
}

TEST_F(WindowTest, SpinEditsHaveTheirRangesAndStartValues) {
  TpricoraForm& w = Start();
  // One row holds a spin box with its expected minimum, maximum, start value and name. In each row
  // the start value equals the minimum, so a changed minimum needs both numbers edited.
  struct Case {
    QSpinBox* spin;
    int min, max, value;
    const char* name;
  } cases[] = {
      {w.DealerDeskSheet->clientSpinEdit, 1, 10000, 1, "Clients"},
      {w.DealerDeskSheet->dbSpinEdit, 0, 1000, 0, "Databases"},
      {w.DealerDeskSheet->sitesSpinEdit, 1, 1000, 1, "Sites"},
      {w.MailShiftSheet->mailshiftaccounts, 1, 100, 1, "eMail Accounts"},
      {w.MailShiftSheet->mailshiftdata, 1000, 100000000, 1000, "Total MB"},
      {w.WebNestSheet->accounts, 1, 100, 1, "Accounts"},
      {w.NodeFarmSheet->accounts, 1, 100, 1, "Accounts"},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure message; without it, a mismatch inside the loop
    // would not tell which spin box was wrong.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.spin->minimum(), c.min);
    EXPECT_EQ(c.spin->maximum(), c.max);
    EXPECT_EQ(c.spin->value(), c.value);
    EXPECT_EQ(c.spin->accessibleName(), c.name);
  }
}

TEST_F(WindowTest, RightSideGridsKeepTheirWidthWhenTheWindowGrows) {
  TpricoraForm& w = Start();
  // Each page is shown once at the starting size so that its grid has been laid out before the
  // window grows. The event processing lets pending layout work finish before the next page is
  // selected.
  for (int page : {0, 3, 4, 5}) {
    w.SelectPage(page);
    QApplication::processEvents();
  }
  // The Dashboard is no longer the current page here, but its grid keeps the width it was given
  // when page 0 was shown in the loop above.
  const int dashboard_before = w.DashboardSheet->dashboardgrid->width();
  w.resize(1300, 700);
  // A tab widget lays out only its current page, so each page has to be shown again after the
  // resize before its grid's width means anything.
  for (int page : {3, 4, 5, 0}) {
    w.SelectPage(page);
    QApplication::processEvents();
  }
  EXPECT_EQ(w.MailShiftSheet->mailshiftgrid->width(), 612);
  EXPECT_EQ(w.WebNestSheet->grid->width(), 612);
  EXPECT_EQ(w.NodeFarmSheet->grid->width(), 612);
  // The Dashboard grid has no fixed width and takes up all the growth: from a starting width of
  // 900 to 1300 pixels is 400.
  EXPECT_EQ(w.DashboardSheet->dashboardgrid->width(), dashboard_before + 400);
  // The message panel of the status bar follows the window, the network panel does not.
  EXPECT_EQ(w.StatusBar1->PanelAt(0).width, w.StatusBar1->width() - 60);
}

TEST_F(WindowTest, ResultGridsHaveTheirColumns) {
  TpricoraForm& w = Start();
  // Reduces a grid to its (title, width) pairs, so one comparison covers the number of columns,
  // their order, their captions and their widths.
  auto titles = [](StringGrid* g) {
    std::vector<std::pair<std::string, int>> out;
    for (const GridColumn& c : g->Table().columns) out.emplace_back(c.title, c.width);
    return out;
  };
  using V = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(titles(w.StravoSheet->StravoCalculationStringGrid), (V{{"Services & Addons", 320},
                                                                   {"Month", 90},
                                                                   {"Quarter", 90},
                                                                   {"Semi Annual", 90},
                                                                   {"Annual", 90}}));
  EXPECT_EQ(titles(w.MailShiftSheet->mailshiftgrid), (V{{"Services", 200}, {"Cost", 100}}));
  EXPECT_EQ(titles(w.WebNestSheet->grid), (V{{"Services", 300}, {"Anual", 100}, {"Monthly", 100}}));
  EXPECT_EQ(titles(w.NodeFarmSheet->grid), (V{{"Services", 300}, {"Anual", 90}, {"Monthly", 90}}));
  EXPECT_EQ(titles(w.DashboardSheet->dashboardgrid),
            (V{{"Price Data", 240}, {"Location", 150}, {"Updated On", 310}}));
  EXPECT_FALSE(w.DashboardSheet->dashboardgrid->Editable());
  EXPECT_TRUE(w.DealerDeskSheet->PriceStringGrid->Editable());
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->Table().fixed_cols, 1);
  EXPECT_EQ(w.MailShiftSheet->mailshiftgrid->Table().fixed_cols, 0);
}

TEST_F(WindowTest, StatusMessagesAreStoredWithTheirCode) {
  TpricoraForm& w = Start();
  // Before the first UpdateStatus() the coded status is empty, which is different from a message
  // with code 0.
  EXPECT_TRUE(w.CodedStatus().isEmpty());
  // The code is put as a digit in front of the text, so code 3 and "No Network Access" give "3No
  // Network Access". The painting test further down splits the same form again.
  w.UpdateStatus("No Network Access", 3);
  EXPECT_EQ(w.CodedStatus(), "3No Network Access");
}

// What the entries do is in menu_test.cpp.
TEST_F(WindowTest, RibbonMenuListsItsEntriesAndTheVatButtonPopsTheCountries) {
  TpricoraForm& w = Start();
  QStringList entries;
  // A std::function is needed because the lambda calls itself for submenus, which a lambda held in
  // an auto variable cannot do by name.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu() != nullptr) {
        // A submenu's own title goes in before its entries, and a separator becomes "-". The
        // result is one flat list in reading order, which shows the sequence of the entries but
        // not how deeply they are nested.
        entries << action->text();
        walk(action->menu());
      } else {
        entries << (action->isSeparator() ? "-" : action->text());
      }
    }
  };
  walk(w.SpkToolbar1->MainMenu);
  EXPECT_EQ(entries, QStringList({"-", "About", "Pricora", "WiKi", "About", "-", "Exit"}));

  // click() has to return while the menu is still open. A menu run with a blocking exec() would
  // hold the test here until somebody closed it.
  w.SpkToolbar1->VATButtonDropdown->click();
  EXPECT_TRUE(w.SpkToolbar1->VATPopMenu->isVisible());
  w.SpkToolbar1->VATPopMenu->close();
  // Closing the menu without choosing an entry must leave the country as it was at the start.
  EXPECT_EQ(w.State().SelectedVATCountry, 3);
}

TEST_F(WindowTest, EveryInputCarriesAnAccessibleName) {
  TpricoraForm& w = Start();
  // The pages that have not shown yet have no controls to name.
  for (Page* page : w.findChildren<Page*>()) page->EnsureBuilt();
  // The search covers the whole window at any depth, so a new input added to any page is checked
  // without being listed here.
  for (QWidget* widget : w.findChildren<QWidget*>()) {
    QString name = widget->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // The tab bar's scroll arrows and the grids' corner buttons are parts of
      // their controls, not controls of their own.
      if (qobject_cast<QTabBar*>(widget->parentWidget())) continue;
      // The corner button is a child of the table view itself, which is how it is told apart from
      // a button that a user would look for.
      if (qobject_cast<QTableView*>(widget->parentWidget())) continue;
      // A button without an accessible name is announced by its text, so its caption is enough.
      // The other inputs have no such fallback and need the name set.
      if (name.isEmpty()) name = button->text();
    } else if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QSpinBox*>(widget) &&
               !qobject_cast<StringGrid*>(widget) && !qobject_cast<QListWidget*>(widget)) {
      // Labels, panels and inner parts, such as the line edit inside a spin box, are not inputs of
      // their own and are passed over.
      continue;
    }
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className() << " "
                                 << widget->objectName().toStdString();
  }
}

// Every control the design names can be found under that name, and every
// selector is named for screen readers.
TEST_F(WindowTest, DesignedControlsKeepTheirNames) {
  TpricoraForm& w = Start();
  for (Page* page : w.findChildren<Page*>()) page->EnsureBuilt();
  // These are object names, looked up across the whole window, so controls that play the same part
  // on two pages need different ones: "webnestaccounts" and "nodefarmaccounts", although both
  // pages call the member accounts.
  const char* names[] = {"SpkToolbar1",
                         "DashboardTab",
                         "MainMenu",
                         "SpkPaneOnline",
                         "FetchButton",
                         "OfflineModeButton",
                         "SpkPaneSettings",
                         "VATButtonDropdown",
                         "VATPopMenu",
                         "VATExcemptSmallButton",
                         "SpkCheckbox1",
                         "SpkCheckbox2",
                         "SpkPanePrices",
                         "SpkPaneDealerDesk",
                         "SaveHostingButton",
                         "StdSpkRadioButton",
                         "CustSpkRadioButton",
                         "SpkPaneZorvane",
                         "onlinebuttonsmall",
                         "SpkSmallButton2",
                         "SpkSmallButton3",
                         "PageControl1",
                         "StatusBar1",
                         "Timer30S",
                         "DashboardSheet",
                         "dashboardgrid",
                         "DealerDeskSheet",
                         "Panel4",
                         "Panel1",
                         "PriceStringGrid",
                         "Splitter1",
                         "Panel2",
                         "Panel3",
                         "Label2",
                         "clientSpinEdit",
                         "Label1",
                         "dbSpinEdit",
                         "Label3",
                         "sitesSpinEdit",
                         "CalculationStringGrid",
                         "StravoSheet",
                         "Panel5",
                         "Panel10",
                         "Label4",
                         "stravoServerCombo",
                         "stravoServerSizeLabel",
                         "Label5",
                         "stravoStorageCombo",
                         "stravoStorageSizeLabel",
                         "StravoCalculationStringGrid",
                         "Splitter3",
                         "Panel6",
                         "Panel8",
                         "Panel9",
                         "StravoAddonsCheckListBox",
                         "Splitter2",
                         "StravoIntegrationsCheckListBox",
                         "MailShiftSheet",
                         "Label6",
                         "mailshiftaccounts",
                         "Label7",
                         "mailshiftdata",
                         "mailshiftgrid",
                         "WebNestSheet",
                         "Label9",
                         "webnestplanscombo",
                         "Label8",
                         "webnestaccounts",
                         "Label12",
                         "webnestsupportcombo",
                         "webnestsizeLabel",
                         "webnestgrid",
                         "NodeFarmSheet",
                         "Label10",
                         "nodefarmplanscombo",
                         "Label11",
                         "nodefarmaccounts",
                         "Label13",
                         "nodefarmsupportcombo",
                         "nodeFarmSizeLabel",
                         "nodefarmgrid",
                         "DebugSheet",
                         "DebugMemo"};
  for (const char* name : names) {
    // The lookup asks for QObject rather than QWidget because the list includes Timer30S, which is
    // not a widget. An object is found only if it is a descendant of the window, so this checks
    // parentage as well as the name.
    EXPECT_NE(w.findChild<QObject*>(name), nullptr) << name;
  }
  const std::pair<const char*, const char*> labels[] = {
      {"Label2", "Clients"},       {"Label1", "Databases"},    {"Label3", "Sites"},
      {"Label4", "Server Size"},   {"Label5", "Storage Size"}, {"Label6", "eMail Accounts"},
      {"Label7", "Total MB"},      {"Label9", "Plan"},         {"Label8", "Accounts"},
      {"Label12", "Support Plan"}, {"Label10", "Plan"},        {"Label11", "Accounts"},
      {"Label13", "Support Plan"}, {"Panel8", "Addons"},       {"Panel9", "Integrations"}};
  for (const auto& [name, caption] : labels) {
    auto* label = w.findChild<QLabel*>(name);
    // The next line dereferences the label, so an absent one must end the test here rather than
    // crash it.
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), caption) << name;
  }
  const std::pair<const char*, const char*> selectors[] = {
      {"stravoServerCombo", "Server Size"}, {"stravoStorageCombo", "Storage Size"},
      {"webnestplanscombo", "Plan"},        {"webnestsupportcombo", "Support Plan"},
      {"nodefarmplanscombo", "Plan"},       {"nodefarmsupportcombo", "Support Plan"}};
  for (const auto& [name, accessible] : selectors) {
    auto* combo = w.findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name;
    // A combo box has no caption of its own; its accessible name has to repeat the text of the
    // label beside it, as checked in the table above.
    EXPECT_EQ(combo->accessibleName(), accessible) << name;
  }
}

// The two panels of the status bar, painted into an image for each state.
TEST(StatusBarPainting, MessageColoursAndNetworkIcons) {
  // The face differs from all the message colours below, so any pixel of another colour must come
  // from the text.
  const QColor face(212, 208, 200);
  const QRect rect(0, 0, 200, 21);
  QFont font;
  // Paints one panel into a fresh image without any window. The text uses the coded form: "1Done"
  // becomes the message "Done" with code 1, and an empty string stands for no message at all and
  // is passed as a null pointer.
  auto paint = [&](int panel, const QString& text, bool network, bool api) {
    QImage image(rect.size(), QImage::Format_ARGB32);
    // Starting from transparent pixels makes an untouched area recognisable by its alpha of 0,
    // which the check for the empty message relies on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The message and its code as they were written together.
    const StatusMessage message{text.mid(1).toStdString(),
                                text.isEmpty() ? 0 : text.at(0).digitValue()};
    PaintStatusPanel(painter, panel, rect, text.isEmpty() ? nullptr : &message, network, api, face,
                     font);
    // The painter has to finish before the image is handed out, since it is still the painter's
    // device until then.
    painter.end();
    return image;
  };
  // Colours that a message's pixels take, other than the face.
  auto inks = [&](const QImage& image) {
    std::set<QRgb> found;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Smoothed glyph edges add blends of the text colour and the face, so the set may hold
        // many colours. The check below therefore asks only that the pure colour is among them.
        if (c != face) found.insert(c.rgb());
      }
    }
    return found;
  };

  // Codes 1 to 3 have colours of their own and the rest fall back to black. That includes 7, which
  // has no colour assigned, and "x", for which digitValue() returns -1.
  const struct {
    const char* stored;
    QColor colour;
  } messages[] = {{"3No Network Access", QColor(255, 0, 0)},
                  {"2Offline Mode Active", QColor(255, 255, 0)},
                  {"1Done", QColor(0, 128, 0)},
                  {"0Done", QColor(0, 0, 0)},
                  {"7Odd code", QColor(0, 0, 0)},
                  {"xNo code", QColor(0, 0, 0)}};
  for (const auto& m : messages) {
    SCOPED_TRACE(m.stored);
    const QImage image = paint(0, m.stored, false, false);
    EXPECT_EQ(image.pixelColor(0, 0), face);
    EXPECT_EQ(image.pixelColor(1, 1), face);  // text starts 2 pixels in
    EXPECT_TRUE(inks(image).count(m.colour.rgb())) << "no pixel in the code's colour";
  }
  // Before the first message nothing at all is drawn, not even the face.
  const QImage empty = paint(0, "", true, true);
  EXPECT_EQ(empty.pixelColor(5, 5).alpha(), 0);

  // Network panel: the expected picture is the face with the named icons.
  auto with_icons = [&](std::initializer_list<std::pair<int, int>> icons) {
    QImage image(rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(rect, face);
    for (auto [icon, x] : icons) SmallImageList().Draw(painter, x, 0, icon);
    painter.end();
    return image;
  };
  EXPECT_EQ(paint(1, "", true, true), with_icons({{0, 0}, {2, 24}}));
  // With a network but no API, the second icon is left out altogether rather than replaced by icon
  // 3.
  EXPECT_EQ(paint(1, "", true, false), with_icons({{0, 0}}));
  EXPECT_EQ(paint(1, "", false, true), with_icons({{1, 0}, {3, 24}}));
  // Without a network the API flag makes no difference: this picture is the same as the one above,
  // where the flag is set.
  EXPECT_EQ(paint(1, "", false, false), with_icons({{1, 0}, {3, 24}}));
  // Guards the four comparisons above. If the icons failed to load, every picture would be the
  // bare face and all of them would match without proving anything.
  EXPECT_NE(with_icons({{0, 0}, {2, 24}}), with_icons({{1, 0}, {3, 24}}));
}

// The painting gets each panel's whole rectangle, so the message starts 2
// pixels from the panel's corner and the icons at the corner itself.
TEST_F(WindowTest, EachPanelIsPaintedIntoItsWholeRectangle) {
  TpricoraForm& w = Start();
  std::vector<std::pair<int, QRect>> painted;
  auto paint = w.StatusBar1->draw_panel;
  // The recorder notes each call and then passes it on to the original callback, so the bar is
  // still painted as usual and its pixels can be examined afterwards.
  w.StatusBar1->draw_panel = [&](QPainter& painter, int panel, const QRect& rect) {
    painted.emplace_back(panel, rect);
    paint(painter, panel, rect);
  };
  // The message panel draws nothing before its first message, so one has to be set for the pixel
  // search below to find any text.
  w.UpdateStatus("No Network Access", 3);
  // grab() renders the bar at once, so both callbacks have run by the time it returns.
  const QImage bar = w.StatusBar1->grab().toImage();
  // The recorder refers to the local vector and must be removed before that vector goes out of
  // scope, or a later repaint would write into a dead object. It comes before the ASSERT because a
  // failing ASSERT leaves the function immediately.
  w.StatusBar1->draw_panel = paint;
  ASSERT_EQ(painted.size(), 2u);
  for (const auto& [panel, rect] : painted) EXPECT_EQ(rect, w.StatusBar1->PanelRect(panel));
  // Nothing but the face left of or above the message's place.
  const QColor face = w.palette().color(QPalette::Button);
  const QRect message = w.StatusBar1->PanelRect(0);
  // The search starts from the far corner and moves inwards with each differing pixel. If no text
  // was drawn at all, left stays at the right edge and the upper bound on it fails.
  int left = message.right(), top = message.bottom();
  for (int y = message.top(); y <= message.bottom(); ++y) {
    for (int x = message.left(); x <= message.right(); ++x) {
      if (bar.pixelColor(x, y) == face) continue;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  EXPECT_GE(left, message.left() + 2);
  EXPECT_LT(left, message.left() + 4);  // the first glyph's own margin, at most
  // Only a lower bound is given for the top, because the space above the letters depends on the
  // font.
  EXPECT_GE(top, message.top() + 2);
}

TEST_F(WindowTest, TheNetworkPanelIsFiftyPixelsWide) {
  TpricoraForm& w = Start();
  for (int width : {900, 1000}) {
    w.resize(width, 600);
    QApplication::processEvents();
    // On a bar 900 pixels wide the message takes 840, the network panel covers the 50 pixels from
    // 840 on, and 10 remain free at the right edge. At 1000 the message grows to 940 and the other
    // two stay the same.
    EXPECT_EQ(w.StatusBar1->PanelRect(0).width(), w.StatusBar1->width() - 60);
    EXPECT_EQ(w.StatusBar1->PanelRect(1).width(), 50);
    EXPECT_EQ(w.StatusBar1->PanelRect(1).left(), w.StatusBar1->width() - 60);
  }
}

}  // namespace
}  // namespace pricora::testing

namespace pricora::testing {
namespace {

// The Zorvane pane's buttons: each opens its own page; "About" shows the one
// About window; a button whose caption changed does nothing.
TEST_F(WindowTest, TheZorvaneButtonsOpenTheirPages) {
  DeploymentSettings settings = TestSettings();
  settings.CompanySiteHost = "www.zorvane.test";
  TpricoraForm& w = Start(settings);
  QWidget about;
  w.SetAboutForm(&about);
  w.SpkToolbar1->onlinebuttonsmall->click();
  w.SpkToolbar1->SpkSmallButton2->click();
  EXPECT_EQ(dialogs.opened, (std::vector<QString>{"https://www.zorvane.test/software/pricora",
                                                  "https://www.zorvane.test/wiki"}));
  EXPECT_FALSE(about.isVisible());
  w.SpkToolbar1->SpkSmallButton3->click();
  EXPECT_TRUE(about.isVisible());
  // A second click must leave the window open: the button shows it and does not toggle it.
  w.SpkToolbar1->SpkSmallButton3->click();
  EXPECT_TRUE(about.isVisible());

  // A button acts as what it is, whatever its caption reads.
  w.SpkToolbar1->SpkSmallButton2->setText("Wiki");
  w.SpkToolbar1->SpkSmallButton2->click();
  // The size is checked before back() is used. Three entries also prove that the two clicks on the
  // About button opened no address and that the renamed button opened exactly one.
  ASSERT_EQ(dialogs.opened.size(), 3u);
  EXPECT_EQ(dialogs.opened.back(), "https://www.zorvane.test/wiki");
}

}  // namespace
}  // namespace pricora::testing
