// Pricora: price calculator for resellers of Zorvane's services.
#include <QApplication>

#include "common/settings.h"
#include "shell/dialogs.h"
#include "shell/pricoraunit.h"
#include "shell/settingsformunit.h"
#include "windows/AboutUnit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("pricora");

  pricora::MessageBoxDialogs dialogs;
  pricora::TpricoraForm pricoraForm(pricora::CompiledInSettings(), &dialogs);
  dialogs.SetParent(&pricoraForm);
  pricora::TAboutForm AboutForm(&pricoraForm);
  pricora::Tsettingsform settingsform(&pricoraForm);
  pricoraForm.SetAboutForm(&AboutForm);
  pricoraForm.SetSettingsForm(&settingsform);

  pricoraForm.show();
  return app.exec();
}
