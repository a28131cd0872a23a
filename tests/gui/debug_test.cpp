// The hidden debug sheet: unlocked by double-clicks on the Dealerdesk input
// strip, it writes the installation's facts to the Debug page.
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>

#include "window_fixture.h"

namespace pricora::testing {
namespace {

class DebugTest : public WindowTest {
 protected:
  // Two library names that no system has give the SSL lines an empty path, so the expected block
  // is the same on any machine. The Dealerdesk page is brought forward and its events are
  // processed before a test takes positions from the strip's geometry.
  TpricoraForm& StartWithoutLibraries() {
    DeploymentSettings settings = TestSettings();
    settings.TlsLibraryNames = {"libpricora-absent-a.so.9", "libpricora-absent-b.so.9"};
    TpricoraForm& w = Start(settings);
    w.SelectPage(1);
    QApplication::processEvents();
    return w;
  }
  static void DoubleClick(QWidget* widget, QPoint at) {
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  }
};

TEST_F(DebugTest, TheSeventhDoubleClickOnTheStripAttachesTheMenu) {
  TpricoraForm& w = StartWithoutLibraries();
  QWidget* strip = w.DealerDeskSheet->Panel3;
  // Five pixels in from the right edge, at half height. The next check proves that no child covers
  // the point, so a double-click there belongs to the strip.
  const QPoint empty_part(strip->width() - 5, strip->height() / 2);
  ASSERT_EQ(strip->childAt(empty_part), nullptr);
  // Double-clicks on the inputs are theirs, not the strip's.
  for (QSpinBox* spin : {w.DealerDeskSheet->clientSpinEdit, w.DealerDeskSheet->dbSpinEdit}) {
    // Eight is one more than the seven that unlock, so a count that wrongly included these would
    // show.
    for (int i = 0; i < 8; ++i) DoubleClick(spin, spin->rect().center());
  }
  // These events go to the strip itself, at a point inside the geometry of sitesSpinEdit. The
  // receiver alone does not tell them from real strip clicks, so the position has to.
  for (int i = 0; i < 8; ++i) {
    DoubleClick(strip, w.DealerDeskSheet->sitesSpinEdit->geometry().center());
  }
  EXPECT_EQ(w.State().DebugUnlockClicks, 0);

  // Both sides of the limit are checked: after six the count stands at 6 with no menu and the
  // default policy, and the seventh brings the menu and the custom policy together.
  for (int i = 1; i <= 6; ++i) DoubleClick(strip, empty_part);
  EXPECT_EQ(w.State().DebugUnlockClicks, 6);
  EXPECT_EQ(w.DealerDeskSheet->StripMenu(), nullptr);
  EXPECT_EQ(strip->contextMenuPolicy(), Qt::DefaultContextMenu);
  DoubleClick(strip, empty_part);
  ASSERT_NE(w.DealerDeskSheet->StripMenu(), nullptr);
  EXPECT_EQ(strip->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(w.DealerDeskSheet->StripMenu()->actions().at(0)->text(), "Enable Debug");
  DoubleClick(strip, empty_part);  // attaching again changes nothing
  EXPECT_EQ(w.DealerDeskSheet->StripMenu()->actions().size(), 1);
}

TEST_F(DebugTest, EnableDebugAppendsTheSameBlockEachTime) {
  TpricoraForm& w = StartWithoutLibraries();
  for (int i = 0; i < 7; ++i) w.Panel3DblClick();
  QAction* enable = w.DealerDeskSheet->StripMenu()->actions().at(0);
  enable->trigger();
  const QString home = QString::fromStdString((root_ / "home").string());
  // The tests find the modules in the build folder, one up from theirs.
  const QString modules = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
  // Nineteen lines with no line break after the last. The two libraries stand at indexes 11 and
  // 12, which the SSL test below relies on.
  const QStringList block = {
      "pricora | pricora | 1.1.5.35",
      "/opt/pricora",
      "",
      "--OS Profiles:",
      "ARP: " + home + "/Documents/Zorvane/",
      "UDF: " + home + "/Documents/",
      "ADP: " + home + "/Documents/Zorvane/pricora/Data/",
      "AP: " + home + "/Documents/Zorvane/pricora/",
      "SP: " + home + "/Documents/Zorvane/pricora/",
      "",
      "--SSL",
      "libpricora-absent-a.so.9 | ",
      "libpricora-absent-b.so.9 | ",
      "",
      "--Modules",
      "libpricora-adapters.so | " + modules + "/libpricora-adapters.so | whole",
      "libpricora-pq.so | " + modules + "/libpricora-pq.so | whole",
      "libpricora-print.so | " + modules + "/libpricora-print.so | whole",
      "libpricora-sqlite.so | " + modules + "/libpricora-sqlite.so | whole",
  };
  EXPECT_EQ(w.DebugSheet->DebugMemo->toPlainText().split('\n'), block);
  EXPECT_EQ(w.PageControl1->currentIndex(), 1);  // the Debug page is not brought forward

  enable->trigger();
  // The second block follows directly, without a separating line: 38 lines in all.
  EXPECT_EQ(w.DebugSheet->DebugMemo->toPlainText().split('\n'), block + block);
  // Runs after the check of the current page, because it switches to page 6 itself.
  if (const char* out = std::getenv("PRICORA_SCREENSHOT_DIR"); out != nullptr && *out != '\0') {
    w.SelectPage(6);
    QApplication::processEvents();
    w.grab().save(QString(out) + "/debug.png");
  }
}

TEST_F(DebugTest, TheSslLinesNameWhereTheLibrariesAreFound) {
  TpricoraForm& w = Start();  // the program's own libssl.so.3 and libcrypto.so.3
  for (int i = 0; i < 7; ++i) w.Panel3DblClick();
  w.MenuItem1Click();
  const QStringList lines = w.DebugSheet->DebugMemo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 19);
  // The folder differs between systems, so just the start of an absolute path is required.
  EXPECT_TRUE(lines[11].startsWith("libssl.so.3 | /")) << lines[11].toStdString();
  EXPECT_TRUE(lines[12].startsWith("libcrypto.so.3 | /")) << lines[12].toStdString();
}

}  // namespace
}  // namespace pricora::testing
