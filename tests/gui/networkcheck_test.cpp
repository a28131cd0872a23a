// The window's network checks run on one worker, one at a time: the window
// opens before the first check has ended, a check that the offline mode has
// overtaken is dropped, and the prober never sees two threads.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/silent_port.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "window_fixture.h"

namespace pricora::testing {
namespace {

const char kRoot[] = "https://prices.test:8443";
const char kAddress[] = "https://prices.test:8443/publicip/realipaddr.json";

// Records which threads probe, and whether two probes ever ran at once.
class ThreadRecordingProber : public FakeProber {
 public:
  bool Echo(const std::string& host, int timeout_ms) override {
    Enter();
    const bool answered = FakeProber::Echo(host, timeout_ms);
    Leave();
    return answered;
  }
  HttpResponse Get(const std::string& url) override {
    Enter();
    HttpResponse response = FakeProber::Get(url);
    Leave();
    return response;
  }
  std::set<std::thread::id> Threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  bool Overlapped() {
    std::lock_guard lock(mutex_);
    return overlapped_;
  }

 private:
  void Enter() {
    std::lock_guard lock(mutex_);
    threads_.insert(std::this_thread::get_id());
    if (++running_ > 1) overlapped_ = true;
  }
  void Leave() {
    std::lock_guard lock(mutex_);
    --running_;
  }
  std::mutex mutex_;
  std::set<std::thread::id> threads_;
  int running_ = 0;
  bool overlapped_ = false;
};

class NetworkCheckTest : public WindowTest {
 protected:
  DeploymentSettings OnlineSettings() {
    DeploymentSettings settings = TestSettings();
    settings.ReachabilityHost = "public.test";
    settings.PriceServiceHost = "prices.test:8443";
    return settings;
  }
  static void AllAnswer(FakeProber& p) {
    p.answering = {"public.test", "prices.test"};
    p.responses[kRoot] = {200, "Zorvane prices"};
    p.responses[kAddress] = {200, R"({"publicip":"203.0.113.7"})"};
  }
  QString NetworkSaid(TpricoraForm& w) {
    return w.StatusBar1->PanelAccessible(1)->accessibleName();
  }
  // Outlives the window: TearDown destroys the window first.
  ThreadRecordingProber recording;
};

// The window is there while the first check still waits for its answers: it
// says so, and what depends on the outcome (here the first-start question)
// comes when the outcome does.
TEST_F(NetworkCheckTest, TheWindowShowsBeforeTheFirstCheckEnds) {
  MakeDocuments();  // a first start: no price list yet
  AllAnswer(prober);
  prober.Hold();
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    prober.Release();
  });
  window = std::make_unique<TpricoraForm>(OnlineSettings(), kProgram, &dialogs, &prober);
  window->show();
  TpricoraForm& w = *window;
  QSignalSpy finished(&w, &TpricoraForm::StartUpFinished);
  EXPECT_TRUE(w.StartingUp());
  EXPECT_EQ(w.CodedStatus(), QString::fromUtf8("0Checking the network\u2026"));
  EXPECT_FALSE(w.SpkToolbar1->OfflineModeButton->isEnabled());
  EXPECT_FALSE(w.SpkToolbar1->FetchButton->isEnabled());
  EXPECT_TRUE(dialogs.questions.empty());
  if (const char* out = std::getenv("PRICORA_SCREENSHOT_DIR"); out != nullptr && *out != '\0') {
    w.grab().save(QString(out) + "/checking-network.png");
  }

  const bool ended = finished.wait(5000);
  releaser.join();
  ASSERT_TRUE(ended);
  EXPECT_FALSE(w.StartingUp());
  EXPECT_EQ(dialogs.questions.size(), 1u);  // answered Cancel: nothing fetched
  EXPECT_TRUE(w.CodedStatus().isEmpty());
  EXPECT_TRUE(w.State().NetworkAvailable);
  EXPECT_EQ(NetworkSaid(w), "Online, service reachable");
  EXPECT_TRUE(w.SpkToolbar1->OfflineModeButton->isEnabled());
  EXPECT_TRUE(w.SpkToolbar1->FetchButton->isEnabled());
}

// A tick's check that was on its way when Offline Mode was switched on would
// show the network as online after the toggle said "False": it is dropped.
TEST_F(NetworkCheckTest, ACheckOvertakenByOfflineModeIsDropped) {
  AllAnswer(prober);
  TpricoraForm& w = Start(OnlineSettings());
  ASSERT_TRUE(w.State().NetworkAvailable);
  QSignalSpy ended(&w, &TpricoraForm::NetworkCheckEnded);
  QSignalSpy applied(&w, &TpricoraForm::TimerCheckApplied);
  prober.Hold();
  w.Timer30STimer();
  w.SpkToolbar1->OfflineModeButton->click();  // on
  EXPECT_EQ(w.CodedStatus(), "3False");
  prober.Release();
  ASSERT_TRUE(ended.wait(5000));
  EXPECT_EQ(applied.count(), 0);
  EXPECT_FALSE(w.State().NetworkAvailable);
  EXPECT_FALSE(w.State().ApiReachable);
  EXPECT_EQ(w.State().PublicAddress, "-1");
  EXPECT_EQ(NetworkSaid(w), "Offline");
  EXPECT_EQ(w.CodedStatus(), "3False");
}

// The start-up check, a tick's and the toggle's all probe from one thread
// that is not the window's, one after the other: switching Offline Mode off
// while a tick's check runs waits for it, with the toggle and Fetch disabled.
TEST_F(NetworkCheckTest, EveryCheckRunsOnTheOneWorkerInTurn) {
  AllAnswer(recording);
  window = std::make_unique<TpricoraForm>(OnlineSettings(), kProgram, &dialogs, &recording);
  window->show();
  TpricoraForm& w = *window;
  ASSERT_TRUE(WaitUntil([&] { return !w.StartingUp(); }));
  RibbonLargeButton* toggle = w.SpkToolbar1->OfflineModeButton;

  recording.Hold();
  // Were a check to run on the window's thread, it would wait for this.
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    recording.Release();
  });
  w.Timer30STimer();
  toggle->click();  // on: no probe
  toggle->click();  // off: its check waits for the tick's
  EXPECT_FALSE(toggle->isEnabled());
  EXPECT_FALSE(w.SpkToolbar1->FetchButton->isEnabled());
  EXPECT_NE(w.CodedStatus(), "3True");
  const bool ended = WaitUntil([&] { return toggle->isEnabled(); });
  releaser.join();
  ASSERT_TRUE(ended);

  EXPECT_EQ(recording.Threads().size(), 1u);
  EXPECT_EQ(recording.Threads().count(std::this_thread::get_id()), 0u);
  EXPECT_FALSE(recording.Overlapped());
  EXPECT_EQ(w.CodedStatus(), "3True");
  EXPECT_TRUE(w.State().NetworkAvailable);
  EXPECT_TRUE(w.SpkToolbar1->FetchButton->isEnabled());
}

// The window closes at once while a check waits for a service that does not
// answer: the real probes give up as soon as they are told to.
TEST_F(NetworkCheckTest, ClosingWhileACheckWaitsTakesNoTime) {
  test_support::SilentPort service;
  DeploymentSettings settings = TestSettings();
  settings.ReachabilityHost = "127.0.0.1";
  settings.PriceServiceHost = service.HostPort();
  window = std::make_unique<TpricoraForm>(settings, kProgram, &dialogs);  // the system's prober
  window->show();
  QTest::qWait(300);  // the first check is waiting for the service now
  ASSERT_TRUE(window->NetworkCheckRunning());
  QElapsedTimer took;
  took.start();
  window->close();
  window.reset();
  EXPECT_LT(took.elapsed(), 1000);
}

}  // namespace
}  // namespace pricora::testing
