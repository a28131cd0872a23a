// Every check box, radio button and toggle of the main window does the same
// when a screen reader triggers its accessible action as when it is clicked.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

using Control = std::function<QAbstractButton*(PricoraRibbon&)>;

class StateChangeTest : public WindowTest {
 protected:
  void SetUp() override {
    MakeDocuments();
    WriteData("dealerdesk.csv", "Plan,Month (Cost)\r\nStandard,1\r\n");
    WriteData("custpricelist.csv", "Plan,Month (Cost)\r\nMine,2\r\n");
    prober.answering = {"public.test"};
  }
  // A first run: what an earlier window of the test remembered is forgotten.
  TpricoraForm& Fresh() {
    window.reset();
    std::filesystem::remove(root_ / "home" / ".config" / "Zorvane" / "pricora.conf");
    prober.Clear();
    DeploymentSettings settings = TestSettings();
    settings.ReachabilityHost = "public.test";
    return Start(settings);
  }
  void Settle(TpricoraForm& w) {
    QTest::qWait(150);  // an accessible press clicks after a short animation
    ASSERT_TRUE(WaitUntil([&] { return w.SpkToolbar1->OfflineModeButton->isEnabled(); }));
  }
  // What the window shows and did, in one text.
  std::string Look(TpricoraForm& w) {
    PricoraRibbon& r = *w.SpkToolbar1;
    std::string look;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             r.OfflineModeButton, r.VATExcemptSmallButton, r.SpkCheckbox1, r.SpkCheckbox2,
             r.StdSpkRadioButton, r.CustSpkRadioButton}) {
      look += b->isChecked() ? "1" : "0";
    }
    look += " fetch " + std::to_string(r.FetchButton->isEnabled());
    look += " image " + std::to_string(r.OfflineModeButton->ImageIndex());
    look += " status " + w.CodedStatus().toStdString();
    look += " network " + std::to_string(w.State().NetworkAvailable);
    look += " probes " + std::to_string(prober.Calls().size());
    look += " recalculations " + std::to_string(w.RecalculationCount());
    look += " plan " + w.DealerDeskSheet->PriceStringGrid->Cell(0, 1).toStdString();
    return look;
  }
};

TEST_F(StateChangeTest, AnAccessibleActionDoesWhatAClickDoes) {
  const std::pair<const char*, Control> controls[] = {
      {"Offline Mode", [](PricoraRibbon& r) { return r.OfflineModeButton; }},
      {"VAT Excempt", [](PricoraRibbon& r) { return r.VATExcemptSmallButton; }},
      {"Local VAT", [](PricoraRibbon& r) { return r.SpkCheckbox1; }},
      {"VIES", [](PricoraRibbon& r) { return r.SpkCheckbox2; }},
      {"Custom Pricing", [](PricoraRibbon& r) { return r.CustSpkRadioButton; }},
      {"Standard Pricing", [](PricoraRibbon& r) { return r.StdSpkRadioButton; }},
  };
  // Each sequence once by clicks and once by accessible actions, each on a
  // window of its own; "Standard Pricing" is already selected at start, so it
  // comes after "Custom Pricing".
  const std::vector<std::vector<int>> sequences = {{0}, {0, 0}, {1}, {2}, {3}, {4}, {4, 5}};
  for (const std::vector<int>& sequence : sequences) {
    std::string names;
    for (int i : sequence) names += std::string(controls[i].first) + "; ";
    SCOPED_TRACE(names);

    TpricoraForm& clicked = Fresh();
    const std::string at_start = Look(clicked);
    for (int i : sequence) {
      controls[i].second(*clicked.SpkToolbar1)->click();
      Settle(clicked);
    }
    const std::string by_click = Look(clicked);
    EXPECT_NE(by_click, at_start);

    TpricoraForm& acted = Fresh();
    for (int i : sequence) {
      QAbstractButton* button = controls[i].second(*acted.SpkToolbar1);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
      ASSERT_NE(accessible, nullptr);
      QAccessibleActionInterface* actions = accessible->actionInterface();
      ASSERT_NE(actions, nullptr);
      const QStringList names = actions->actionNames();
      const QString action = names.contains(QAccessibleActionInterface::toggleAction())
                                 ? QAccessibleActionInterface::toggleAction()
                                 : QAccessibleActionInterface::pressAction();
      ASSERT_TRUE(names.contains(action)) << names.join(", ").toStdString();
      actions->doAction(action);
      Settle(acted);
    }
    EXPECT_EQ(Look(acted), by_click);
  }
}

}  // namespace
}  // namespace pricora::testing
