// Pricora: price calculator for resellers of Zorvane's services.
#include <QApplication>

#include "app/program.h"
#include "base/settings.h"
#include "platform/folders.h"
#include "widgets/dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string program = pricora::RunningProgramFile();
  pricora::SetUpApplication(app, QStringLiteral(PRICORA_DESKTOP_ID), program);

  pricora::MessageBoxDialogs dialogs;
  pricora::ProgramWindows windows(pricora::CompiledInSettings(), program, &dialogs);
  dialogs.SetParent(&windows.main);

  windows.main.show();
  return app.exec();
}
