#include "app/program.h"

#include "platform/appdata.h"
#include "platform/folders.h"
#include "widgets/imagelist.h"
#include "widgets/userconfig.h"

namespace pricora {

void SetUpApplication(QApplication& app, const QString& desktop_id, const std::string& program) {
  // The program's title is its file's name, as its folders are: a renamed
  // program file is a program of that new name.
  app.setApplicationName(QString::fromStdString(GetAppTitle(program)));
  // The main, About and Settings windows all show the program's icon. Wayland
  // desktops take a window's icon from its desktop entry instead, found by this
  // name (the installed entry's).
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(desktop_id);
}

ProgramWindows::ProgramWindows(const DeploymentSettings& deployment, const std::string& program,
                               Dialogs* dialogs, NetworkProber* prober)
    : main(deployment, program, dialogs, prober),
      about({ShippedAppDataBlock(deployment.CompanySiteHost), program}, dialogs, &main),
      settings(&main, UserConfigPath()) {
  main.SetAboutForm(&about);
  main.SetSettingsForm(&settings);
  QObject::connect(&settings, &Tsettingsform::HomeCountryChanged, &main,
                   [this](const QString& country) { main.SetHomeCountry(country.toStdString()); });
}

}  // namespace pricora
