// Pricora: price calculator for resellers of Zorvane's services.
#include <QApplication>

#include "common/appdata.h"
#include "common/folders.h"
#include "common/settings.h"
#include "platform/gui/imagelist.h"
#include "platform/gui/dialogs.h"
#include "shell/pricoraunit.h"
#include "shell/settingsformunit.h"
#include "windows/AboutUnit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program's title is its file's name, as its folders are: a renamed
  // program file is a program of that new name.
  app.setApplicationName(QString::fromStdString(pricora::GetAppTitle()));
  // The main, About and Settings windows all show the program's icon. Wayland
  // desktops take a window's icon from its desktop entry instead, found by this
  // name (the installed entry's).
  app.setWindowIcon(pricora::ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral(PRICORA_DESKTOP_ID));

  const pricora::DeploymentSettings settings = pricora::CompiledInSettings();
  pricora::MessageBoxDialogs dialogs;
  pricora::TpricoraForm pricoraForm(settings, &dialogs);
  dialogs.SetParent(&pricoraForm);
  pricora::TAboutForm AboutForm(pricora::ShippedAppDataBlock(settings.CompanySiteHost), &dialogs,
                                &pricoraForm);
  pricora::Tsettingsform settingsform(&pricoraForm);
  pricoraForm.SetAboutForm(&AboutForm);
  pricoraForm.SetSettingsForm(&settingsform);

  pricoraForm.show();
  return app.exec();
}
