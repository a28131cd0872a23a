/*
 * Writes a small price list for each of the five product pages, starts the main window on them and
 * offers helpers to work the grids and read back their output. The lists are written before the
 * start, which loads them. Pages are opened by a click on their tab, and a page's totals exist
 * once it has been shown. Exports go to a folder under the test's root, and PDF text comes from
 * the pdftotext command.
 */
#pragma once
// A main window with a price list for every page, and the tools to read back
// what the ways out of its grids wrote: files, the clipboard, PDF text.
#include <QAction>
#include <QDate>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/exportactions.h"
#include "platform/folders.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"

namespace pricora::testing {

class ExportTest : public WindowTest {
 protected:
  TpricoraForm& StartWithPrices() {
    MakeDocuments();
    WriteData("dealerdesk.csv",
              "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
              "Shared DB,2.5,12,4,12,10,1\r\nDedicated,9.9,12,14,12,50,1\r\n");
    WriteData("stravo.csv",
              "serversize,S1,2 GB,50 GB,10,27,50,96\nserversize,S2,4 GB,100 GB,20,54,100,192\n"
              "storagesize,T1,1 TB,5,14,27,50\naddon,-,Backup,-,S2,3,8,15,28\n"
              "addon,-,Monitoring,-,S1,1,3,5,9\nintegration,-,Sync,-,T1,1,2,3,4\n");
    // 2 per account and 1.5 per 1000 MB: 10 accounts cost 20, and 25000 MB cost 25 × 1.5 = 37.5,
    // together 57.5.
    WriteData("mailshift.csv", "accounts,2\ndata,1.5,1000\n");
    WriteData("webnest.csv", "plan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
    WriteData("nodefarm.csv", "server,N1,100,10\nserversupport,Care,20,2\n");
    return Start();
  }

  static void ShowPage(TpricoraForm& w, int index) {
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    // A failure here leaves this helper but not the test that called it.
    ASSERT_EQ(w.PageControl1->currentIndex(), index);
  }

  // The Mailshift page with 10 accounts and 25000 MB: a total of 57.5.
  TpricoraForm& StartOnMailshift() {
    TpricoraForm& w = StartWithPrices();
    ShowPage(w, 3);
    w.MailShiftSheet->mailshiftaccounts->setValue(10);
    w.MailShiftSheet->mailshiftdata->setValue(25000);
    return w;
  }

  static QAction* Action(StringGrid* grid, const char* name) {
    // Gives null for an unknown name, and callers use the result unchecked.
    return grid->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
  }

  static std::string Today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

  std::filesystem::path OutDir() const {
    std::filesystem::create_directories(root_ / "out");
    return root_ / "out";
  }

  // The standard output of a command line.
  static std::string Run(const std::string& command) {
    std::string out;
    // If the command cannot be started, the result is an empty string.
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n = 0;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }

  static std::string PdfText(const std::filesystem::path& pdf) {
    // Error output is dropped, so a missing tool or file shows up as empty text.
    return Run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
  }
};

}  // namespace pricora::testing
