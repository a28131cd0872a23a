// The Quote window's Customers dialog.
#include "widgets/placement.h"
#include "windows/customersdialog.h"
#include "windows/quotewindow.h"

namespace pricora {

CustomersDialog* QuoteWindow::ShowCustomers() {
  if (Store() == nullptr) return nullptr;
  // One dialog for the window's life. It asks the window for the store at
  // every use, so a store chosen since in the Settings window is the one it
  // reads and writes.
  auto* dialog = findChild<CustomersDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (dialog == nullptr) {
    dialog = new CustomersDialog([this] { return Store(); }, context_.dialogs, this);
  }
  if (!dialog->isVisible()) dialog->Load();
  BringToFront(dialog);
  return dialog;
}

}  // namespace pricora
