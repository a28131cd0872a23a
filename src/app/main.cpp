// Pricora: price calculator for resellers of Zorvane's services.
#include <QApplication>

#include "app/program.h"
#include "base/settings.h"
#include "platform/folders.h"
#include "widgets/dialogs.h"
#include "widgets/homewindow.h"
#include "widgets/placement.h"
#include "widgets/userconfig.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string program = pricora::RunningProgramFile();

  // One window per home: a later start brings this one to the front. With
  // "--new-window" a window opens beside the running one of the same home,
  // for whoever wants two, and leaves the running one to answer later starts.
  const bool new_window = app.arguments().contains(QStringLiteral("--new-window"));
  const std::optional<QString> socket = pricora::HomeWindowLink::SocketFor(
      {pricora::UserConfigPath(), QString::fromStdString(pricora::GetDataDir(program))});
  pricora::TpricoraForm* shown = nullptr;
  pricora::HomeWindowLink link;
  if (socket && !new_window) {
    if (pricora::HomeWindowLink::AskRunningWindow(*socket)) return 0;
    // Two starts at once: the one that did not get the socket hands over.
    const bool listening = link.Listen(*socket, [&shown] {
      if (shown == nullptr) return;
      shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
      pricora::BringToFront(shown);
    });
    if (!listening && pricora::HomeWindowLink::AskRunningWindow(*socket)) return 0;
  }

  pricora::SetUpApplication(app, QStringLiteral(PRICORA_DESKTOP_ID), program);
  pricora::MessageBoxDialogs dialogs;
  pricora::ProgramWindows windows(pricora::CompiledInSettings(), program, &dialogs);
  dialogs.SetParent(&windows.main);
  windows.main.show();
  shown = &windows.main;
  return app.exec();
}
