#pragma once
// Test support: a PostgreSQL server of the test's own, in a temporary folder,
// reached only through a Unix socket in that folder.
//
// initdb runs once per build, into a template cluster in the build folder
// (under a lock, so parallel test processes build it once and never copy a
// half-made one); every Start copies the template and starts the copy with
// `pg_ctl -w start`. The template already holds an empty database "pricora"
// and the superuser role "pricora", which may log in without a password.
//
// PostgreSQL refuses to run as root. A root process (CI) runs initdb, pg_ctl
// and postgres as the system user "pricora-pg" (scripts/setup.sh makes it), or
// as "nobody" when there is no such user; the server's folder belongs to that
// user. Anyone else runs them as themselves. Either way the test process
// connects as the role "pricora" through the socket.
//
// Cleaning up does not depend on the test process ending well: Start also
// starts a small watcher, in a session of its own, that waits for the end of a
// pipe only the test process holds. When the process ends, however it ends
// (even killed), the pipe closes and the watcher stops the server (fast
// shutdown, killed if that fails) and removes the folder. The destructor stops
// the server itself and then waits for the watcher to finish.
#include <sys/types.h>

#include <memory>
#include <string>

namespace pricora::test {

class PgServer {
 public:
  // The role every connection logs in as; a superuser.
  static constexpr const char* kUser = "pricora";

  // Starts a fresh server; nullptr with *error set (when given) when it cannot.
  static std::unique_ptr<PgServer> Start(std::string* error);
  // Stops the server if it runs and removes its folder.
  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  // A libpq URI that reaches `database` as kUser, e.g.
  // postgresql:///pricora?host=/tmp/pricora-pg-Ab12Cd&port=51234&user=pricora
  std::string Uri(const std::string& database = "pricora") const;

  // Makes an empty database.
  bool CreateDatabase(const std::string& name, std::string* error = nullptr);
  // Runs `sql` (one statement or several) in `database` as the superuser.
  bool Exec(const std::string& sql, const std::string& database = "postgres",
            std::string* error = nullptr);

  // Shuts the server down (fast) and keeps its data: connections fail until
  // Restart. True when the server is down, also when it already was.
  bool Stop(std::string* error = nullptr);
  // Starts the server again on the same socket and port, with the same data.
  bool Restart(std::string* error = nullptr);

  // The server's own temporary folder: its socket, data/ and server.log.
  const std::string& folder() const { return folder_; }
  int port() const { return port_; }

 private:
  PgServer() = default;
  bool StartServer(std::string* error);

  std::string folder_;
  int port_ = 0;
  bool running_ = false;
  // The write end of the watcher's pipe, and the watcher.
  int watch_fd_ = -1;
  pid_t watcher_ = -1;
};

}  // namespace pricora::test
