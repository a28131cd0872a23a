// Saves a picture of every page when PRICORA_SCREENSHOT_DIR names a folder, so
// that the layout can be looked at without a display. Skipped otherwise.
#include <QApplication>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>

#include "window_fixture.h"

namespace pricora::testing {
namespace {

class ScreenshotTest : public WindowTest {};

TEST_F(ScreenshotTest, SavesEveryPage) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  MakeDocuments();
  WriteData("dealerdesk.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
            "Shared DB,2.5,12,4,12,10,1\r\nShared Pro,2.5,12,4,12,10,5\r\n"
            "Dedicated,9.9,12,14,12,50,1\r\nFree,0,12,0,12,10,1\r\n");
  WriteData("stravo.csv",
            "serversize,S1,2 GB,50 GB,10,27,50,96\nserversize,S2,4 GB,100 GB,20,54,100,192\n"
            "storagesize,T1,1 TB,5,14,27,50\nstoragesize,T2,2 TB,9,25,48,90\n"
            "addon,-,Backup,-,S2,3,8,15,28\naddon,-,Monitoring,-,S1,1,3,5,9\n"
            "integration,-,Sync,-,T1,1,2,3,4\n");
  WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
  WriteData("webnest.csv", "plan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
  WriteData("nodefarm.csv", "server,N1,100,10\nserversupport,Care,20,2\n");
  TpricoraForm& w = Start();
  w.resize(900, 600);
  w.DealerDeskSheet->dbSpinEdit->setValue(45);
  w.DealerDeskSheet->clientSpinEdit->setValue(3);
  w.UpdateStatus("No Network Access", 3);
  for (int page = 0; page < w.PageControl1->count(); ++page) {
    w.PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    const QString name = QString("%1/page%2.png").arg(out).arg(page);
    EXPECT_TRUE(w.grab().save(name));
  }
}

}  // namespace
}  // namespace pricora::testing
