// The About window: its texts from the application data or the version record,
// the logo, Escape, its place over the owner and the two link buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "support/sandbox.h"
#include "window_fixture.h"
#include "windows/AboutUnit.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

// Expected both with the shipped data and without an "ABAP" record, so the two sources must agree
// on this text word for word.
const char* const kDescription =
    "Computes the cost of reselling Zorvane services, with fees and VAT, for all supported "
    "countries.";

// Gives each test its own folder tree, a shown owner window and a recorder for opened links. Forms
// are locals of the test body, so they are destroyed before the owner; the unique_ptr may
// therefore hold a form that also has a Qt parent, which would otherwise delete it a second time.
class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.setGeometry(100, 80, 900, 600);
    owner.show();
  }

  // `block` is the raw application data, or nullopt to make the form look elsewhere for its texts.
  // The form keeps its ties to `dialogs` and `owner`, so it must not outlive the fixture.
  std::unique_ptr<TAboutForm> Make(const AppDataBlock& block) {
    return std::make_unique<TAboutForm>(AppDataSource(block, Program()), &dialogs, &owner);
  }
  std::string Program() const { return (program_dir_ / "pricora").string(); }
  std::unique_ptr<TAboutForm> MakeShipped() {
    return Make(ShippedAppDataBlock("www.zorvane.example"));
  }
  // Binary mode keeps line ends exactly as given. The temporary stream closes at the end of its
  // statement, so the text is on disk before the next form is made.
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Declared first because the paths and the sandbox below are initialised from it, and so
  // destroyed after them.
  test_support::TempDir temp_{"pricora-about"};
  const fs::path root_ = temp_.path();
  const fs::path cwd_ = root_ / "cwd";
  const fs::path program_dir_ = root_ / "bin";
  test_support::ProcessSandbox sandbox_{root_ / "home", cwd_};
  FakeDialogs dialogs;
  QWidget owner;
};

TEST_F(AboutTest, ShippedDataFillsEveryText) {
  auto about = MakeShipped();
  EXPECT_EQ(about->AboutCorpLabel->text(), "Zorvane");
  EXPECT_EQ(about->AboutTagLabel->text(), "Hosting, storage and mail your customers can count on.");
  EXPECT_EQ(about->AboutAppNameLabel->text(), "Zorvane Reseller Price Calculator");
  EXPECT_EQ(about->AboutAppVersionLabel->text(), "v1.1.5.35");
  EXPECT_EQ(about->AboutAppDescLabel->text(), kDescription);
  EXPECT_EQ(about->AboutPortalButton->text(), "Zorvane Portal");
  EXPECT_EQ(about->AboutMoreButton->text(), "More Information");
  EXPECT_EQ(about->windowTitle(),
            "Zorvane - Hosting, storage and mail your customers can count on.");
  EXPECT_EQ(about->CopyrightLabel->text(), "\u00a9 2026 zorvane, www.zorvane.example");
  // A program built for another site names that site, as its buttons open it.
  EXPECT_EQ(Make(ShippedAppDataBlock("partners.acme.example:8443"))->CopyrightLabel->text(),
            "\u00a9 2026 zorvane, partners.acme.example:8443");
  // isHidden rather than isVisible: the form has not been shown yet, so its children would count
  // as not visible even when nothing hid them.
  EXPECT_FALSE(about->AboutMoreButton->isHidden());
  EXPECT_FALSE(about->AboutPortalButton->isHidden());
  EXPECT_EQ(about->AboutLogoImage->pixmap().size(), QSize(128, 128));
  EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutTest, MissingRecordsFallBackToTheVersionRecord) {
  // Without record "ABAP": the application's texts from the version record, and
  // no "More Information" button since there is no product link.
  auto about = Make(
      "zorvane,pricora,1.0.0.0\r\nABCO,title,Zorvane,link,https://site.example,"
      "tag,Tag* with a comma");
  EXPECT_EQ(about->AboutAppNameLabel->text(), "Zorvane Calculator");
  EXPECT_EQ(about->AboutAppDescLabel->text(), kDescription);
  // Commas separate the fields of a record, so a comma inside a value is written as "*" and turned
  // back when read.
  EXPECT_EQ(about->AboutTagLabel->text(), "Tag, with a comma");
  EXPECT_EQ(about->windowTitle(), "Zorvane - Tag, with a comma");
  EXPECT_TRUE(about->AboutMoreButton->isHidden());
  EXPECT_FALSE(about->AboutPortalButton->isHidden());

  // No block and no configuration file: everything from the version record.
  about = Make(std::nullopt);
  EXPECT_EQ(about->AboutCorpLabel->text(), "Zorvane");
  // Capitalised unlike the shipped tag line, which shows that this text comes from the version
  // record.
  EXPECT_EQ(about->AboutTagLabel->text(), "Hosting, Storage and Mail Your Customers Can Count On.");
  EXPECT_EQ(about->AboutAppNameLabel->text(), "Zorvane Calculator");
  // The caption is set even though the button stays hidden for want of a link.
  EXPECT_EQ(about->AboutPortalButton->text(), "Zorvane Portal");
  EXPECT_TRUE(about->AboutMoreButton->isHidden());
  EXPECT_TRUE(about->AboutPortalButton->isHidden());

  // No block, but a configuration file in the working folder stands in for it.
  Write(cwd_ / "pricora.config", "x,y,1\nABCO,title,Acme,tag,Fast\nABAP,title,Calc\n");
  about = Make(std::nullopt);
  EXPECT_EQ(about->AboutCorpLabel->text(), "Acme");
  EXPECT_EQ(about->AboutAppNameLabel->text(), "Calc");
  // The caption is made from the company title: "Acme" gives "Acme Portal".
  EXPECT_EQ(about->AboutPortalButton->text(), "Acme Portal");
  EXPECT_EQ(about->windowTitle(), "Acme - Fast");
}

TEST_F(AboutTest, LogoFromTheWorkingFolderOnly) {
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::red);
  // Beside the program file it does not count.
  fs::create_directories(program_dir_);
  // Asserted, since without the file the next check would pass without testing anything.
  ASSERT_TRUE(small.save(QString::fromStdString((program_dir_ / "logo.png").string())));
  EXPECT_EQ(MakeShipped()->AboutLogoImage->pixmap().size(), QSize(128, 128));

  ASSERT_TRUE(small.save(QString::fromStdString((cwd_ / "logo.png").string())));
  // Copied out because the form is a temporary that is gone after this statement.
  const QPixmap logo = MakeShipped()->AboutLogoImage->pixmap();
  EXPECT_EQ(logo.size(), QSize(40, 30));
  EXPECT_EQ(logo.toImage().pixelColor(5, 5), QColor(Qt::red));

  // A file that is no picture leaves the built-in logo.
  Write(cwd_ / "logo.png", "not a picture");
  EXPECT_EQ(MakeShipped()->AboutLogoImage->pixmap().size(), QSize(128, 128));
}

TEST_F(AboutTest, EscapeHidesWhicheverControlHasTheFocus) {
  auto about = MakeShipped();
  for (QWidget* target :
       std::initializer_list<QWidget*>{about->AboutPortalButton, about->AboutMoreButton,
                                       about->AboutAppDescLabel, about.get()}) {
    about->show();
    // Keys go straight to each control, and neither a letter nor Return may close the window; only
    // then is Escape tried.
    QTest::keyClick(target, Qt::Key_A);
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_TRUE(about->isVisible()) << target->objectName().toStdString();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible()) << target->objectName().toStdString();
  }
  // Hidden, not destroyed: shown again with the same texts.
  about->show();
  EXPECT_EQ(about->AboutAppVersionLabel->text(), "v1.1.5.35");
}

TEST_F(AboutTest, ToolWindowCentredOverItsOwnerWhenShown) {
  auto about = MakeShipped();
  EXPECT_TRUE(about->windowFlags() & Qt::Tool);
  EXPECT_EQ(about->parentWidget(), &owner);
  EXPECT_EQ(about->size(), QSize(500, 300));
  EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(about->Panel1->geometry(), QRect(0, 240, 500, 60));
  EXPECT_EQ(about->Panel1->palette().color(QPalette::Window), QColor(71, 145, 214));

  about->show();
  // Without window borders the owner spans x 100 to 999 and y 80 to 679, so a 500 by 300 form
  // lands at (300, 230) and both centres are (549, 379).
  EXPECT_EQ(about->frameGeometry().center(), owner.frameGeometry().center());
  // Moved away and shown again: back over the owner.
  about->hide();
  // Form and owner both move while the form is hidden, so only centring anew on each show can
  // pass.
  about->move(0, 0);
  owner.move(300, 200);
  about->show();
  EXPECT_EQ(about->frameGeometry().center(), owner.frameGeometry().center());
}

TEST_F(AboutTest, ButtonsOpenTheirLinks) {
  auto about = MakeShipped();
  about->show();
  QTest::mouseClick(about->AboutMoreButton, Qt::LeftButton);
  QTest::mouseClick(about->AboutPortalButton, Qt::LeftButton);
  // Links are compared in the order of the clicks, the product page first.
  EXPECT_EQ(dialogs.opened, (std::vector<QString>{"https://www.zorvane.example/software/pricora",
                                                  "https://www.zorvane.example"}));

  // Only web addresses reach the browser.
  dialogs.opened.clear();
  about = Make("h,a,1\r\nABCO,title,Z,link,file:///etc/passwd\r\nABAP,link,/usr/bin/xterm");
  // The handlers are called directly, so the refusal is tested whether or not the buttons are
  // shown.
  about->AboutMoreButtonClick();
  about->AboutPortalButtonClick();
  EXPECT_TRUE(dialogs.opened.empty());
}

TEST_F(AboutTest, SavesPicture) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  auto about = MakeShipped();
  about->show();
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(about->grab().save(QString("%1/about.png").arg(out)));
}

}  // namespace
}  // namespace pricora::testing
