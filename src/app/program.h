#pragma once
// The program's windows as it starts them: the main window and the About and
// Settings windows it opens, each owned here and wired to the main window.
// main() builds this, and so does the start-up benchmark, so that what is
// measured is what runs.
#include <QApplication>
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

// Declared in the order they are made; torn down in reverse, the main window last.
struct ProgramWindows {
  // `program` and `prober` as for TpricoraForm: RunningProgramFile() and
  // nullptr for the real program.
  ProgramWindows(const DeploymentSettings& deployment, const std::string& program, Dialogs* dialogs,
                 NetworkProber* prober = nullptr);

  TpricoraForm main;
  TAboutForm about;
  Tsettingsform settings;
};

}  // namespace pricora
