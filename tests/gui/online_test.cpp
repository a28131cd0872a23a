// The window online: the network check at start-up, on the offline toggle and
// on the timer; the status bar telling it; and Fetch against the demo price
// service started on 127.0.0.1 by the test.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "demo_service.h"
#include "pages/dashboardpage.h"
#include "pricing/catalogue.h"
#include "support/certificates.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"
#include "windows/pricechangesform.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

const char kService[] = "prices.test:8443";
const char kRoot[] = "https://prices.test:8443";
const char kAddress[] = "https://prices.test:8443/publicip/realipaddr.json";

class OnlineTest : public WindowTest {
 protected:
  DeploymentSettings OnlineSettings() {
    DeploymentSettings settings = TestSettings();
    settings.ReachabilityHost = "public.test";
    settings.PriceServiceHost = kService;
    return settings;
  }
  void AllAnswer() {
    prober.answering = {"public.test", "prices.test"};
    prober.responses[kRoot] = {200, "Zorvane prices"};
    prober.responses[kAddress] = {200, R"({"publicip":"203.0.113.7"})"};
  }
  QString NetworkSaid(TpricoraForm& w) {
    return w.StatusBar1->PanelAccessible(1)->accessibleName();
  }
};

TEST_F(OnlineTest, StartUpChecksTheNetworkInOrderAndShowsIt) {
  AllAnswer();
  TpricoraForm& w = Start(OnlineSettings());
  EXPECT_EQ(prober.Calls(),
            (std::vector<std::string>{"echo public.test 2000", "echo public.test 2000",
                                      "echo prices.test 2000", std::string("get ") + kRoot,
                                      std::string("get ") + kAddress}));
  EXPECT_TRUE(w.State().NetworkAvailable);
  EXPECT_TRUE(w.State().ApiReachable);
  EXPECT_EQ(w.State().PublicAddress, "203.0.113.7");
  EXPECT_EQ(NetworkSaid(w), "Online, service reachable");
  // The message panel stays empty until the first message.
  EXPECT_TRUE(w.CodedStatus().isEmpty());
}

TEST_F(OnlineTest, WithTheNetworkDownStartUpSendsOnlyTheEchoes) {
  TpricoraForm& w = Start(OnlineSettings());
  // The progress dialog waits for a fetch; it never shows by itself.
  QTest::qWait(4500);
  EXPECT_FALSE(w.findChild<QProgressDialog*>("FetchProgressDialog")->isVisible());
  EXPECT_EQ(prober.Calls(),
            (std::vector<std::string>{"echo public.test 2000", "echo public.test 2000"}));
  EXPECT_FALSE(w.State().NetworkAvailable);
  EXPECT_EQ(w.State().PublicAddress, "-1");
  EXPECT_EQ(NetworkSaid(w), "Offline");
}

TEST_F(OnlineTest, TheOfflineToggleStopsProbesAndFetches) {
  AllAnswer();
  TpricoraForm& w = Start(OnlineSettings());
  prober.Clear();
  RibbonLargeButton* toggle = w.SpkToolbar1->OfflineModeButton;

  toggle->click();  // on
  EXPECT_TRUE(prober.Calls().empty());
  EXPECT_FALSE(w.State().NetworkAvailable);
  EXPECT_FALSE(w.State().ApiReachable);
  EXPECT_EQ(w.State().PublicAddress, "-1");
  EXPECT_EQ(w.CodedStatus(), "3False");
  EXPECT_EQ(w.StatusBar1->PanelAccessible(0)->accessibleName(), "False");
  EXPECT_EQ(toggle->ImageIndex(), 7);
  EXPECT_FALSE(w.SpkToolbar1->FetchButton->isEnabled());
  w.DownloadDataFiles();  // as from the loader's question
  EXPECT_EQ(w.CodedStatus(), "2Offline Mode Active");

  toggle->click();  // off: probes again, on the worker
  EXPECT_FALSE(toggle->isEnabled());
  EXPECT_FALSE(w.SpkToolbar1->FetchButton->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return toggle->isEnabled(); }));
  EXPECT_EQ(prober.Calls().size(), 5u);
  EXPECT_EQ(w.CodedStatus(), "3True");
  EXPECT_EQ(toggle->ImageIndex(), 8);
  EXPECT_TRUE(w.SpkToolbar1->FetchButton->isEnabled());
}

// A tick probes on a worker thread, skips ticks while it runs, and applies
// its findings on the window's thread when done.
TEST_F(OnlineTest, ATimerTickChecksOffTheWindowThread) {
  TpricoraForm& w = Start(OnlineSettings());
  EXPECT_FALSE(w.State().NetworkAvailable);
  AllAnswer();
  prober.Clear();
  prober.Hold();
  QSignalSpy applied(&w, &TpricoraForm::TimerCheckApplied);
  w.Timer30STimer();
  EXPECT_TRUE(w.NetworkCheckRunning());
  w.Timer30STimer();                         // skipped: the first check still waits for its echo
  EXPECT_FALSE(w.State().NetworkAvailable);  // nothing applied yet
  prober.Release();
  ASSERT_TRUE(applied.wait(5000));
  EXPECT_EQ(applied.count(), 1);
  EXPECT_FALSE(w.NetworkCheckRunning());
  EXPECT_TRUE(w.State().NetworkAvailable);
  EXPECT_TRUE(w.State().ApiReachable);
  EXPECT_EQ(w.State().PublicAddress, "203.0.113.7");
  EXPECT_EQ(prober.Calls().size(), 6u);  // one sequence: echo, chain of three, echo, GET
  EXPECT_EQ(NetworkSaid(w), "Online, service reachable");
}

// Fetch against the demo service on 127.0.0.1.
class FetchTest : public OnlineTest {
 protected:
  void SetUp() override {
    fs::create_directories(tls_dir_);
    cert_.WritePem(tls_dir_ / "cert.pem");
    cert_.WriteKeyPem(tls_dir_ / "key.pem");
    fs::copy(PRICORA_DEMO_DATA_DIR, served_, fs::copy_options::recursive);
    demo::DemoServiceConfig config;
    config.cert_file = (tls_dir_ / "cert.pem").string();
    config.key_file = (tls_dir_ / "key.pem").string();
    config.data_dir = served_.string();
    std::string error;
    service_ = demo::DemoService::Start(config, &error);
    ASSERT_TRUE(service_) << error;
  }
  void TearDown() override {
    WindowTest::TearDown();
    service_.reset();
  }
  DeploymentSettings ServiceSettings() {
    DeploymentSettings settings = TestSettings();
    settings.ReachabilityHost = "public.test";
    settings.PriceServiceHost = service_->HostPort();
    settings.CaBundle = (tls_dir_ / "cert.pem").string();
    prober.answering = {"public.test"};  // online; the service's own probes do not matter here
    return settings;
  }
  std::string Served(const std::string& name) const {
    return test_support::ReadFile(served_ / name);
  }
  // The service sends `path` a byte every 20 ms: minutes for the whole list.
  void DripList(const std::string& path) {
    service_->SetOverride([path](const httplib::Request& req, httplib::Response& res) {
      if (req.path != path) return false;
      res.set_content_provider(100000, "text/csv", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sink.write("x", 1);
      });
      return true;
    });
  }

  const fs::path tls_dir_ = root_ / "tls";
  const fs::path served_ = root_ / "served";
  test_support::Certificate cert_{"IP:127.0.0.1"};
  std::unique_ptr<demo::DemoService> service_;
};

// A first start: the loader asks, OK fetches every list, and every page is priced.
TEST_F(FetchTest, OkToTheFirstStartQuestionBringsEveryList) {
  MakeDocuments();
  dialogs.answer_ok = true;
  TpricoraForm& w = Start(ServiceSettings());
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].toStdString();
  for (size_t i = 0; i < kPriceListCount; ++i) {
    const std::string file = std::string(PriceListKeys[i]) + ".csv";
    EXPECT_EQ(ReadData(file), Served(file)) << file;
  }
  std::vector<std::string> paths;
  for (const demo::RecordedRequest& r : service_->Requests()) paths.push_back(r.path);
  EXPECT_EQ(paths.size(), 8u);
  EXPECT_EQ(paths.front(), "/data/dealerdesk.csv");
  // The dashboard knows at once that the lists are there.
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(w.DashboardSheet->dashboardgrid->Cell(1, r), "Profile");
  // Nothing to compare on a first fetch: no report, no "No price changes".
  EXPECT_EQ(w.CodedStatus(), "18 price lists fetched");
  EXPECT_FALSE(w.PriceChangesWindow->isVisible());
  EXPECT_FALSE(w.findChild<QProgressDialog*>("FetchProgressDialog")->isVisible());
  EXPECT_GT(w.DealerDeskSheet->PriceStringGrid->RowCount(), 1);
  EXPECT_GT(w.StravoSheet->stravoServerCombo->count(), 0);
  EXPECT_GT(w.WebNestSheet->plans->count(), 0);
  EXPECT_GT(w.NodeFarmSheet->plans->count(), 0);
  EXPECT_FALSE(w.State().MailShiftPriceList.empty());
}

// Cancel gives up the list on its way at once. The progress window says
// "Cancelling…" until the worker has ended, within a second of Cancel, and
// Fetch cannot start another fetch meanwhile.
TEST_F(FetchTest, CancelEndsTheDownloadsWithinASecond) {
  MakeDocuments();
  for (size_t i = 0; i < kPriceListCount; ++i) {
    WriteData(std::string(PriceListKeys[i]) + ".csv", "old copy\n");
  }
  DripList("/data/mailshift.csv");
  TpricoraForm& w = Start(ServiceSettings());
  auto* dialog = w.findChild<QProgressDialog*>("FetchProgressDialog");
  ASSERT_NE(dialog, nullptr);
  QElapsedTimer since_cancel;
  qint64 ended_after = -1;
  bool shown_while_running = true;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &w, [&] {
    if (w.FetchWorkerRunning()) {
      shown_while_running = shown_while_running && dialog->isVisible() &&
                            dialog->labelText() == QString::fromUtf8("Cancelling…");
    } else if (ended_after < 0) {
      ended_after = since_cancel.elapsed();
    }
  });
  QObject::connect(&w, &TpricoraForm::FetchProgress, &w, [&](int index, const QString&) {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(w.SpkToolbar1->FetchButton->isEnabled());
    if (index != 2) return;
    // The third list is trickling in when the user cancels.
    QTimer::singleShot(300, &w, [&] {
      auto* cancel = dialog->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      cancel->click();
      since_cancel.start();
      watch.start(5);
      if (const char* out = std::getenv("PRICORA_SCREENSHOT_DIR"); out != nullptr && *out != '\0') {
        dialog->grab().save(QString(out) + "/fetch-cancelling.png");
      }
      w.SpkToolbar1->FetchButton->click();  // no second fetch while the first one ends
    });
  });
  w.SpkToolbar1->FetchButton->click();
  if (ended_after < 0) ended_after = since_cancel.elapsed();
  watch.stop();

  EXPECT_LT(ended_after, 1000);
  EXPECT_TRUE(shown_while_running);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(w.SpkToolbar1->FetchButton->isEnabled());
  EXPECT_EQ(service_->Requests().size(), 3u);
  for (size_t i = 0; i < kPriceListCount; ++i) {
    const std::string file = std::string(PriceListKeys[i]) + ".csv";
    EXPECT_EQ(ReadData(file), i < 2 ? Served(file) : "old copy\n") << file;
  }
}

// Closing the main window while a fetch runs gives the fetch up and waits
// for its worker about a second at most.
TEST_F(FetchTest, ClosingTheWindowEndsTheFetchWithinASecond) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\nOld,1\r\n");
  DripList("/data/mailshift.csv");
  TpricoraForm& w = Start(ServiceSettings());
  qint64 close_took = -1;
  bool running_after_close = true;
  QObject::connect(&w, &TpricoraForm::FetchProgress, &w, [&](int index, const QString&) {
    if (index != 2) return;
    QTimer::singleShot(300, &w, [&] {
      QElapsedTimer took;
      took.start();
      w.close();
      close_took = took.elapsed();
      running_after_close = w.FetchWorkerRunning();
    });
  });
  w.SpkToolbar1->FetchButton->click();
  ASSERT_GE(close_took, 0);
  EXPECT_LT(close_took, 1200);
  EXPECT_FALSE(running_after_close);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ReadData("mailshift.csv"), "");  // never arrived, so never written
  EXPECT_TRUE(dialogs.messages.empty());
}

// An empty answer and a web page in place of a list keep the old copies,
// and the closing message names each list with its reason.
TEST_F(FetchTest, AnEmptyListOrAWebPageKeepsItsCopyAndIsNamed) {
  MakeDocuments();
  WriteData("dealerdesk.csv", Served("dealerdesk.csv"));
  WriteData("nodefarm.csv", "plan,old\n");
  WriteData("bucketry.csv", "old buckets\n");
  service_->SetOverride([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/data/nodefarm.csv") {
      res.set_content("", "text/csv");
    } else if (req.path == "/data/bucketry.csv") {
      res.set_content("<!DOCTYPE html>\n<html><body>Down for maintenance</body></html>",
                      "text/html");
    } else {
      return false;
    }
    return true;
  });
  TpricoraForm& w = Start(ServiceSettings());
  dialogs.messages.clear();
  w.FetchButtonClick();
  EXPECT_EQ(ReadData("nodefarm.csv"), "plan,old\n");
  EXPECT_EQ(ReadData("bucketry.csv"), "old buckets\n");
  EXPECT_EQ(ReadData("webnest.csv"), Served("webnest.csv"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Nodefarm (nodefarm.csv) kept its old copy: the answer was empty\n"
            "Bucketry (bucketry.csv) kept its old copy: the answer is a web page, not a price "
            "list");
}

TEST_F(FetchTest, AListThatCannotReplaceItsCopyIsNamedAndTheOthersArrive) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\n");
  fs::create_directories(DataDir() / "stravo.csv");  // a folder in the copy's place
  TpricoraForm& w = Start(ServiceSettings());
  dialogs.messages.clear();
  w.FetchButtonClick();
  EXPECT_EQ(ReadData("mailshift.csv"), Served("mailshift.csv"));
  EXPECT_TRUE(fs::is_directory(DataDir() / "stravo.csv"));
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages[0].indexOf("stravo.csv"), -1);
}

// "Download Price Lists (API)" ticked in an earlier run: the start-up fetches
// once its first check has found the service, and only then.
TEST_F(FetchTest, TheStartUpFetchesWhenAskedAndTheServiceAnswers) {
  MakeDocuments();
  const fs::path config = root_ / "home" / ".config" / "Zorvane" / "pricora.conf";
  fs::create_directories(config.parent_path());
  std::ofstream(config) << "[startup]\ndownload_price_lists=true\n";
  DeploymentSettings settings = ServiceSettings();

  // The service's check fails: the lists stay as they were, and the missing
  // Dealerdesk list raises the usual question.
  Start(settings);
  EXPECT_TRUE(service_->Requests().empty());
  EXPECT_EQ(dialogs.questions.size(), 1u);
  window.reset();

  prober.answering.insert("127.0.0.1");
  prober.responses["https://" + service_->HostPort()] = {200, "Zorvane prices"};
  TpricoraForm& w = Start(settings);
  EXPECT_TRUE(w.State().ApiReachable);
  EXPECT_EQ(service_->Requests().size(), 8u);
  EXPECT_EQ(ReadData("dealerdesk.csv"), Served("dealerdesk.csv"));
  EXPECT_GT(w.DealerDeskSheet->PriceStringGrid->RowCount(), 1);
  EXPECT_EQ(dialogs.questions.size(), 1u);  // nothing asked this time
}

TEST_F(FetchTest, WithoutTheNetworkNothingIsRequested) {
  MakeDocuments();
  WriteData("dealerdesk.csv", "Plan,DB\r\nOld,1\r\n");
  DeploymentSettings settings = ServiceSettings();
  prober.answering.clear();
  TpricoraForm& w = Start(settings);
  w.FetchButtonClick();
  EXPECT_EQ(w.CodedStatus(), "3No Network Access");
  EXPECT_TRUE(service_->Requests().empty());
  EXPECT_EQ(ReadData("dealerdesk.csv"), "Plan,DB\r\nOld,1\r\n");
}

// After a fetch that changed prices, the report says what moved, warnings
// first; it reads the data folder and never writes it.
TEST_F(FetchTest, AChangedListOpensThePriceChangesReport) {
  MakeDocuments();
  for (size_t i = 0; i < kPriceListCount; ++i) {
    const std::string file = std::string(PriceListKeys[i]) + ".csv";
    WriteData(file, Served(file));
  }
  WriteData("userdata.csv", ",\r\n4,12\r\n");
  TpricoraForm& w = Start(ServiceSettings());
  EXPECT_FALSE(w.DashboardSheet->PriceChangesButton->isEnabled());

  // Nothing changed: the status bar says so, and no window opens.
  w.FetchButtonClick();
  EXPECT_EQ(w.CodedStatus(), "1No price changes");
  EXPECT_FALSE(w.PriceChangesWindow->isVisible());

  // The service now offers a plan at the top, and a dearer Stravo server.
  std::string dealerdesk = Served("dealerdesk.csv");
  const size_t first_row = dealerdesk.find('\n') + 1;
  dealerdesk.insert(first_row, "Shared Mini,0.99,12,1.99,12,2,1\n");
  std::ofstream(served_ / "dealerdesk.csv", std::ios::binary) << dealerdesk;
  std::string stravo = Served("stravo.csv");
  stravo.replace(stravo.find("serversize,S1,2 GB,50 GB,10,"), 28, "serversize,S1,2 GB,50 GB,11,");
  std::ofstream(served_ / "stravo.csv", std::ios::binary) << stravo;

  w.FetchButtonClick();
  ASSERT_TRUE(w.PriceChangesWindow->isVisible());
  const std::vector<PriceChange>& changes = w.PriceChangesWindow->Changes();
  ASSERT_GE(changes.size(), 3u);
  // The status bar tells of this fetch, not of the one before.
  EXPECT_EQ(w.CodedStatus(),
            QString("1%1 price changes, see the report").arg(changes.size()));
  EXPECT_EQ(changes[0].kind, PriceChange::Kind::kWarning);
  EXPECT_EQ(changes[0].text,
            "Shared Mini now carries Month (Sell) 4, Months (Sell) 12 saved for Shared Starter");
  const std::string report = PriceChangesText(changes);
  EXPECT_NE(report.find("Shared Mini is new"), std::string::npos) << report;
  EXPECT_NE(report.find("Server size S1, Month: 10 \u2192 11 (+10.0 %)"), std::string::npos)
      << report;
  EXPECT_EQ(ReadData("userdata.csv"), ",\r\n4,12\r\n");

  // Closed, it opens again from the dashboard.
  w.PriceChangesWindow->CloseButton->click();
  EXPECT_FALSE(w.PriceChangesWindow->isVisible());
  ASSERT_TRUE(w.DashboardSheet->PriceChangesButton->isEnabled());
  w.DashboardSheet->PriceChangesButton->click();
  EXPECT_TRUE(w.PriceChangesWindow->isVisible());
  // It opens centred over the main window, and Escape closes it.
  const QPoint centre = w.PriceChangesWindow->frameGeometry().center();
  EXPECT_LE((centre - w.frameGeometry().center()).manhattanLength(), 2);
  QTest::keyClick(w.PriceChangesWindow->ChangesTree, Qt::Key_Escape);
  EXPECT_FALSE(w.PriceChangesWindow->isVisible());
  w.DashboardSheet->PriceChangesButton->click();
  if (const char* out = std::getenv("PRICORA_SCREENSHOT_DIR"); out != nullptr && *out != '\0') {
    w.PriceChangesWindow->grab().save(QString(out) + "/pricechanges.png");
  }

  // A fetch that changed nothing leaves no outdated report behind.
  w.FetchButtonClick();
  EXPECT_EQ(w.CodedStatus(), "1No price changes");
  EXPECT_FALSE(w.DashboardSheet->PriceChangesButton->isEnabled());
  EXPECT_TRUE(w.PriceChangesWindow->Changes().empty());
  EXPECT_EQ(w.PriceChangesWindow->SummaryLabel->text(), "No price changes in the last fetch");
}

}  // namespace
}  // namespace pricora::testing
