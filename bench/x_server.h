#pragma once
// A private X server (Xvfb) for the benchmarks that measure start-up as a
// desktop sees it: on X the platform asks for the window icon at every size,
// opens fonts through the server and waits for the window to be mapped, none of
// which the offscreen platform does. The server picks a free display itself
// (-displayfd), so it never takes one that a desktop or another run uses.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/process_probe.h"

namespace pricora::bench {

class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() { Stop(); }

  // Starts Xvfb with one 1280 x 1024 screen: false (with the reason in
  // Error()) when it is not installed or did not come up.
  bool Start() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return Fail("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end closed first: it may itself be descriptor 3.
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",   "-displayfd", "3",       "-screen",
                                     "0",      "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (failed != 0) {
      pid_ = 0;
      close(pipe_ends[0]);
      return Fail("Xvfb is not installed (scripts/setup.sh installs it)");
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(pipe_ends[0]);
    if (number.empty()) {
      Stop();
      return Fail("Xvfb did not start");
    }
    display_ = ":" + number;
    return true;
  }

  void Stop() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  // ":N" once started.
  const std::string& Display() const { return display_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  pid_t pid_ = 0;
  std::string display_;
  std::string error_;
};

}  // namespace pricora::bench
