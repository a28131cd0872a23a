#pragma once
// The program's windows as it starts them: the main window and the About and
// Settings windows it opens, each owned here and wired to the main window.
// main() builds this, and so does the start-up benchmark, so that what is
// measured is what runs.
#include <QApplication>

#include "app/pricoraunit.h"
#include "base/settings.h"
#include "online/network.h"
#include "widgets/dialogs.h"
#include "windows/AboutUnit.h"
#include "windows/settingsformunit.h"

namespace pricora {

// The application's name (the program file's, as its folders take it), its
// icon for every window, and the desktop entry that Wayland desktops take a
// window's icon from. Called before the first window exists.
void SetUpApplication(QApplication& app, const QString& desktop_id);

// Declared in the order they are made; torn down in reverse, the main window last.
struct ProgramWindows {
  // `prober` as for TpricoraForm: nullptr for the real network.
  ProgramWindows(const DeploymentSettings& deployment, Dialogs* dialogs,
                 NetworkProber* prober = nullptr);

  TpricoraForm main;
  TAboutForm about;
  Tsettingsform settings;
};

}  // namespace pricora
