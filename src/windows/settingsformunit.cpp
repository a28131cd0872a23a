#include "windows/settingsformunit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "widgets/checkgroup.h"
#include "widgets/placement.h"

namespace pricora {

Tsettingsform::Tsettingsform(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint) {
  // A title bar without buttons: no close, minimise or maximise box and no
  // window menu. The window has an owner, so it stays out of the task bar.
  setObjectName("settingsform");
  setWindowTitle("Settings");
  setFixedSize(480, 320);
  setModal(false);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(rect());

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "General");

  Startup = new CheckGroup("Startup", TabSheet1);
  Startup->setObjectName("Startup");
  Startup->setFixedWidth(224);
  Startup->AddItem("Check for update", true);
  Startup->AddItem("Download Price Lists (API)", false);
  Startup->AddItem("Update VAT (API)", false);
  Startup->AddItem("Last Used Tab", false);
  auto* page = new QHBoxLayout(TabSheet1);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(Startup);
  page->addStretch(1);

  // Over the tab row, at its right end.
  SaveSettingsButton = new QPushButton("Save", this);
  SaveSettingsButton->setObjectName("SaveSettingsButton");
  SaveSettingsButton->setGeometry(404, 1, 75, 22);
  SaveSettingsButton->raise();
  connect(SaveSettingsButton, &QPushButton::clicked, this, &Tsettingsform::SaveSettingsButtonClick);
}

void Tsettingsform::SaveSettingsButtonClick() {
  // Closing only hides the window; its ticks stay for the next opening.
  close();
}

void Tsettingsform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOverOwner(this);
}

}  // namespace pricora
