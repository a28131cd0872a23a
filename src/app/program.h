#pragma once
// The program's windows as it starts them: the main window and the About and
// Settings windows it opens, each owned here and wired to the main window.
// main() builds this, and so does the start-up benchmark, so that what is
// measured is what runs.
#include <QApplication>
#include <memory>
#include <string>

#include "app/pricoraunit.h"
#include "base/settings.h"
#include "online/network.h"
#include "widgets/dialogs.h"
#include "windows/AboutUnit.h"
#include "windows/settingsformunit.h"

namespace pricora {

// The application's name (that of the program file `program`, as its folders
// take it), its icon for every window, and the desktop entry that Wayland
// desktops take a window's icon from. Called before the first window exists.
void SetUpApplication(QApplication& app, const QString& desktop_id, const std::string& program);

// The main window, made at once, and the About and Settings windows, made
// when first asked for (the ribbon's About button, the settings arrow), which
// is seldom at start-up: the program starts without building them. The
// settings the main window reads at start come from the config file, not from
// the Settings window.
class ProgramWindows {
 public:
  // `program` and `prober` as for TpricoraForm: RunningProgramFile() and
  // nullptr for the real program.
  ProgramWindows(const DeploymentSettings& deployment, const std::string& program, Dialogs* dialogs,
                 NetworkProber* prober = nullptr);
  ~ProgramWindows();

  // Each made, hidden and wired to the main window at its first call.
  TAboutForm& About();
  Tsettingsform& Settings();

  TpricoraForm main;

 private:
  std::string company_site_host_;
  std::string program_;
  Dialogs* dialogs_;
  // Torn down before the main window, which owns them as a Qt parent too.
  std::unique_ptr<TAboutForm> about_;
  std::unique_ptr<Tsettingsform> settings_;
};

}  // namespace pricora
