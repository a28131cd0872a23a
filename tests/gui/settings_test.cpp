// The Settings window: its four start-up options and the home country, their
// first-start states, that "Save" and Escape only hide it, and that every
// choice is remembered in the config file for the next run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <fstream>

#include "support/sandbox.h"
#include "widgets/checkgroup.h"
#include "windows/settingsformunit.h"

namespace pricora {
namespace {

std::vector<bool> Ticks(const Tsettingsform& form) {
  std::vector<bool> ticks;
  for (int i = 0; i < form.Startup->Count(); ++i) ticks.push_back(form.Startup->Checked(i));
  return ticks;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.setGeometry(100, 80, 900, 600);
    owner.show();
  }
  test_support::TempDir temp{"pricora-settings"};
  const QString config = QString::fromStdString((temp.path() / "pricora.conf").string());
  QWidget owner;
};

TEST_F(SettingsTest, FreshWindowShowsTheStartStates) {
  Tsettingsform form(&owner, config);
  EXPECT_EQ(form.windowTitle(), "Settings");
  EXPECT_EQ(form.size(), QSize(480, 320));
  ASSERT_EQ(form.PageControl1->count(), 3);
  EXPECT_EQ(form.PageControl1->tabText(0), "General");
  EXPECT_EQ(form.PageControl1->tabText(1), "Quote store");
  EXPECT_EQ(form.PageControl1->tabText(2), "Your company");
  EXPECT_EQ(form.Startup->title(), "Startup");
  EXPECT_EQ(form.SaveSettingsButton->text(), "Save");

  const struct {
    const char* caption;
    bool ticked;
  } expected[] = {
      {"Check for update", true},
      {"Download Price Lists (API)", false},
      {"Update VAT (API)", false},
      {"Last Used Tab", false},
  };
  ASSERT_EQ(form.Startup->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form.Startup->Item(i)->text(), expected[i].caption);
    EXPECT_EQ(form.Startup->Checked(i), expected[i].ticked) << expected[i].caption;
    EXPECT_TRUE(form.Startup->Item(i)->isEnabled());
  }
  EXPECT_FALSE(form.isVisible());
}

TEST_F(SettingsTest, SaveHidesAndReopeningKeepsTheTicks) {
  Tsettingsform form(&owner, config);
  form.show();
  QTest::mouseClick(form.Startup->Item(0), Qt::LeftButton);
  for (int i = 1; i < 4; ++i) QTest::mouseClick(form.Startup->Item(i), Qt::LeftButton);
  EXPECT_EQ(Ticks(form), (std::vector<bool>{false, true, true, true}));

  QTest::mouseClick(form.SaveSettingsButton, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  form.show();
  EXPECT_EQ(Ticks(form), (std::vector<bool>{false, true, true, true}));

  // Escape hides it as well; the next run's window shows the same ticks.
  QTest::keyClick(form.Startup->Item(2), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Ticks(form), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(Ticks(Tsettingsform(&owner, config)), (std::vector<bool>{false, true, true, true}));
}

TEST_F(SettingsTest, HomeCountryIsGreeceAtFirstAndRemembered) {
  {
    Tsettingsform form(&owner, config);
    EXPECT_EQ(form.HomeCountryCombo->currentText(), "Greece");
    EXPECT_EQ(form.HomeCountryCombo->count(), 8);
    QSignalSpy changed(&form, &Tsettingsform::HomeCountryChanged);
    form.HomeCountryCombo->setCurrentText("Germany");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "Germany");
  }
  EXPECT_EQ(Tsettingsform(&owner, config).HomeCountryCombo->currentText(), "Germany");
}

TEST_F(SettingsTest, AMissingOrDamagedFileGivesTheFirstStartStates) {
  // Garbage, an unknown country and a tick that is no boolean: all ignored.
  for (const char* text : {"", "\x01\x02[[[\n=\n", "[vat]\nhome_country=Atlantis\n"}) {
    SCOPED_TRACE(text);
    std::ofstream(config.toStdString(), std::ios::binary | std::ios::trunc) << text;
    Tsettingsform form(&owner, config);
    EXPECT_EQ(Ticks(form), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(form.HomeCountryCombo->currentText(), "Greece");
  }
}

TEST_F(SettingsTest, OptionsWithoutAServiceSaySoInTheirTooltips) {
  Tsettingsform form(&owner, config);
  EXPECT_TRUE(form.Startup->Item(0)->toolTip().contains("no update service"));
  EXPECT_TRUE(form.Startup->Item(2)->toolTip().contains("No service publishes VAT rates"));
}

TEST_F(SettingsTest, DialogWithoutTitleButtonsOnTopAndCentredOverTheMainWindow) {
  Tsettingsform form(&owner, config);
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(
      flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
  EXPECT_EQ(form.parentWidget(), &owner);  // owned: no task bar entry of its own
  EXPECT_FALSE(form.isModal());

  form.show();
  EXPECT_EQ(form.frameGeometry().center(), owner.frameGeometry().center());
  form.hide();
  form.move(0, 0);
  form.show();
  EXPECT_EQ(form.frameGeometry().center(), owner.frameGeometry().center());
  EXPECT_TRUE(owner.isEnabled());
}

TEST_F(SettingsTest, SavesPicture) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  Tsettingsform form(&owner, config);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString("%1/settings.png").arg(out)));
  // The page "Quote store", with a connection string refused for its password.
  form.PageControl1->setCurrentIndex(1);
  form.SharedServerRadio->click();
  form.StoreUriEdit->setText("postgresql://sales:secret@db.example:5432/pricora");
  form.UseSharedStore();
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString("%1/settings-store.png").arg(out)));
}

// Where quotes are kept: a connection string is taken only when it can be
// read and holds no password, and the choice is remembered.
TEST_F(SettingsTest, QuoteStoreKeepsAConnectionStringWithoutAPassword) {
  const QString uri = "postgresql://sales@db.example:5432/pricora?sslmode=verify-full";
  {
    Tsettingsform form(&owner, config);
    EXPECT_TRUE(form.ThisComputerRadio->isChecked());
    EXPECT_FALSE(form.StoreUriEdit->isEnabled());
    QSignalSpy changed(&form, &Tsettingsform::QuoteStoreChanged);
    form.SharedServerRadio->click();
    ASSERT_TRUE(form.StoreUriEdit->isEnabled());
    const struct {
      QString typed;
      const char* said;
    } refused[] = {
        {"", "Type the server's connection string first."},
        {"postgresql://sales:secret@db.example/pricora", "holds a password"},
        {"postgresql://db.example/pricora?password=secret", "holds a password"},
        {"db.example/pricora", "is no quote store"},
        {"postgresql://db.example/pricora?nosuchoption=1", "cannot be read"},
    };
    for (const auto& r : refused) {
      form.StoreUriEdit->setText(r.typed);
      EXPECT_FALSE(form.UseSharedStore()) << r.typed.toStdString();
      EXPECT_TRUE(form.StoreNote->text().contains(r.said)) << form.StoreNote->text().toStdString();
    }
    EXPECT_EQ(changed.size(), 0);
    form.StoreUriEdit->setText(uri);
    QTest::keyClick(form.StoreUriEdit, Qt::Key_Return);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), uri);
  }
  {
    Tsettingsform form(&owner, config);
    EXPECT_TRUE(form.SharedServerRadio->isChecked());
    EXPECT_EQ(form.StoreUriEdit->text(), uri);
    QSignalSpy changed(&form, &Tsettingsform::QuoteStoreChanged);
    form.ThisComputerRadio->click();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "");
  }
  EXPECT_TRUE(Tsettingsform(&owner, config).ThisComputerRadio->isChecked());
}

}  // namespace
}  // namespace pricora
