/*
 * Runs real PostgreSQL servers through PgServer and checks their life from start to removal:
 * queries over the socket, separation, databases, stop and restart, and clean-up. Each test owns
 * its server through a unique_ptr, so leaving the test destroys it. Results are mostly checked
 * from outside PgServer, with libpq connections opened by the helpers here, the postmaster's pid
 * file and /proc. The last test loses its server's owner to SIGKILL in a forked child and watches
 * from the parent.
 */
#include "support/pg_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace pricora::test {
namespace {

namespace fs = std::filesystem;

// Returns null after recording a failure, since an ASSERT cannot be used in a function that
// returns a value. Callers must therefore ASSERT the pointer before using it.
std::unique_ptr<PgServer> StartServer() {
  std::string error;
  std::unique_ptr<PgServer> server = PgServer::Start(&error);
  EXPECT_TRUE(server) << error;
  return server;
}

// The first row of `sql`'s answer, its fields joined by "|"; or "error: …".
std::string Query(const std::string& uri, const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.c_str()), PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    return std::string("error: ") + PQerrorMessage(conn.get());
  }
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
  // Only statements that return rows pass. A plain "create table" ends in PGRES_COMMAND_OK and
  // would come back as an error, so those go through Exec.
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    return std::string("error: ") + PQresultErrorMessage(result.get());
  }
  std::string row;
  for (int i = 0; i < PQnfields(result.get()); ++i) {
    // Reads row 0 unchecked, so the query must yield at least one row. A NULL field reads as empty
    // text, just like ''.
    row += (i > 0 ? "|" : "") + std::string(PQgetvalue(result.get(), 0, i));
  }
  return row;
}

bool Connects(const std::string& uri) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.c_str()), PQfinish);
  return PQstatus(conn.get()) == CONNECTION_OK;
}

// The first line of postmaster.pid holds the process id. A missing file leaves 0, which callers
// must rule out: kill(0, ...) addresses the caller's own process group.
pid_t PostmasterPid(const std::string& folder) {
  std::ifstream in(fs::path(folder) / "data" / "postmaster.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// No longer running: gone, or a zombie that no one has reaped yet (the
// postmaster is not our child, and the container's first process may not
// reap).
bool ProcessGone(pid_t pid) {
  // Signal 0 delivers nothing and only tests whether the process exists.
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name stands in parentheses and may itself contain some, so the last one counts. In
  // "812 (postgres) Z 1" it is at index 13 and the state at 15. An empty line means the process
  // went after the kill above.
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

TEST(PgServer, StartsAServerThatAnswersOnItsSocketAlone) {
  const auto began = std::chrono::steady_clock::now();
  auto server = StartServer();
  ASSERT_TRUE(server);
  std::cout << "server started in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - began)
                   .count()
            << " ms\n";

  EXPECT_EQ(Query(server->Uri(), "select 1"), "1");
  // The default database, as the superuser, and no TCP port open.
  EXPECT_EQ(Query(server->Uri(),
                  "select current_database(), current_user, rolsuper, "
                  "current_setting('listen_addresses') from pg_roles where rolname = current_user"),
            "pricora|pricora|t|");
  // libpq finds a Unix socket by this file name, built from the port.
  EXPECT_TRUE(
      fs::exists(fs::path(server->folder()) / (".s.PGSQL." + std::to_string(server->port()))));
}

TEST(PgServer, ServersSideBySideShareNothing) {
  auto a = StartServer();
  auto b = StartServer();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->folder(), b->folder());
  std::string error;
  ASSERT_TRUE(a->Exec("create table only_here (n int)", "pricora", &error)) << error;
  EXPECT_EQ(Query(a->Uri(), "select count(*) from only_here"), "0");
  // to_regclass gives null for an unknown table where a plain select would fail, so absence reads
  // as "t".
  EXPECT_EQ(Query(b->Uri(), "select to_regclass('only_here') is null"), "t");
}

TEST(PgServer, CreateDatabaseMakesAnEmptyDatabaseThatExecFills) {
  auto server = StartServer();
  ASSERT_TRUE(server);
  // A name that needs quoting in SQL and encoding in the URI.
  const std::string db = "quotes \"one\"";
  std::string error;
  ASSERT_TRUE(server->CreateDatabase(db, &error)) << error;
  EXPECT_EQ(Query(server->Uri(db),
                  "select current_database(), count(*) from pg_tables "
                  "where schemaname = 'public'"),
            db + "|0");

  ASSERT_TRUE(
      server->Exec("create table quote (number text primary key, total numeric);"
                   "insert into quote values ('Q-1', 12.50), ('Q-2', 7)",
                   db, &error))
      << error;
  // A numeric sum keeps the larger scale: 12.50 + 7 gives 19.50.
  EXPECT_EQ(Query(server->Uri(db), "select count(*), sum(total) from quote"), "2|19.50");

  struct Failure {
    const char* what;
    bool ok;
    const char* message;
  };
  // The calls run while the array below is being filled, so each needs its own string to keep its
  // message until the loop.
  std::string e1, e2, e3;
  const Failure failures[] = {
      {"same database twice", server->CreateDatabase(db, &e1), "already exists"},
      {"unknown table", server->Exec("select * from nowhere", db, &e2), "nowhere"},
      {"unknown database", server->Exec("select 1", "missing", &e3), "missing"},
  };
  const std::string* errors[] = {&e1, &e2, &e3};
  for (size_t i = 0; i < std::size(failures); ++i) {
    SCOPED_TRACE(failures[i].what);
    EXPECT_FALSE(failures[i].ok);
    EXPECT_NE(errors[i]->find(failures[i].message), std::string::npos) << *errors[i];
  }
}

TEST(PgServer, StopMakesItUnreachableAndRestartBringsBackTheData) {
  auto server = StartServer();
  ASSERT_TRUE(server);
  std::string error;
  ASSERT_TRUE(
      server->Exec("create table kept (n int); insert into kept values (41)", "pricora", &error))
      << error;
  // Taken once and reused after both restarts, so the server must come back at the same address.
  const std::string uri = server->Uri();

  ASSERT_TRUE(server->Stop(&error)) << error;
  EXPECT_FALSE(Connects(uri));
  // Emptied so that the text checked below can only come from Exec.
  error.clear();
  EXPECT_FALSE(server->Exec("select 1", "postgres", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(server->Stop(&error)) << "a stopped server stops again: " << error;

  ASSERT_TRUE(server->Restart(&error)) << error;
  EXPECT_EQ(Query(uri, "select n + 1 from kept"), "42");
  // Restart also takes a running server down and up again.
  ASSERT_TRUE(server->Restart(&error)) << error;
  EXPECT_EQ(Query(uri, "select n from kept"), "41");
}

TEST(PgServer, DestructorStopsTheServerAndRemovesItsFolder) {
  auto server = StartServer();
  ASSERT_TRUE(server);
  // Copied, because the server that holds it is gone when the folder is checked.
  const std::string folder = server->folder();
  const pid_t pid = PostmasterPid(folder);
  ASSERT_GT(pid, 0);
  // Shows that the pid belongs to a live process, without which the check after the reset would
  // prove nothing.
  ASSERT_FALSE(ProcessGone(pid));

  server.reset();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(ProcessGone(pid));
}

TEST(PgServer, ATestProcessKilledOutrightLeavesNoServerBehind) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    std::string error;
    auto server = PgServer::Start(&error);
    // Folder and pid on two lines. A failed start sends nothing, which the parent notices by the
    // missing newline.
    const std::string report =
        server ? server->folder() + "\n" + std::to_string(PostmasterPid(server->folder())) : "";
    (void)!write(fds[1], report.data(), report.size());
    // No destructor, no exit handler: only the watcher is left to clean up.
    kill(getpid(), SIGKILL);
  }
  // The read loop ends only when every copy of the write end is closed, the parent's own included.
  close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const size_t newline = report.find('\n');
  ASSERT_NE(newline, std::string::npos) << "the child could not start a server";
  const std::string folder = report.substr(0, newline);
  const pid_t pid = std::stoi(report.substr(newline + 1));
  ASSERT_GT(pid, 0);

  // Clean-up happens in another process after the child's death, so it is polled for. Running out
  // of time is caught by the two checks after the loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((fs::exists(folder) || !ProcessGone(pid)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(ProcessGone(pid));
}

}  // namespace
}  // namespace pricora::test
