#pragma once
// The program's start-up as main() does it (application set-up, main window,
// About and Settings windows), with the sample price lists in the data folder
// and no network.
#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "base/settings.h"
#include "bench/wait_shown.h"
#include "online/network.h"
#include "widgets/dialogs.h"

namespace pricora::bench {

// No network at all, answered at once: no probe waits for a timeout.
class NoNetworkProber : public NetworkProber {
 public:
  bool Echo(const std::string&, int) override { return false; }
  HttpResponse Get(const std::string&) override { return {}; }
};

// Every question answered with Cancel; nothing is shown.
class SilentDialogs : public Dialogs {
 public:
  bool AskOkCancel(const QString&) override { return false; }
  SaveAnswer AskSaveDiscardCancel(const QString&) override { return SaveAnswer::kCancel; }
  Choice AskChoice(const QString&, const QStringList&, const QString&) override { return {}; }
  std::optional<QStringList> AskForm(const QString&, const QString&,
                                     const std::vector<FormField>&) override {
    return std::nullopt;
  }
  void ShowMessage(const QString&) override {}
  bool OpenUrl(const QString&) override { return true; }
  QString AskSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString AskOpenFileName(const QString&, const QString&) override { return {}; }
  bool AskPrint(QPrinter&) override { return false; }
};

// The program file the benchmarks run as: its name titles the data folder.
inline constexpr const char* kProgram = "/opt/pricora/pricora";

// Gives the process a home whose data folder holds the sample price lists
// (PRICORA_SAMPLE_DATA_DIR), for the program file kProgram.
inline void UseSampleHome(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  const fs::path data = home / "Documents" / "Zorvane" / "pricora" / "Data";
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(PRICORA_SAMPLE_DATA_DIR)) {
    fs::copy_file(entry.path(), data / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
  setenv("HOME", home.c_str(), 1);
}

// The program as main() starts it, with no network and no dialogs.
struct Program {
  // `until_loaded`: wait, after the first paint, until the price lists are
  // loaded too.
  explicit Program(QApplication& app, bool until_loaded = true) {
    SetUpApplication(app, QStringLiteral(PRICORA_DESKTOP_ID), kProgram);
    windows = std::make_unique<ProgramWindows>(CompiledInSettings(), kProgram, &dialogs, &prober);
    windows->main.show();
    shown = WaitShown(windows->main);
    // The price lists are loaded once the first network check has ended,
    // which with no network is at once: the start-up is over then.
    while (until_loaded && shown && windows->main.StartingUp()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  }
  bool shown = false;
  NoNetworkProber prober;
  SilentDialogs dialogs;
  std::unique_ptr<ProgramWindows> windows;
};

}  // namespace pricora::bench
