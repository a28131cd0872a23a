// Values that worker threads push into a WorkerChannel arrive on the thread
// that made it, each producer's in the order pushed, none lost; once the
// channel has gone, pushes are dropped and nothing more is delivered.
#include "widgets/workerchannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pricora::testing {
namespace {

struct Numbered {
  int producer = 0;
  int sequence = 0;
};

TEST(WorkerChannelTest, ValuesFromManyThreadsArriveOnTheReceiversThreadInOrder) {
  constexpr int kProducers = 4;
  constexpr int kEach = 2000;
  std::map<int, std::vector<int>> received;
  int received_count = 0;
  bool all_on_receivers_thread = true;
  WorkerChannel<Numbered> channel([&](Numbered value) {
    all_on_receivers_thread = all_on_receivers_thread && QThread::currentThread() == qApp->thread();
    received[value.producer].push_back(value.sequence);
    ++received_count;
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([p, sender = channel.MakeSender()] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(sender.Push({p, i}));
    });
  }
  // The receiver takes values while the producers still push.
  EXPECT_TRUE(QTest::qWaitFor([&] { return received_count == kProducers * kEach; }, 20000));
  for (std::thread& t : producers) t.join();
  QCoreApplication::processEvents();

  EXPECT_TRUE(all_on_receivers_thread);
  ASSERT_EQ(received.size(), size_t{kProducers});
  for (const auto& [producer, sequence] : received) {
    ASSERT_EQ(sequence.size(), size_t{kEach}) << producer;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(sequence[i], i) << producer;
  }
}

// A delivery that runs an event loop of its own (a modal question) does not
// hold up the values behind it, and they still come in order.
TEST(WorkerChannelTest, ADeliveryThatWaitsInAnEventLoopLetsTheNextValuesThrough) {
  std::vector<int> started;
  QEventLoop* question = nullptr;
  bool answered_while_asking = false;
  WorkerChannel<int> channel([&](int value) {
    started.push_back(value);
    if (value == 1) {
      QEventLoop loop;
      question = &loop;
      QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // values that never come
      loop.exec();
      question = nullptr;
    }
    if (value == 3 && question != nullptr) {
      answered_while_asking = true;
      question->quit();
    }
  });
  std::thread([sender = channel.MakeSender()] {
    for (int i = 1; i <= 3; ++i) sender.Push(i);
  }).join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return started.size() == 3 && question == nullptr; }, 10000));
  EXPECT_TRUE(answered_while_asking);
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
}

TEST(WorkerChannelTest, NothingArrivesOnceTheReceiverHasGone) {
  std::atomic<bool> gone{false};
  std::atomic<int> after_gone{0};
  int delivered = 0;
  auto channel = std::make_unique<WorkerChannel<int>>([&](int) {
    if (gone) ++after_gone;
    ++delivered;
  });
  // Values queued but not yet delivered when the receiver goes are dropped.
  WorkerChannel<int>::Sender sender = channel->MakeSender();
  std::thread([sender] {
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(sender.Push(i));
  }).join();

  // Producers keep pushing while the receiver goes and after.
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < 3; ++p) {
    producers.emplace_back([&stop, &refused, sender] {
      while (!stop) {
        if (!sender.Push(0)) ++refused;
      }
    });
  }
  channel.reset();
  gone = true;
  QTest::qWait(50);
  stop = true;
  for (std::thread& t : producers) t.join();
  QCoreApplication::processEvents();

  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(after_gone, 0);
  EXPECT_GT(refused, 0);
  EXPECT_FALSE(sender.Push(1));
}

// The receiver may end its own channel from inside a delivery (a window
// closed by what a worker told it): the rest is dropped, nothing dangles.
TEST(WorkerChannelTest, TheReceiverMayEndItsChannelWhileReceiving) {
  std::unique_ptr<WorkerChannel<std::string>> channel;
  std::vector<std::string> received;
  channel = std::make_unique<WorkerChannel<std::string>>([&](std::string value) {
    received.push_back(value);
    if (value == "close") channel.reset();
    received.push_back(value + " done");
  });
  WorkerChannel<std::string>::Sender sender = channel->MakeSender();
  std::thread([sender] {
    for (const char* value : {"first", "close", "never"}) sender.Push(value);
  }).join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return channel == nullptr; }, 5000));
  QTest::qWait(20);  // the waker goes later, from the event loop
  EXPECT_EQ(received, (std::vector<std::string>{"first", "first done", "close", "close done"}));
  EXPECT_FALSE(sender.Push("after"));
}

}  // namespace
}  // namespace pricora::testing
