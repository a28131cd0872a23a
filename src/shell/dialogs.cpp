#include "shell/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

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

void MessageBoxDialogs::OpenUrl(const QString& url) {
  // A browser that cannot be started is not reported: the click just has no effect.
  if (!url.isEmpty()) QDesktopServices::openUrl(QUrl(url));
}

}  // namespace pricora
