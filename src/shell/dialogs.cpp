#include "shell/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace pricora {

bool MessageBoxDialogs::AskOkCancel(const QString& text) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void MessageBoxDialogs::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent_);
  box.exec();
}

}  // namespace pricora
