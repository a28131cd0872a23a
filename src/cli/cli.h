#pragma once
// The command-line program: the window's figures, lists, fetch, price
// changes, quotes and VAT without a window. `main` hands it the arguments;
// tests call it directly with settings and folders of their own.
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"

namespace pricora {

// Exit statuses.
inline constexpr int kExitSuccess = 0;
// A price list is missing or cannot be used, a number is invalid, a file
// cannot be read, a quote is not there, or not every list arrived.
inline constexpr int kExitFailure = 1;
// The command line itself is wrong: an unknown command or option, a missing
// argument, a name that is none of the choices.
inline constexpr int kExitUsage = 2;

struct CliEnvironment {
  DeploymentSettings settings;
  // The window's program file: its data folder is the default of --data, so
  // both programs read the same lists.
  std::string window_program;
  // The window's settings file, whose choice of quote store the quote
  // commands follow (none: no file is read); and PRICORA_QUOTE_STORE, which
  // overrides it, when set.
  std::string settings_file;
  std::optional<std::string> quote_store_variable;
};

// The window's program file for a command-line program at `cli_program`:
// "pricora" in the same folder.
std::string WindowProgramBeside(const std::string& cli_program);

// Runs one command. `args` are the arguments after the program's name.
// Results go to `out`, progress, warnings and errors to `err`.
int RunCli(const std::vector<std::string>& args, const CliEnvironment& env, std::ostream& out,
           std::ostream& err);

}  // namespace pricora
