// The Settings window's page "Your company": read from and kept in the quote
// store, its logo copied into the data folder, and a VAT ID of a wrong form
// refused where it is typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "store/sqlitestore.h"
#include "support/files.h"
#include "window_fixture.h"
#include "windows/quotewindow.h"
#include "windows/settingsformunit.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

// Drives the settings form's company page through its own widgets, then asks the quote store
// directly what was kept, so a check does not rest on what the page shows. The main fixture opens
// a store in a temporary folder and hands the form its store, data folder and dialogs before a
// test shows the page. Dialogs are answered by a fake, so a test sets the answer before the click
// or key that needs it. One further test runs the page inside the started program, and another
// saves pictures in a light and a dark palette.
std::string Png(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white, 4));
  // The outline stays inside the picture: a 160 x 60 image gives an ellipse 148 x 48, and the pen
  // of 4 reaches 2 pixels beyond that, still 4 short of the edge.
  painter.drawEllipse(image.rect().adjusted(6, 6, -6, -6));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Holds no zero byte, so it converts to std::string whole. Tests compare the stored logo and its
// copy with it byte for byte, the final line break included.
const char kSvg[] =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" "
    "height=\"40\"><rect width=\"120\" height=\"40\" rx=\"6\" fill=\"#1f6f8b\"/>"
    "<circle cx=\"20\" cy=\"20\" r=\"12\" fill=\"#f2c14e\"/></svg>\n";

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.setGeometry(100, 80, 900, 600);
    owner.show();
    QuoteStore::Opened opened = SqliteQuoteStore::Open((temp.path() / "quotes.sqlite").string(), false);
    // A fatal failure here makes gtest skip the test body, so no test runs with a null store or
    // form.
    ASSERT_TRUE(opened.store) << opened.error;
    store = std::move(opened.store);
    form = std::make_unique<Tsettingsform>(&owner, config);
    form->SetCompanyAccess(Access());
  }

  // The store is looked up at each call, not captured as a pointer. The lambdas hold the fixture's
  // this, so a form given this access must not outlive the fixture.
  CompanyAccess Access() {
    return {[this] { return store.get(); }, [this] { return DataDir(); }, &dialogs};
  }
  // Ends in a slash, so a file name can be appended as it is. The fixture does not create this
  // folder, which lets a test check that a refused logo leaves no trace of it.
  std::string DataDir() const { return (temp.path() / "Data").string() + "/"; }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = temp.path() / name;
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Tells taken from refused by the note's style sheet: empty means the logo was taken, anything
  // else that the note reports a problem. The path must be set before the click, which asks for it
  // at once.
  bool ChooseLogo(const std::string& path) {
    dialogs.open_path = QString::fromStdString(path);
    form->ChooseLogoButton->click();
    return form->CompanyNote->styleSheet().isEmpty();
  }
  std::pair<Company, std::string> Kept() const {
    std::pair<Company, std::string> kept;
    // An empty optional means the load succeeded. EXPECT is used because ASSERT needs a function
    // that returns void.
    EXPECT_EQ(store->LoadCompany(kept.first, kept.second), std::nullopt);
    return kept;
  }

  // Members are destroyed in reverse order: the form goes first, while the store, the dialogs and
  // the owner it was given still exist, and the folder under the open database goes last. Keep
  // that order when adding members.
  test_support::TempDir temp{"pricora-company"};
  const QString config = QString::fromStdString((temp.path() / "pricora.conf").string());
  QWidget owner;
  FakeDialogs dialogs;
  std::unique_ptr<QuoteStore> store;
  std::unique_ptr<Tsettingsform> form;
};

TEST_F(CompanyTest, TheCompanyAndItsLogoRoundTripThroughTheStore) {
  form->ShowCompanyPage();
  ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
  EXPECT_TRUE(form->CompanyNameEdit->isEnabled());
  // Nothing has been kept yet, so 30 is the validity offered for a store without a company.
  EXPECT_EQ(form->ValidityDaysSpin->value(), 30);
  EXPECT_FALSE(form->ApplyCompanyButton->isEnabled());

  QTest::keyClicks(form->CompanyNameEdit, "Hollen Web GmbH");
  // The two line breaks at the end are dropped on the way to the store, while the one inside the
  // address stays.
  form->CompanyAddressEdit->setPlainText("Hafenstr. 4\n20457 Hamburg\n\n");
  // Lower case, a space and dots are accepted while typing; the store and, after Apply, the field
  // itself hold DE123456789.
  QTest::keyClicks(form->CompanyVatEdit, "de 123.456.789");
  QTest::keyClicks(form->CompanyPhoneEdit, "+49 40 123456");
  QTest::keyClicks(form->CompanyEmailEdit, "sales@hollen.example");
  QTest::keyClicks(form->CompanyWebEdit, "hollen.example");
  form->CompanyTermsEdit->setPlainText("Payment within 14 days.");
  form->ValidityDaysSpin->setValue(45);
  const std::string png = Png(160, 60, QColor(31, 111, 139));
  ASSERT_TRUE(ChooseLogo(Write("logo.png", png)));
  ASSERT_EQ(dialogs.open_questions.size(), 1u);
  EXPECT_TRUE(dialogs.open_questions[0].filter.contains("*.svg"));
  EXPECT_FALSE(form->LogoPreview->pixmap().isNull());
  EXPECT_TRUE(form->CompanyModified());
  form->ApplyCompanyButton->click();
  EXPECT_FALSE(form->CompanyModified());

  const auto [company, logo] = Kept();
  Company expected;
  expected.name = "Hollen Web GmbH";
  expected.address = "Hafenstr. 4\n20457 Hamburg";
  expected.vat_id = "DE123456789";
  expected.phone = "+49 40 123456";
  expected.email = "sales@hollen.example";
  expected.web = "hollen.example";
  // The kept name is fixed apart from its ending, which follows the picture's kind: logo.png
  // becomes company-logo.png.
  expected.logo = "company-logo.png";
  expected.terms = "Payment within 14 days.";
  expected.validity_days = 45;
  EXPECT_EQ(company, expected);
  EXPECT_EQ(logo, png);
  EXPECT_EQ(form->CompanyVatEdit->text(), "DE123456789");
  EXPECT_EQ(test_support::ReadFile(DataDir() + "company-logo.png"), png);

  // Another computer of the team: the page shows what the store keeps, and
  // the logo reaches its data folder.
  fs::remove(DataDir() + "company-logo.png");
  // The copy was just removed, so the file found below can only have been written again from the
  // bytes in the store when this form showed its page.
  Tsettingsform other(&owner, config);
  other.SetCompanyAccess(Access());
  other.ShowCompanyPage();
  EXPECT_EQ(other.CompanyNameEdit->text(), "Hollen Web GmbH");
  EXPECT_EQ(other.CompanyAddressEdit->toPlainText(), "Hafenstr. 4\n20457 Hamburg");
  EXPECT_EQ(other.ValidityDaysSpin->value(), 45);
  EXPECT_FALSE(other.LogoPreview->pixmap().isNull());
  EXPECT_FALSE(other.CompanyModified());
  EXPECT_EQ(test_support::ReadFile(DataDir() + "company-logo.png"), png);
  other.hide();

  // A logo of another kind replaces the old file; Remove leaves none.
  ASSERT_TRUE(ChooseLogo(Write("logo.svg", kSvg)));
  ASSERT_TRUE(form->ApplyCompany());
  EXPECT_EQ(Kept().first.logo, "company-logo.svg");
  EXPECT_EQ(test_support::ReadFile(DataDir() + "company-logo.svg"), kSvg);
  // The ending changed from png to svg, so the new file does not overwrite the old one; the old
  // one has to be deleted.
  EXPECT_FALSE(fs::exists(DataDir() + "company-logo.png"));
  form->RemoveLogoButton->click();
  EXPECT_EQ(form->LogoPreview->text(), "No logo");
  ASSERT_TRUE(form->ApplyCompany());
  // Everything but the logo must survive its removal: the expected value is the earlier company
  // with the logo's name cleared, paired with no bytes.
  EXPECT_EQ(Kept(), (std::pair<Company, std::string>{[&] {
              Company c = expected;
              c.logo.clear();
              return c;
            }(), ""}));
  EXPECT_FALSE(fs::exists(DataDir() + "company-logo.svg"));
}

TEST_F(CompanyTest, ALogoOverTwoMegabytesOrOfAnotherKindIsRefused) {
  form->ShowCompanyPage();
  // A PNG padded after its end still is one: the limit counts the file.
  std::string at_limit = Png(40, 40, Qt::darkGreen);
  at_limit.resize(kLogoLimit, '\0');
  // Exactly one byte over the limit. With at_limit taken and this refused, the limit is fixed as
  // inclusive.
  std::string over = at_limit + '\0';
  const struct {
    const char* name;
    std::string bytes;
    bool taken;
    const char* said;
  } cases[] = {
      {"full.png", at_limit, true, "Apply keeps the new logo"},
      {"over.png", over, false, "larger than 2 MB"},
      {"notes.png", "just some text\n", false, "no PNG, JPEG or SVG"},
      {"logo.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", false, "no PNG, JPEG or SVG"},
      {"broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", false, "no PNG, JPEG or SVG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the logo an earlier case left, so the check of the Remove button below speaks for this
    // case alone. With no logo the button is disabled and click() does nothing.
    form->RemoveLogoButton->click();
    EXPECT_EQ(ChooseLogo(Write(c.name, c.bytes)), c.taken);
    EXPECT_TRUE(form->CompanyNote->text().contains(c.said)) << form->CompanyNote->text().toStdString();
    EXPECT_EQ(form->RemoveLogoButton->isEnabled(), c.taken);
  }
  // Nothing refused reached the store or the data folder.
  form->RemoveLogoButton->click();
  // With the logo taken from full.png removed again, the page equals the empty store, so there is
  // nothing left to apply.
  EXPECT_FALSE(form->CompanyModified());
  EXPECT_EQ(Kept().second, "");
  EXPECT_FALSE(fs::exists(DataDir()));
}

TEST_F(CompanyTest, AVatIdOfAWrongFormIsSaidWhereTypedAndNeverKept) {
  form->ShowCompanyPage();
  QTest::keyClicks(form->CompanyNameEdit, "Hollen Web GmbH");
  // Two digits are too few for a German VAT ID, which has nine. The prefix alone settles which
  // country the message names.
  QTest::keyClicks(form->CompanyVatEdit, "DE12");
  EXPECT_TRUE(form->CompanyVatProblem->isVisibleTo(form.get()));
  EXPECT_TRUE(form->CompanyVatProblem->text().contains("Germany")) << form->CompanyVatProblem->text().toStdString();
  EXPECT_FALSE(form->ApplyCompanyButton->isEnabled());
  // Called directly as well, since the disabled button would hide an ApplyCompany that accepts the
  // wrong ID.
  EXPECT_FALSE(form->ApplyCompany());
  // The window's Save keeps it open on the page; Escape asks, and Cancel
  // keeps it open too.
  form->PageControl1->setCurrentIndex(0);
  // Clicked from the first page, so the check below shows that the form itself turns back to the
  // page with the problem.
  form->SaveSettingsButton->click();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
  dialogs.save_answer = Dialogs::SaveAnswer::kCancel;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(dialogs.save_discard_questions.size(), 1u);
  // The name typed was valid, yet it is not kept either: one wrong field holds back the whole
  // company.
  EXPECT_EQ(Kept().first, Company{});

  form->CompanyVatEdit->clear();
  // Greek VAT IDs begin with EL, not with the country code GR.
  QTest::keyClicks(form->CompanyVatEdit, "el 123 456 789");
  EXPECT_FALSE(form->CompanyVatProblem->isVisibleTo(form.get()));
  EXPECT_TRUE(form->ApplyCompanyButton->isEnabled());
  // No Apply comes before this: Save keeps the company itself and then hides the window.
  form->SaveSettingsButton->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Kept().first.vat_id, "EL123456789");
}

TEST_F(CompanyTest, AStoreThatCannotBeUsedIsSaidOnThePage) {
  // Takes the place of the access given in SetUp, and does so before the page is first shown.
  form->SetCompanyAccess({[] { return static_cast<QuoteStore*>(nullptr); },
                          [this] { return DataDir(); }, &dialogs});
  form->ShowCompanyPage();
  EXPECT_TRUE(form->CompanyNote->text().contains("cannot be used"));
  EXPECT_FALSE(form->CompanyNameEdit->isEnabled());
  EXPECT_FALSE(form->ChooseLogoButton->isEnabled());
  EXPECT_FALSE(form->ApplyCompanyButton->isEnabled());
  // Nothing to keep: Save only hides the window.
  form->SaveSettingsButton->click();
  EXPECT_FALSE(form->isVisible());
}

// A suite of its own, because gtest allows one fixture class per suite and this test needs
// WindowTest instead of CompanyTest.
class CompanyProgramTest : public WindowTest {};

// As the program wires it, the page keeps the company in the store the Quote
// window uses, and the logo in the program's data folder.
TEST_F(CompanyProgramTest, ThePageUsesTheQuoteWindowsStore) {
  MakeDocuments();
  ProgramWindows windows(TestSettings(), kProgram, &dialogs, &prober);
  windows.main.show();
  // Start-up goes on after show(), so the settings are opened only once it has ended.
  ASSERT_TRUE(WaitUntil([&] { return !windows.main.StartingUp(); }));
  Tsettingsform& settings = windows.Settings();
  settings.ShowCompanyPage();
  ASSERT_TRUE(settings.CompanyNameEdit->isEnabled()) << settings.CompanyNote->text().toStdString();
  QTest::keyClicks(settings.CompanyNameEdit, "Hollen Web GmbH");
  const fs::path logo = root_ / "logo.svg";
  std::ofstream(logo, std::ios::binary) << kSvg;
  ASSERT_TRUE(settings.TakeLogo(QString::fromStdString(logo.string())));
  ASSERT_TRUE(settings.ApplyCompany());

  Company company;
  std::string bytes;
  // Read through the Quote window's own store, so what the page applied must have arrived there.
  ASSERT_EQ(windows.main.QuoteForm->Store()->LoadCompany(company, bytes), std::nullopt);
  EXPECT_EQ(company.name, "Hollen Web GmbH");
  EXPECT_EQ(bytes, kSvg);
  EXPECT_EQ(ReadData("company-logo.svg"), kSvg);
}

TEST_F(CompanyTest, CompanyPageSavesPicture) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  owner.setGeometry(0, 0, 1024, 768);
  form->ShowCompanyPage();
  QTest::keyClicks(form->CompanyNameEdit, "Hollen Web GmbH");
  form->CompanyAddressEdit->setPlainText("Hafenstr. 4\n20457 Hamburg\nGermany");
  QTest::keyClicks(form->CompanyVatEdit, "DE123456789");
  QTest::keyClicks(form->CompanyPhoneEdit, "+49 40 123456");
  QTest::keyClicks(form->CompanyEmailEdit, "sales@hollen.example");
  QTest::keyClicks(form->CompanyWebEdit, "www.hollen.example");
  form->CompanyTermsEdit->setPlainText("Payment within 14 days of the invoice.\nPrices per month.");
  ChooseLogo(Write("logo.svg", kSvg));
  form->ApplyCompany();
  // Lets pending layout and paint events run before the form is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(form->grab().save(QString("%1/settings-company.png").arg(out)));

  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
  // Must follow the calls above: setColor without a group sets the disabled colours too and would
  // overwrite these greys.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
  }
  // The palette belongs to the whole application, so it is put back at the end for the tests that
  // follow. The check in between is an EXPECT, so a failed save still reaches that line.
  const QPalette light = QApplication::palette();
  QApplication::setPalette(dark);
  QApplication::processEvents();
  form->CompanyVatEdit->clear();
  // Five digits instead of nine, so the dark picture includes the message about the VAT ID.
  QTest::keyClicks(form->CompanyVatEdit, "DE12345");
  QApplication::processEvents();
  EXPECT_TRUE(form->grab().save(QString("%1/settings-company-dark.png").arg(out)));
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace pricora::testing
