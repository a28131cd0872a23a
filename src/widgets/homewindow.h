#pragma once
// One window per home. Two windows with the same settings file and data
// folder would write the same userdata.csv and settings behind each other's
// backs, so a second start of the program asks the running window to come to
// the front and ends. The two meet at a local socket named after the home's
// folders, in a folder only the user can enter ($XDG_RUNTIME_DIR, else a
// private folder in /tmp), so starts with different homes (tests, team
// demos) stay independent and another user cannot answer in our place.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/fd.h"

class QSocketNotifier;

namespace pricora {

class HomeWindowLink : public QObject {
  Q_OBJECT
 public:
  // The socket for the home made of `folders` (the settings file and the data
  // folder); std::nullopt when no private folder can hold it, and then every
  // start opens a window of its own.
  static std::optional<QString> SocketFor(const QStringList& folders);
  // True when a window listens at `socket`, has been asked to come to the
  // front and said so; false when none answered within a few seconds.
  static bool AskRunningWindow(const QString& socket);

  explicit HomeWindowLink(QObject* parent = nullptr);
  ~HomeWindowLink() override;
  // Listens at `socket` (taking over one that a killed run left behind);
  // `to_front` runs on this object's thread at each later start. False when
  // another window answers there, or the socket cannot be made.
  bool Listen(const QString& socket, std::function<void()> to_front);

 private:
  Fd listener_;
  QString socket_;
  QSocketNotifier* notifier_ = nullptr;
  std::function<void()> to_front_;
};

}  // namespace pricora
