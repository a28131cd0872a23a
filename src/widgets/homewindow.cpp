#include "widgets/homewindow.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/localsocket.h"
#include "platform/sha256.h"

namespace pricora {

namespace {

// A second start waits this long for the running window, which may itself be
// starting still.
constexpr int kAskWaitMs = 3000;
// A caller of ours sends its line at once.
constexpr int kAnswerWaitMs = 200;
constexpr char kQuestion[] = "front\n";
constexpr char kAnswer[] = "ok\n";

// A folder that is ours alone: a real folder (no link), owned by us, that
// nobody else may enter.
bool Private(const QString& folder) {
  struct stat st {};
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::optional<QString> PrivateFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(runtime) && Private(runtime)) return runtime;
  const QString own = QDir::tempPath() + "/pricora-" + QString::number(::getuid());
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  if (Private(own)) return own;
  return std::nullopt;
}

}  // namespace

std::optional<QString> HomeWindowLink::SocketFor(const QStringList& folders) {
  const std::optional<QString> folder = PrivateFolder();
  if (!folder) return std::nullopt;
  Sha256 digest;
  for (const QString& f : folders) {
    digest.Add(QDir::cleanPath(QDir::current().absoluteFilePath(f)).toStdString());
    digest.Add(std::string_view("\0", 1));
  }
  // Short enough for a socket's path (108 bytes) below any runtime folder.
  return *folder + "/pricora-" + QString::fromStdString(digest.HexDigest().substr(0, 16));
}

bool HomeWindowLink::AskRunningWindow(const QString& socket) {
  return AskLocal(QFile::encodeName(socket).toStdString(), kQuestion, kAnswer, kAskWaitMs);
}

HomeWindowLink::HomeWindowLink(QObject* parent) : QObject(parent) {}

HomeWindowLink::~HomeWindowLink() {
  // The socket file goes with the window, so the next start finds nobody.
  if (listener_.get() >= 0) ::unlink(QFile::encodeName(socket_).constData());
}

bool HomeWindowLink::Listen(const QString& socket, std::function<void()> to_front) {
  Fd listener = ListenLocal(QFile::encodeName(socket).toStdString());
  if (listener.get() < 0) return false;
  listener_ = std::move(listener);
  socket_ = socket;
  to_front_ = std::move(to_front);
  delete notifier_;
  notifier_ = new QSocketNotifier(listener_.get(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    if (AnswerLocal(listener_.get(), kQuestion, kAnswer, kAnswerWaitMs) && to_front_) to_front_();
  });
  return true;
}

}  // namespace pricora
