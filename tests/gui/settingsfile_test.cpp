// The settings file is outside input and a shared resource: a remembered place
// the screens cannot hold starts the window afresh, the file is read once and
// written only when a value changes, an oversized one is ignored, and a file
// that cannot be written is said once.
#include <QAction>
#include <QDataStream>
#include <QIODevice>
#include <QSettings>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <fstream>
#include <sys/stat.h>

#include "base/windowplace.h"
#include "widgets/ribbon.h"
#include "widgets/userconfig.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

// A blob in the layout Qt writes, with the given rectangles.
QByteArray Blob(QRect frame, QRect normal, QRect geometry, quint8 maximized = 0) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_4_0);
  out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0)
      << maximized << quint8(0) << qint32(800) << geometry;
  return bytes;
}

class SettingsFileTest : public WindowTest {
 protected:
  std::filesystem::path ConfigFile() const {
    return root_ / "home" / ".config" / "Zorvane" / "pricora.conf";
  }
  void WriteConfig(const std::string& text) {
    std::filesystem::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile(), std::ios::binary | std::ios::trunc) << text;
  }
  // What QSettings writes for `blob` under [window].
  void WriteGeometry(const QByteArray& blob) {
    std::filesystem::create_directories(ConfigFile().parent_path());
    QSettings(QString::fromStdString(ConfigFile().string()), QSettings::IniFormat)
        .setValue("window/geometry", blob);
  }
  TpricoraForm& Restart() {
    window->close();
    window.reset();
    return Start();
  }
  static ino_t Inode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(SettingsFileTest, ThePlaceQtSavesIsReadBackAsItWas) {
  TpricoraForm& w = Start();
  w.setGeometry(20, 50, 760, 500);
  const QByteArray blob = w.saveGeometry();
  const auto place = ReadSavedWindowPlace(std::string_view(blob.constData(), blob.size()));
  ASSERT_TRUE(place);
  EXPECT_EQ(place->geometry, (PlaceRect{20, 50, 760, 500}));
  EXPECT_FALSE(place->maximized);
  // One byte less or more is no longer what Qt wrote.
  EXPECT_FALSE(ReadSavedWindowPlace(std::string_view(blob.constData(), blob.size() - 1)));
  EXPECT_FALSE(ReadSavedWindowPlace(std::string(blob.constData(), blob.size()) + "x"));

  // A place that fits comes back exactly.
  EXPECT_EQ(Restart().geometry(), QRect(20, 50, 760, 500));
}

TEST_F(SettingsFileTest, APlaceTheScreenCannotHoldStartsAtTheFirstStartSizeCentred) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect fits(20, 50, 760, 500);
  const QByteArray whole = Blob(fits, fits, fits);
  const QRect huge(0, 0, 1000000000, 1000000000);
  const QRect larger(0, 0, screen.width() + 3200, screen.height() + 2400);
  const QRect off(screen.right() - 760 + 96, 50, 760, 500);  // 95 px over the edge
  const QRect inverted(QPoint(780, 550), QPoint(20, 50));
  const struct {
    const char* name;
    QByteArray blob;
  } cases[] = {
      {"1e9 pixels", Blob(huge, huge, huge)},
      {"larger than the screen", Blob(larger, larger, larger)},
      {"partly off the screen", Blob(off, off, off)},
      {"normal place off the screen", Blob(fits, off, fits, 1)},
      {"inverted", Blob(inverted, inverted, inverted)},
      {"cut short", whole.left(whole.size() - 5)},
      {"client area outside its frame", Blob(fits, fits, QRect(500, 400, 760, 500))},
  };
  const QSize first_start = TpricoraForm::kFirstStartSize;
  const QPoint centred =
      screen.topLeft() + QPoint(std::max(0, (screen.width() - first_start.width()) / 2),
                                std::max(0, (screen.height() - first_start.height()) / 2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGeometry(c.blob);
    TpricoraForm& w = Start();
    EXPECT_EQ(w.size(), first_start);
    EXPECT_EQ(w.frameGeometry().topLeft(), centred);
    EXPECT_FALSE(w.isMaximized());
    window.reset();
  }
  // The whole blob of the same place is taken.
  WriteGeometry(whole);
  EXPECT_EQ(Start().geometry(), fits);
}

TEST_F(SettingsFileTest, TheFileIsWrittenOnlyWhenAValueChanges) {
  Start().SpkToolbar1->VATPopMenu->actions()[7]->trigger();
  window->setGeometry(20, 50, 760, 500);
  Restart();
  const ino_t written = Inode(ConfigFile());
  ASSERT_NE(written, 0u);
  // Nothing changed in this run (the country chosen is the one it has):
  // closing it leaves the file alone.
  window->SpkToolbar1->VATPopMenu->actions()[7]->trigger();
  Restart();
  EXPECT_EQ(Inode(ConfigFile()), written);
}

TEST_F(SettingsFileTest, AFileOverAMegabyteIsIgnoredAndReplacedAtTheNextChange) {
  std::string big = "[vat]\ncountry=Spain\n[pad]\n";
  while (big.size() <= static_cast<size_t>(kUserConfigLimit)) big += "k" + std::to_string(big.size()) + "=x\n";
  WriteConfig(big);
  TpricoraForm& w = Start();
  EXPECT_EQ(w.State().SelectedVATCountry, 3);  // the first-start country, not Spain
  w.SpkToolbar1->VATPopMenu->actions()[7]->trigger();
  EXPECT_LT(std::filesystem::file_size(ConfigFile()), 4096u);
  EXPECT_EQ(Restart().State().SelectedVATCountry, 7);
}

TEST_F(SettingsFileTest, SettingsThatCannotBeKeptAreSaidOnceAndStillHoldForTheRun) {
  // Where the folder should be is a file: nobody, root included, can write there.
  std::filesystem::create_directories(ConfigFile().parent_path().parent_path());
  std::ofstream(ConfigFile().parent_path()) << "not a folder";
  TpricoraForm& w = Start();
  w.SpkToolbar1->VATPopMenu->actions()[7]->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.Status());
  EXPECT_NE(w.Status()->text.find("Your settings cannot be kept"), std::string::npos)
      << w.Status()->text;
  EXPECT_EQ(w.State().SelectedVATCountry, 7);
  w.ClearStatus();
  w.SpkToolbar1->VATPopMenu->actions()[5]->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(!w.Status() || w.Status()->text.find("cannot be kept") == std::string::npos);
  EXPECT_EQ(w.State().SelectedVATCountry, 5);
}

}  // namespace
}  // namespace pricora::testing
