// One window per home: a second start with the same folders reaches the
// running window through a private local socket; other homes stay apart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <filesystem>
#include <future>
#include <sys/stat.h>

#include "platform/localsocket.h"
#include "support/sandbox.h"
#include "widgets/homewindow.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

class HomeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(runtime_);
    ::chmod(runtime_.c_str(), 0700);
    old_runtime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_.string()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", old_runtime_); }

  // Asks from another thread, as a second start does from its process,
  // while this thread's event loop lets the running window answer.
  static bool AskWhileRunning(const QString& socket) {
    auto asked = std::async(std::launch::async, [socket] {
      return HomeWindowLink::AskRunningWindow(socket);
    });
    while (asked.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    return asked.get();
  }

  test_support::TempDir temp_{"pricora-home"};
  const fs::path runtime_ = temp_.path() / "runtime";
  QByteArray old_runtime_;
};

TEST_F(HomeWindowTest, EachHomeHasItsSocketInTheUsersPrivateFolder) {
  const auto a = HomeWindowLink::SocketFor({"/h1/.config/Zorvane/pricora.conf", "/h1/Data/"});
  const auto a_again = HomeWindowLink::SocketFor({"/h1/.config/Zorvane/pricora.conf", "/h1/Data"});
  const auto b = HomeWindowLink::SocketFor({"/h2/.config/Zorvane/pricora.conf", "/h2/Data/"});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *a_again);
  EXPECT_NE(*a, *b);
  EXPECT_TRUE(a->startsWith(QString::fromStdString(runtime_.string()) + "/pricora-"));

  // A runtime folder others may enter is not used: the socket goes to a
  // private folder of the user's own.
  ::chmod(runtime_.c_str(), 0755);
  const auto elsewhere = HomeWindowLink::SocketFor({"/h1/.config/Zorvane/pricora.conf", "/h1/Data/"});
  ASSERT_TRUE(elsewhere);
  EXPECT_FALSE(elsewhere->startsWith(QString::fromStdString(runtime_.string())));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(*elsewhere).path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

TEST_F(HomeWindowTest, ALaterStartReachesTheRunningWindowAndOnlyItsHome) {
  const QString home = *HomeWindowLink::SocketFor({"/h1/conf", "/h1/data"});
  const QString other = *HomeWindowLink::SocketFor({"/h2/conf", "/h2/data"});
  EXPECT_FALSE(HomeWindowLink::AskRunningWindow(home));  // nobody runs yet

  int fronted = 0;
  HomeWindowLink running;
  ASSERT_TRUE(running.Listen(home, [&fronted] { ++fronted; }));
  EXPECT_TRUE(AskWhileRunning(home));
  EXPECT_TRUE(AskWhileRunning(home));
  EXPECT_EQ(fronted, 2);
  // A second listener of the same home is refused; another home is free.
  HomeWindowLink second;
  EXPECT_FALSE(second.Listen(home, [] {}));
  EXPECT_FALSE(AskWhileRunning(other));
  HomeWindowLink elsewhere;
  EXPECT_TRUE(elsewhere.Listen(other, [] {}));

  // Anything but the one question is not answered and brings nothing forward.
  EXPECT_FALSE(AskLocal(QFile::encodeName(home).toStdString(), "delete\n", "ok", 1000));
  EXPECT_EQ(fronted, 2);
}

TEST_F(HomeWindowTest, ASocketLeftByAKilledRunIsTakenOver) {
  const QString home = *HomeWindowLink::SocketFor({"/h1/conf", "/h1/data"});
  // Bound and closed without being removed, as a killed run leaves it.
  ASSERT_GE(ListenLocal(QFile::encodeName(home).toStdString()).get(), 0);
  ASSERT_TRUE(fs::exists(home.toStdString()));
  EXPECT_FALSE(HomeWindowLink::AskRunningWindow(home));
  int fronted = 0;
  {
    HomeWindowLink running;
    ASSERT_TRUE(running.Listen(home, [&fronted] { ++fronted; }));
    EXPECT_TRUE(AskWhileRunning(home));
  }
  EXPECT_EQ(fronted, 1);
  EXPECT_FALSE(fs::exists(home.toStdString()));  // removed when the window goes
}

}  // namespace
}  // namespace pricora
