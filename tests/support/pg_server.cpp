#include "support/pg_server.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace pricora::test {
namespace {

namespace fs = std::filesystem;

// Both come from tests/pg/CMakeLists.txt.
constexpr const char* kBinDir = PRICORA_PG_BIN_DIR;
constexpr const char* kTemplateDir = PRICORA_PG_TEMPLATE_DIR;

// Settings for a server that lives for one test: nothing survives a crash of
// the machine anyway, so nothing is synced, and memory stays small because
// several servers run side by side. Only the socket is listened on.
constexpr const char* kSettings =
    "\n# Pricora test server\n"
    "listen_addresses = ''\n"
    "max_connections = 30\n"
    "shared_buffers = 16MB\n"
    "fsync = off\n"
    "synchronous_commit = off\n"
    "full_page_writes = off\n"
    "wal_level = minimal\n"
    "max_wal_senders = 0\n";

// initdb's arguments after -D.
const std::vector<std::string> kInitdbArguments = {
    std::string("--username=") + PgServer::kUser,
    "--auth=trust",  // no passwords: only the socket in the server's own folder is listened on
    "--encoding=UTF8",
    "--locale=C",       // nothing depends on the locales the machine has
    "--no-sync",        // a test cluster need not outlive a crash of the machine
    "--wal-segsize=1",  // 1 MB segments rather than 16: less to copy at every start
    "--no-instructions"};

// What the template was made with: a template whose stamp differs (an older
// build's, or one cut short before its stamp was written) is made again.
std::string TemplateStamp() {
  std::string stamp = std::string("bin ") + kBinDir + "\ninitdb";
  for (const std::string& a : kInitdbArguments) stamp += " " + a;
  return stamp + "\ndatabase pricora\n" + kSettings;
}

bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const fs::path& path, const std::string& text, std::ios::openmode mode,
               std::string* error) {
  std::ofstream out(path, std::ios::binary | mode);
  out << text;
  out.close();
  if (!out) return Fail(error, "cannot write " + path.string());
  return true;
}

// The last part of the server's log, for a start that failed.
std::string LogTail(const fs::path& log) {
  std::string text = ReadFile(log);
  if (text.size() > 2000) text = "…" + text.substr(text.size() - 2000);
  return text.empty() ? std::string() : "\nserver log:\n" + text;
}

// Who runs initdb, pg_ctl and postgres: the process's own user, or, when the
// process is root (which they refuse), a user of their own.
struct Runner {
  bool other_user = false;
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

bool FindRunner(Runner* runner, std::string* error) {
  if (geteuid() != 0) {
    runner->uid = geteuid();
    runner->gid = getegid();
    return true;
  }
  for (const char* name : {"pricora-pg", "nobody"}) {
    passwd entry;
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
      runner->other_user = true;
      runner->name = name;
      runner->uid = found->pw_uid;
      runner->gid = found->pw_gid;
      return true;
    }
  }
  return Fail(error,
              "running as root, and PostgreSQL refuses root: there is neither a user "
              "pricora-pg (scripts/setup.sh makes it) nor nobody to run it as");
}

std::string RunuserProgram() {
  for (const char* path : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "runuser";
}

// Where the servers' folders go. The socket lives there and its path must fit
// in a sockaddr_un (107 bytes); another user must be able to reach it.
fs::path TempBase(const Runner& runner) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec || runner.other_user || base.string().size() > 60) base = "/tmp";
  return base;
}

// A new folder that belongs to the runner and to no one else.
bool MakeFolder(const Runner& runner, const std::string& prefix, std::string* folder,
                std::string* error) {
  std::string pattern = (TempBase(runner) / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return Fail(error, "cannot make " + pattern + ": " + std::strerror(errno));
  }
  *folder = pattern;
  if (runner.other_user && chown(pattern.c_str(), runner.uid, runner.gid) != 0) {
    return Fail(error,
                "cannot give " + pattern + " to " + runner.name + ": " + std::strerror(errno));
  }
  return true;
}

// The environment for the programs started here: the test's own, less the
// PG* variables that would point pg_ctl or postgres elsewhere, and messages
// in English.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view var(*e);
    if (var.starts_with("PG") || var.starts_with("LC_") || var.starts_with("LANG=") ||
        var.starts_with("LANGUAGE=")) {
      continue;
    }
    env.emplace_back(var);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Spawn attributes shared by every child: signals at their defaults and
// unblocked, whatever the test process set (an ignored SIGPIPE or SIGINT
// would otherwise be inherited by a server that outlives the test).
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;

  explicit SpawnSetup(short extra_flags) {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) {
      sigaddset(&defaults, s);
    }
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(
        &attr, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extra_flags));
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  // No descriptor of the test process reaches the child beyond 0, 1 and 2.
  void CloseTheRest() { posix_spawn_file_actions_addclosefrom_np(&actions, 3); }
};

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// Runs a PostgreSQL program (as the runner), its input from `input`, and
// collects what it writes. True when it exits with 0; else *error tells.
bool Run(const Runner& runner, const std::vector<std::string>& command, std::string* error,
         const std::string& input = "/dev/null", std::string* output = nullptr) {
  std::vector<std::string> argv;
  if (runner.other_user) argv = {RunuserProgram(), "-u", runner.name, "--"};
  argv.insert(argv.end(), command.begin(), command.end());
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv_p = Pointers(argv), env_p = Pointers(env);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return Fail(error, std::string("pipe: ") + std::strerror(errno));
  SpawnSetup setup(0);
  posix_spawn_file_actions_addopen(&setup.actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&setup.actions, out[1], 2);
  setup.CloseTheRest();
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, argv_p[0], &setup.actions, &setup.attr, argv_p.data(), env_p.data());
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return Fail(error, "cannot start " + argv[0] + ": " + std::strerror(spawned));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  const int status = WaitFor(pid);
  if (output != nullptr) *output = text;
  if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::string described = fs::path(command[0]).filename().string();
  for (size_t i = 1; i < command.size(); ++i) described += " " + command[i];
  if (runner.other_user) described += " (as " + runner.name + ")";
  return Fail(error, described + " failed" +
                         (status >= 0 && WIFEXITED(status)
                              ? " with exit status " + std::to_string(WEXITSTATUS(status))
                              : std::string()) +
                         (text.empty() ? "" : ":\n" + text));
}

std::string Bin(const char* program) { return (fs::path(kBinDir) / program).string(); }

// Hands every file under `root` (and `root`) to the runner.
bool GiveTo(const Runner& runner, const fs::path& root, std::string* error) {
  if (!runner.other_user) return true;
  std::error_code ec;
  auto own = [&](const fs::path& p) {
    return lchown(p.c_str(), runner.uid, runner.gid) == 0 ||
           Fail(error,
                "cannot give " + p.string() + " to " + runner.name + ": " + std::strerror(errno));
  };
  if (!own(root)) return false;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!own(it->path())) return false;
  }
  return !ec || Fail(error, "cannot walk " + root.string() + ": " + ec.message());
}

// A lock file's descriptor, closed (and so unlocked) with the object.
class FileLock {
 public:
  explicit FileLock(const fs::path& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Lock(int how) {
    if (fd_ < 0) return false;
    while (flock(fd_, how) != 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }

 private:
  int fd_;
};

// Makes the template cluster: initdb into a folder of the runner's (the
// build folder may be out of its reach), the database "pricora" made in
// single-user mode (no server, no socket), then copied into the build folder
// under a temporary name and renamed, stamp included, so that the template
// is either whole or absent.
bool MakeTemplate(const Runner& runner, std::string* error) {
  const fs::path target(kTemplateDir);
  const fs::path partial = target.string() + ".partial";
  std::error_code ec;
  fs::remove_all(target, ec);
  fs::remove_all(partial, ec);

  std::string staging;
  if (!MakeFolder(runner, "pricora-pg-template", &staging, error)) {
    if (!staging.empty()) fs::remove_all(staging, ec);
    return false;
  }
  struct Cleanup {
    std::string path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{staging};

  const fs::path data = fs::path(staging) / "data";
  std::vector<std::string> initdb = {Bin("initdb"), "-D", data.string()};
  initdb.insert(initdb.end(), kInitdbArguments.begin(), kInitdbArguments.end());
  if (!Run(runner, initdb, error)) return false;
  if (!WriteFile(data / "postgresql.conf", kSettings, std::ios::app, error)) return false;

  const fs::path sql = fs::path(staging) / "create.sql";
  if (!WriteFile(sql, "CREATE DATABASE pricora\n", std::ios::trunc, error)) return false;
  std::string output;
  if (!Run(runner, {Bin("postgres"), "--single", "-D", data.string(), "postgres"}, error,
           sql.string(), &output)) {
    return false;
  }
  // Single-user mode reports a failed command and still exits with 0.
  if (output.find("ERROR") != std::string::npos) {
    return Fail(error, "cannot make the database pricora in the template:\n" + output);
  }

  fs::copy(data, partial, fs::copy_options::recursive, ec);
  if (ec) {
    return Fail(error, "cannot copy the template to " + partial.string() + ": " + ec.message());
  }
  if (!WriteFile(partial / "pricora-template-stamp", TemplateStamp(), std::ios::trunc, error)) {
    return false;
  }
  fs::rename(partial, target, ec);
  if (ec) return Fail(error, "cannot rename " + partial.string() + ": " + ec.message());
  return true;
}

// Copies the template cluster to `data`, making the template first when there
// is none yet. The lock is held exclusively while the template is checked or
// made, and shared while it is copied, so that parallel test processes make
// it once and never copy one that is being made.
bool CopyTemplate(const Runner& runner, const fs::path& data, std::string* error) {
  const fs::path target(kTemplateDir);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  FileLock lock(target.string() + ".lock");
  if (!lock.Lock(LOCK_EX)) {
    return Fail(error, "cannot lock " + target.string() + ".lock: " + std::strerror(errno));
  }
  if (ReadFile(target / "pricora-template-stamp") != TemplateStamp() &&
      !MakeTemplate(runner, error)) {
    return false;
  }
  if (!lock.Lock(LOCK_SH)) return Fail(error, "cannot lock the template");
  fs::copy(target, data, fs::copy_options::recursive, ec);
  if (ec) return Fail(error, "cannot copy " + target.string() + ": " + ec.message());
  // postgres insists on a data folder that only its owner may enter.
  fs::permissions(data, fs::perms::owner_all, ec);
  return GiveTo(runner, data, error);
}

// Watches for the end of the test process: a shell in a session of its own
// (so that signals to the test's process group miss it) that reads until its
// input, the read end of a pipe whose write end only the test process holds,
// closes. Then it stops the server, kills it if a fast shutdown fails, and
// removes the folder.
constexpr const char* kWatcherScript = R"(folder=$1; pg_ctl=$2; shift 2
cat >/dev/null
if [ -f "$folder/data/postmaster.pid" ]; then
  if ! "$@" "$pg_ctl" -D "$folder/data" -m fast -w -t 30 -s stop; then
    pid=$(head -n 1 "$folder/data/postmaster.pid")
    "$@" "$pg_ctl" -D "$folder/data" status && kill -KILL "$pid"
  fi
fi
rm -rf -- "$folder"
)";

bool StartWatcher(const Runner& runner, const std::string& folder, int* write_fd, pid_t* pid,
                  std::string* error) {
  // sh -c SCRIPT NAME ARGS…: the arguments are $1… in the script.
  std::vector<std::string> argv = {"/bin/sh", "-c", kWatcherScript, "pricora-pg-watcher"};
  argv.insert(argv.end(), {folder, Bin("pg_ctl")});
  if (runner.other_user) argv.insert(argv.end(), {RunuserProgram(), "-u", runner.name, "--"});
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv_p = Pointers(argv), env_p = Pointers(env);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail(error, std::string("pipe: ") + std::strerror(errno));
  SpawnSetup setup(POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_adddup2(&setup.actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
  setup.CloseTheRest();
  const int spawned =
      posix_spawn(pid, argv_p[0], &setup.actions, &setup.attr, argv_p.data(), env_p.data());
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    return Fail(error, std::string("cannot start the watcher: ") + std::strerror(spawned));
  }
  *write_fd = fds[1];
  return true;
}

std::string PercentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void IgnoreNotice(void*, const char*) {}

std::string QuotedIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string QuotedLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::unique_ptr<PgServer> PgServer::Start(std::string* error) {
  Runner runner;
  if (!FindRunner(&runner, error)) return nullptr;
  std::unique_ptr<PgServer> server(new PgServer);
  // From here on a failure leaves the cleaning to the destructor.
  if (!MakeFolder(runner, "pricora-pg", &server->folder_, error)) return nullptr;
  // The watcher comes first, so that a test killed while its server starts
  // leaves nothing behind either.
  if (!StartWatcher(runner, server->folder_, &server->watch_fd_, &server->watcher_, error)) {
    return nullptr;
  }
  const fs::path data = fs::path(server->folder_) / "data";
  if (!CopyTemplate(runner, data, error)) return nullptr;

  // The socket's name holds the port; the folder alone keeps servers apart,
  // and a port of each server's own keeps the names apart as well.
  std::random_device random;
  server->port_ = 40000 + static_cast<int>(random() % 20000);
  if (!WriteFile(data / "postgresql.conf",
                 "port = " + std::to_string(server->port_) +
                     "\nunix_socket_directories = " + QuotedLiteral(server->folder_) + "\n",
                 std::ios::app, error)) {
    return nullptr;
  }
  if (!server->StartServer(error)) return nullptr;
  return server;
}

bool PgServer::StartServer(std::string* error) {
  Runner runner;
  if (!FindRunner(&runner, error)) return false;
  const fs::path data = fs::path(folder_) / "data";
  const fs::path log = fs::path(folder_) / "server.log";
  if (Run(runner,
          {Bin("pg_ctl"), "-D", data.string(), "-l", log.string(), "-w", "-t", "60", "-s", "start"},
          error)) {
    running_ = true;
    return true;
  }
  // A start that timed out may still leave a server behind.
  running_ = fs::exists(data / "postmaster.pid");
  if (error != nullptr) *error += LogTail(log);
  return false;
}

PgServer::~PgServer() {
  if (running_) Stop();
  if (watch_fd_ >= 0) close(watch_fd_);
  // The watcher sees its input end and removes the folder (and stops the
  // server, should Stop have failed).
  if (watcher_ > 0) WaitFor(watcher_);
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string PgServer::Uri(const std::string& database) const {
  return "postgresql:///" + PercentEncoded(database) + "?host=" + PercentEncoded(folder_) +
         "&port=" + std::to_string(port_) + "&user=" + kUser;
}

bool PgServer::CreateDatabase(const std::string& name, std::string* error) {
  return Exec("CREATE DATABASE " + QuotedIdentifier(name), "postgres", error);
}

bool PgServer::Exec(const std::string& sql, const std::string& database, std::string* error) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(Uri(database).c_str()), PQfinish);
  if (!conn) return Fail(error, "out of memory");
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    return Fail(error, PQerrorMessage(conn.get()));
  }
  // Notices (a table that did not exist for DROP … IF EXISTS) are not news.
  PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
  switch (PQresultStatus(result.get())) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
      return true;
    default:
      return Fail(error, result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn.get()));
  }
}

bool PgServer::Stop(std::string* error) {
  if (!running_) return true;
  Runner runner;
  if (!FindRunner(&runner, error)) return false;
  const fs::path data = fs::path(folder_) / "data";
  if (!Run(runner,
           {Bin("pg_ctl"), "-D", data.string(), "-m", "fast", "-w", "-t", "60", "-s", "stop"},
           error)) {
    return false;
  }
  running_ = false;
  return true;
}

bool PgServer::Restart(std::string* error) {
  if (!Stop(error)) return false;
  return StartServer(error);
}

}  // namespace pricora::test
