// The ribbon menu's entries and the keys of a desktop program: every entry
// and key does what it says, and quitting asks about unsaved price edits.
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QMenu>
#include <QTest>

#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

using Answer = Dialogs::SaveAnswer;

class MenuTest : public WindowTest {
 protected:
  TpricoraForm& StartWithPrices() {
    MakeDocuments();
    WriteData("dealerdesk.csv",
              "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
              "Shared DB,2.5,12,4,12,10,1\r\n");
    DeploymentSettings settings = TestSettings();
    settings.CompanySiteHost = "partners.acme.example";
    TpricoraForm& w = Start(settings);
    w.SetAboutForm(&about_);
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  static void EditSellPrice(TpricoraForm& w, const QString& text) {
    StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
    grid->model()->setData(grid->model()->index(0, 3), text, Qt::EditRole);
  }

  QWidget about_;
};

TEST_F(MenuTest, EveryMenuEntryActs) {
  TpricoraForm& w = StartWithPrices();
  PricoraRibbon* r = w.SpkToolbar1;
  r->MenuPricora->trigger();
  r->MenuWiki->trigger();
  EXPECT_EQ(dialogs.opened,
            (std::vector<QString>{"https://partners.acme.example/software/pricora",
                                  "https://partners.acme.example/wiki"}));
  // The same addresses as the ribbon's link buttons.
  r->onlinebuttonsmall->click();
  r->SpkSmallButton2->click();
  EXPECT_EQ(dialogs.opened[2], dialogs.opened[0]);
  EXPECT_EQ(dialogs.opened[3], dialogs.opened[1]);

  r->MenuAbout->trigger();
  EXPECT_TRUE(about_.isVisible());

  // Exit closes the window, but asks about unsaved edits first.
  EditSellPrice(w, "7");
  dialogs.save_answer = Answer::kCancel;
  r->MenuExit->trigger();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(dialogs.save_discard_questions.size(), 1u);
  dialogs.save_answer = Answer::kDiscard;
  r->MenuExit->trigger();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(MenuTest, DesktopKeys) {
  TpricoraForm& w = StartWithPrices();
  // F1: the help pages.
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_EQ(dialogs.opened, std::vector<QString>{"https://partners.acme.example/wiki"});

  // Ctrl+S saves the Dealerdesk prices from any page, and says where.
  EditSellPrice(w, "7");
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n7,12\r\n");
  EXPECT_FALSE(w.PricesEdited());
  EXPECT_EQ(w.CodedStatus().toStdString(),
            "1Saved the sell prices to " + (DataDir() / "userdata.csv").string());

  // F5 reloads, asking first about edits.
  EditSellPrice(w, "9");
  dialogs.save_answer = Answer::kCancel;
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(dialogs.save_discard_questions.size(), 1u);
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->Cell(3, 1), "9");
  dialogs.save_answer = Answer::kDiscard;
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.DealerDeskSheet->PriceStringGrid->Cell(3, 1), "7");

  // Ctrl+Q quits.
  QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(w.isVisible());
}

// Every ribbon item and page tab has its own Alt+letter: a letter used twice
// would make Qt treat both as ambiguous and press neither.
TEST_F(MenuTest, MnemonicsAreUniqueAndAct) {
  TpricoraForm& w = StartWithPrices();
  QStringList seen;
  auto note = [&](const QKeySequence& key, const QString& name) {
    EXPECT_FALSE(key.isEmpty()) << name.toStdString() << " has no mnemonic";
    EXPECT_FALSE(seen.contains(key.toString())) << name.toStdString() << " repeats a letter";
    seen << key.toString();
  };
  for (RibbonButton* button : w.SpkToolbar1->findChildren<RibbonButton*>()) {
    note(button->shortcut(), button->text());
    EXPECT_FALSE(button->text().contains('&'));  // the caption compares as read
  }
  for (QAbstractButton* box : w.SpkToolbar1->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QRadioButton*>(box) || qobject_cast<QCheckBox*>(box)) {
      note(QKeySequence::mnemonic(box->text()), box->text());
    }
  }
  for (int i = 0; i < w.PageControl1->count(); ++i) {
    note(QKeySequence::mnemonic(w.PageControl1->tabText(i)), w.PageControl1->tabText(i));
  }
  EXPECT_EQ(seen.size(), 23);
  EXPECT_EQ(w.PageCaption(2), "Stravo");

  // Alt+T shows Stravo as a click on its tab would, recalculating it.
  const int before = w.RecalculationCount();
  QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(w.PageControl1->currentIndex(), 2);
  EXPECT_GT(w.RecalculationCount(), before);
  // Alt+R presses Recalculate.
  const int again = w.RecalculationCount();
  QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.RecalculationCount() > again; }, 1000));
  // Alt+V opens the VAT menu under its button.
  QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
  QMenu* vat = w.SpkToolbar1->VATPopMenu;
  EXPECT_TRUE(QTest::qWaitFor([vat] { return vat->isVisible(); }, 2000));
  const QPoint below = w.SpkToolbar1->VATButtonDropdown->mapToGlobal(
      QPoint(0, w.SpkToolbar1->VATButtonDropdown->height()));
  EXPECT_LE(std::abs(vat->pos().y() - below.y()), 4);
  vat->close();
}

// Without a browser, the address is given to be copied.
TEST_F(MenuTest, ALinkWithoutABrowserGivesTheAddress) {
  TpricoraForm& w = StartWithPrices();
  dialogs.browser_starts = false;
  w.SpkToolbar1->MenuWiki->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "No web browser could be started. Copy this address into one:\n"
            "https://partners.acme.example/wiki");
}

}  // namespace
}  // namespace pricora::testing
