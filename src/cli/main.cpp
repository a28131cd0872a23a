// pricora-cli: Pricora's figures on the command line, without a window.
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/folders.h"
#include "store/storelocation.h"

int main(int argc, char** argv) {
  // Amounts are read and written by the program's own rules; the C library is
  // kept on "C" numbers all the same, as the window keeps it.
  std::setlocale(LC_NUMERIC, "C");
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  pricora::CliEnvironment env;
  env.settings = pricora::CompiledInSettings();
  env.window_program = pricora::WindowProgramBeside(pricora::RunningProgramFile());
  env.settings_file = pricora::UserSettingsFile();
  if (const char* store = std::getenv(pricora::kQuoteStoreVariable)) env.quote_store_variable = store;
  return pricora::RunCli(args, env, std::cout, std::cerr);
}
