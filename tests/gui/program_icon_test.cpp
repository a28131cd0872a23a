// The program's icon: the Zorvane logo at the usual window-icon sizes, and the
// main, About and Settings windows showing it once the program sets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>

#include "widgets/imagelist.h"
#include "window_fixture.h"
#include "windows/AboutUnit.h"
#include "windows/settingsformunit.h"

namespace pricora::testing {
namespace {

// The logo's square is this blue; its corners lie outside the artwork.
const QColor kLogoBlue(0x1f, 0x3f, 0x75);

bool HasLogoBlue(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == kLogoBlue) return true;
    }
  }
  return false;
}

TEST(ProgramIconTest, IsTheLogoAtWindowIconSizes) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  // The window offers the sizes of title bars and task bars; a larger one is
  // still drawn when asked for.
  EXPECT_EQ(icon.availableSizes(),
            QList<QSize>({QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)}));
  for (int px : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(px);
    const QImage image = icon.pixmap(px).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(px, px));
    EXPECT_TRUE(HasLogoBlue(image));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(px - 1, 0).alpha(), 0);
  }
}

class WindowIconTest : public WindowTest {
 protected:
  void SetUp() override { QApplication::setWindowIcon(ProgramIcon()); }
  void TearDown() override {
    QApplication::setWindowIcon(QIcon());
    WindowTest::TearDown();
  }
  static QImage Shown(const QWidget& w) { return w.windowIcon().pixmap(32).toImage(); }
};

TEST_F(WindowIconTest, EveryWindowShowsTheProgramIcon) {
  TpricoraForm& main = Start();
  TAboutForm about(ShippedAppDataBlock("www.zorvane.example"), &dialogs, &main);
  Tsettingsform settings(&main, QString::fromStdString((root_ / "pricora.conf").string()));
  const QImage expected = ProgramIcon().pixmap(32).toImage();
  EXPECT_EQ(Shown(main), expected);
  EXPECT_EQ(Shown(about), expected);
  EXPECT_EQ(Shown(settings), expected);
}

}  // namespace
}  // namespace pricora::testing
