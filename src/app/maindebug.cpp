// The debug sheet: after seven double-clicks on the Dealerdesk input strip, its
// context menu offers "Enable Debug", which writes facts about this
// installation to the Debug page.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include "app/pricoraunit.h"
#include "online/tls_libraries.h"
#include "pages/dealerdeskpage.h"
#include "pages/debugpage.h"
#include "platform/folders.h"
#include "platform/module.h"
#include "platform/versioninfo.h"

namespace pricora {

void TpricoraForm::BuildDebugMenu() {
  DebugPopupMenu = new QMenu(this);
  DebugPopupMenu->setObjectName("DebugPopupMenu");
  MenuItem1 = DebugPopupMenu->addAction("Enable Debug");
  MenuItem1->setObjectName("MenuItem1");
  connect(MenuItem1, &QAction::triggered, this, &TpricoraForm::MenuItem1Click);
  connect(DealerDeskSheet, &DealerDeskPage::StripDoubleClicked, this,
          &TpricoraForm::Panel3DblClick);
}

void TpricoraForm::Panel3DblClick() {
  // The count is compared before it is raised: the seventh double-click is
  // the first to attach the menu.
  if (state_.DebugUnlockClicks > 5) DealerDeskSheet->AttachStripMenu(DebugPopupMenu);
  ++state_.DebugUnlockClicks;
}

void TpricoraForm::MenuItem1Click() {
  PageControl1->tabBar()->setVisible(true);
  QPlainTextEdit* memo = DebugSheet->DebugMemo;
  auto line = [memo](const std::string& text) {
    memo->appendPlainText(QString::fromStdString(text));
  };
  line(GetExeNameOnly(program_) + " | " + GetAppTitle(program_) + " | " + GetAppVersion());
  line(GetExeDir(program_));
  line("");
  line("--OS Profiles:");
  line("ARP: " + GetCompanyDir());
  line("UDF: " + GetUserDocumentsDir());
  line("ADP: " + GetDataDir(program_));
  line("AP: " + GetAppDir(program_));
  line("SP: " + GetSettingsDir(program_));
  line("");
  line("--SSL");
  // Each key and each value comes from a lookup of its own, so the lines show
  // where the libraries are found at this moment.
  const std::vector<std::string>& names = settings_.TlsLibraryNames;
  auto entry = [&names](size_t i) {
    const TlsLibraryMap map = BuildTlsLibraryMap(names);
    return i < map.size() ? map[i] : TlsLibraryEntry{};
  };
  for (size_t i = 0; i < 2; ++i) line(entry(i).name + " | " + entry(i).found_path);
  line("");
  // Each module as found now: where, and whether it is this build's file.
  line("--Modules");
  for (const auto& [record, check] : CheckKnownModules()) {
    line(std::string(record.file) + " | " +
         (check.problem.empty() ? check.path + " | whole" : check.problem));
  }
}

}  // namespace pricora
