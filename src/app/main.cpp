// Pricora: price calculator for resellers of Zorvane's services.
#include <QApplication>

#include "app/program.h"
#include "base/settings.h"
#include "widgets/dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  pricora::SetUpApplication(app, QStringLiteral(PRICORA_DESKTOP_ID));

  pricora::MessageBoxDialogs dialogs;
  pricora::ProgramWindows windows(pricora::CompiledInSettings(), &dialogs);
  dialogs.SetParent(&windows.main);

  windows.main.show();
  return app.exec();
}
