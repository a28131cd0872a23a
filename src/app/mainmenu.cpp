// The main window's ribbon menu and the keys a desktop program answers to:
// Ctrl+S saves the Dealerdesk prices, F5 reloads, Ctrl+Q quits and F1 opens
// the help pages. Quitting goes through the window's close, so unsaved price
// edits are asked about first.
#include <QAction>
#include <QMenu>

#include "app/pricoraunit.h"
#include "widgets/placement.h"
#include "widgets/dialogs.h"
#include "widgets/ribbon.h"

namespace pricora {

void TpricoraForm::WireMenuAndKeys() {
  PricoraRibbon* r = SpkToolbar1;
  connect(r->MenuPricora, &QAction::triggered, this, [this] { OpenCompanyPage("/software/pricora"); });
  connect(r->MenuWiki, &QAction::triggered, this, [this] { OpenCompanyPage("/wiki"); });
  connect(r->MenuAbout, &QAction::triggered, this, &TpricoraForm::ShowAboutForm);
  connect(r->MenuExit, &QAction::triggered, this, &QWidget::close);
  // The menu shows the keys of its entries; the window holds them too, so
  // they work while the menu is closed.
  r->MenuWiki->setShortcut(QKeySequence::HelpContents);
  r->MenuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  for (QAction* action : {r->MenuWiki, r->MenuExit}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }

  auto* save = new QAction("Save Dealerdesk prices", this);
  save->setObjectName("SaveAction");
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(save, &QAction::triggered, this, [this] { saveHosting(); });
  auto* reload = new QAction("Reload", this);
  reload->setObjectName("ReloadAction");
  reload->setShortcut(QKeySequence(Qt::Key_F5));
  connect(reload, &QAction::triggered, this, &TpricoraForm::ReloadButtonClick);
  for (QAction* action : {save, reload}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  r->SaveHostingButton->setToolTip("Save the Dealerdesk prices (Ctrl+S)");
  r->ReloadButton->setToolTip("Reload the price lists (F5)");
}

void TpricoraForm::OpenCompanyPage(const QString& path) {
  OpenLink(dialogs_, "https://" + QString::fromStdString(settings_.CompanySiteHost) + path);
}

void TpricoraForm::ShowAboutForm() {
  if (AboutForm == nullptr && make_about_) AboutForm = make_about_();
  if (AboutForm == nullptr) return;
  BringToFront(AboutForm);
}

}  // namespace pricora
