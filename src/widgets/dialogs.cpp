#include "widgets/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <vector>

#include "platform/filereplace.h"
#include "widgets/printing.h"

namespace pricora {

bool MessageBoxDialogs::AskOkCancel(const QString& text) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

Dialogs::SaveAnswer MessageBoxDialogs::AskSaveDiscardCancel(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::kSave;
    case QMessageBox::Discard:
      return SaveAnswer::kDiscard;
    default:
      return SaveAnswer::kCancel;
  }
}

Dialogs::Choice MessageBoxDialogs::AskChoice(const QString& text, const QStringList& buttons,
                                             const QString& remember) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::NoButton, parent_);
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> made;
  for (const QString& caption : buttons) {
    // ActionRole keeps the buttons in the order given, whatever the style's
    // own order of accept and reject buttons.
    made.push_back(box.addButton(caption, QMessageBox::ActionRole));
  }
  if (!made.empty()) {
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    box.setEscapeButton(made.back());
  }
  QCheckBox* check = nullptr;
  if (!remember.isEmpty()) {
    check = new QCheckBox(remember, &box);
    box.setCheckBox(check);
  }
  box.exec();
  Choice choice;
  for (size_t i = 0; i < made.size(); ++i) {
    if (box.clickedButton() == made[i]) choice.index = static_cast<int>(i);
  }
  choice.remember = check != nullptr && check->isChecked();
  return choice;
}

void MessageBoxDialogs::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool MessageBoxDialogs::OpenUrl(const QString& url) {
  if (url.isEmpty()) return true;
  return QDesktopServices::openUrl(QUrl(url));
}

void OpenLink(Dialogs* dialogs, const QString& url) {
  if (dialogs == nullptr || url.isEmpty() || dialogs->OpenUrl(url)) return;
  dialogs->ShowMessage("No web browser could be started. Copy this address into one:\n" + url);
}

QString MessageBoxDialogs::AskSaveFileName(const QString& title, const QString& proposed,
                                           const QString& filter) {
  QFileDialog dialog(parent_, title, proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without its ending still gets the kind of file that is written.
  dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool MessageBoxDialogs::AskPrint(QPrinter& printer) { return ShowPrintDialog(printer, parent_); }

bool SaveOrSay(Dialogs* dialogs, const QString& path, const std::string& contents) {
  if (std::optional<std::string> failure = ReplaceFileContents(path.toStdString(), contents)) {
    if (dialogs != nullptr) dialogs->ShowMessage(QString::fromStdString(*failure));
    return false;
  }
  return true;
}

}  // namespace pricora
