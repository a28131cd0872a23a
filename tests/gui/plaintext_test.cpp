// Text from a price list or the application data is shown as it stands in
// every window, page and message: a link in it is no link, and a file named in
// an image tag is never opened. The file is a FIFO that notices being opened;
// a window that opened it would otherwise wait for a writer for ever.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "window_fixture.h"
#include "windows/AboutUnit.h"
#include "windows/pricechangesform.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

// A FIFO that tells whether anything opened it for reading. A watcher plays
// the writer: once a reader waits, it notes that and lets the reader go on
// with an empty file, so a fault shows as a failed check, not as a hang.
class FifoWatch {
 public:
  explicit FifoWatch(const fs::path& path) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    watcher_ = std::thread([this] {
      while (!stop_) {
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          opened_ = true;
          close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~FifoWatch() {
    stop_ = true;
    watcher_.join();
  }
  bool Opened() const { return opened_; }

 private:
  fs::path path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

// What a label shows a reader: its text as it stands when Qt takes it for
// plain text, else what its rich-text rendering leaves of it.
std::string ShownText(const QLabel* label) {
  const QString text = label->text();
  const Qt::TextFormat format = label->textFormat();
  if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) {
    return text.toStdString();
  }
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText().toStdString();
}

// Paints `widget` and everything on it, as showing it on a screen does.
void Paint(QWidget* widget) {
  QApplication::processEvents();
  (void)widget->grab();
}

class OutsideTextTest : public WindowTest {
 protected:
  const fs::path fifo_path_ = root_ / "fifo";
  const std::string link_ = "<a href=file:///etc/hosts>GO</a>";
  const std::string image_ = "<img src=" + fifo_path_.string() + ">";
};

TEST_F(OutsideTextTest, PagesShowPriceListTextAsItStands) {
  FifoWatch fifo(fifo_path_);
  MakeDocuments();
  WriteData("dealerdesk.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n" + image_ +
                ",2.5,12,4,12,10,1\r\nShared," + link_ + ",12,4,12,10,1\r\n");
  WriteData("stravo.csv", "serversize,S1," + image_ + "," + link_ +
                              ",10,27,50,96\nstoragesize,T1," + image_ + ",5,14,27,50\naddon,-," +
                              image_ + ",-,S1,3,8,15,28\n");
  WriteData("webnest.csv", "plan," + image_ + ",60,6\nwebsupport," + link_ + ",24,2\n");
  TpricoraForm& w = Start();

  // Dealerdesk: the plan name in both grids, the link in the number message.
  w.PageControl1->setCurrentIndex(1);
  Paint(&w);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].indexOf(QString::fromStdString(link_)), -1)
      << dialogs.messages[0].toStdString();

  w.PageControl1->setCurrentIndex(2);
  Paint(&w);
  EXPECT_EQ(ShownText(w.StravoSheet->stravoServerSizeLabel), image_ + " RAM\r\n" + link_ + " Disk");
  EXPECT_EQ(ShownText(w.StravoSheet->stravoStorageSizeLabel), image_);

  w.PageControl1->setCurrentIndex(4);
  Paint(&w);
  EXPECT_FALSE(fifo.Opened());
}

// Messages quote price lists, file names and library errors: the message box
// shows them as they stand, and a link in them cannot be clicked.
TEST_F(OutsideTextTest, MessageBoxesShowTheirTextAsItStands) {
  FifoWatch fifo(fifo_path_);
  QWidget owner;
  owner.show();
  MessageBoxDialogs boxes(&owner);
  const QString text = QString::fromStdString("\"" + link_ + "\" is an invalid float\n" + image_);
  const std::function<void()> asks[] = {[&] { boxes.ShowMessage(text); },
                                        [&] { boxes.AskOkCancel(text); }};
  for (const auto& ask : asks) {
    std::string shown;
    // Looks at the box once it is up, then closes it.
    std::function<void()> look = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        QTimer::singleShot(10, look);
        return;
      }
      Paint(box);
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      if (label != nullptr) shown = ShownText(label);
      box->done(QMessageBox::Cancel);
    };
    QTimer::singleShot(0, look);
    ask();
    EXPECT_EQ(shown, text.toStdString());
  }
  EXPECT_FALSE(fifo.Opened());
}

// The "Price changes" window quotes the lists in its rows and their
// tooltips; the About window shows the application data, which a
// configuration file can hold.
TEST_F(OutsideTextTest, WindowsShowOutsideTextAsItStands) {
  FifoWatch fifo(fifo_path_);
  QWidget owner;
  owner.show();

  PriceChangesForm changes(&dialogs, &owner);
  PriceChange change;
  change.list = "Dealerdesk";
  change.kind = PriceChange::Kind::kAdded;
  change.item = image_;
  change.text = image_ + " is new, see " + link_;
  changes.ShowChanges({change});
  changes.show();
  Paint(&changes);
  QTreeWidgetItem* row = changes.ChangesTree->topLevelItem(0)->child(0);
  ASSERT_NE(row, nullptr);
  QWidget* viewport = changes.ChangesTree->viewport();
  const QPoint at = changes.ChangesTree->visualItemRect(row).center();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &help);
  const QLabel* tip = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->inherits("QTipLabel") && top->isVisible()) tip = qobject_cast<QLabel*>(top);
  }
  ASSERT_NE(tip, nullptr);
  Paint(const_cast<QLabel*>(tip));
  EXPECT_EQ(ShownText(tip), change.text);

  TAboutForm about(AppDataSource("header\r\nABCO,title," + link_ + ",tag," + image_ +
                                 "\r\nABAP,title," + image_ + ",description," + link_),
                   &dialogs, &owner);
  about.show();
  Paint(&about);
  EXPECT_EQ(ShownText(about.AboutCorpLabel), link_);
  EXPECT_EQ(ShownText(about.AboutTagLabel), image_);
  EXPECT_EQ(ShownText(about.AboutAppNameLabel), image_);
  EXPECT_EQ(ShownText(about.AboutAppDescLabel), link_);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_FALSE(fifo.Opened());
}

}  // namespace
}  // namespace pricora::testing
