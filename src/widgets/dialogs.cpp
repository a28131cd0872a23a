/*
 * Asks the user questions through modal Qt dialogs and returns the answers as plain values. Each
 * dialog lives on the stack of the method that shows it, so its answers are read before that
 * method returns. Cancelling has its own result in each kind of question, such as false, kCancel,
 * no value or an empty file name. OpenLink and SaveOrSay build on this by reporting a failure
 * through the dialogs they are given.
 */
#include "widgets/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <vector>

#include "platform/filereplace.h"
#include "widgets/printing.h"

namespace pricora {

bool MessageBoxDialogs::AskOkCancel(const QString& text) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text,
                  QMessageBox::Ok | QMessageBox::Cancel, parent_);
  // Without this Qt guesses the format, and a text holding something like "<b>" could be shown as
  // markup instead of as written.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

Dialogs::SaveAnswer MessageBoxDialogs::AskSaveDiscardCancel(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  // Escape and closing the window both count as Cancel, so leaving the question never discards
  // anything.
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

// The answer's index is the position in `buttons`, found by comparing the clicked button with
// those made here. If none of them matches, the index keeps the default that Choice gives it.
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
  // The first caption answers Enter and the last answers Escape or closing the window, so callers
  // should put the choice that changes nothing last.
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
  // The tick is reported whichever button was pressed, the last one included; whether to honour it
  // then is up to the caller.
  choice.remember = check != nullptr && check->isChecked();
  return choice;
}

// Builds one row for each field and returns the values in the order of `fields`, or nothing when
// the form is cancelled. The values are not checked, so a field left blank comes back as an empty
// string.
std::optional<QStringList> MessageBoxDialogs::AskForm(const QString& title, const QString& text,
                                                      const std::vector<FormField>& fields) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* words = new QLabel(text, &dialog);
  words->setTextFormat(Qt::PlainText);
  words->setWordWrap(true);
  layout->addWidget(words);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // Each field's value, read when OK is pressed.
  std::vector<std::function<QString()>> values;
  for (const FormField& field : fields) {
    QWidget* editor = nullptr;
    // A field with choices becomes a combo box even when `multi_line` is set too.
    if (!field.choices.isEmpty()) {
      auto* combo = new QComboBox(&dialog);
      combo->addItems(field.choices);
      // The combo box is not editable, so a value that is not among the choices changes nothing
      // and the first choice stays selected.
      combo->setCurrentText(field.value);
      // The function keeps a bare pointer to the editor, which the dialog owns. It may be called
      // only while `dialog` exists, as the loop at the end does.
      values.push_back([combo] { return combo->currentText(); });
      editor = combo;
    } else if (field.multi_line) {
      auto* edit = new QPlainTextEdit(field.value, &dialog);
      // Room for four lines of text, plus 12 pixels for the frame and margins.
      edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
      // Tab moves on to the next field instead of being typed into the text.
      edit->setTabChangesFocus(true);
      values.push_back([edit] { return edit->toPlainText(); });
      editor = edit;
    } else {
      auto* edit = new QLineEdit(field.value, &dialog);
      values.push_back([edit] { return edit->text(); });
      editor = edit;
    }
    editor->setAccessibleName(field.label);
    form->addRow(field.label, editor);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.setMinimumWidth(420);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList out;
  for (const auto& value : values) out.push_back(value());
  return out;
}

void MessageBoxDialogs::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool MessageBoxDialogs::OpenUrl(const QString& url) {
  // An empty address counts as opened, so that no failure is reported when there was nothing to
  // open.
  if (url.isEmpty()) return true;
  return QDesktopServices::openUrl(QUrl(url));
}

void OpenLink(Dialogs* dialogs, const QString& url) {
  // The order matters: the null test guards the call after it, and the link is opened by the last
  // test. Without dialogs nothing is opened, and the message follows only when OpenUrl fails.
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
  // Puts the proposed name in the box, ready to be accepted or changed.
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString MessageBoxDialogs::AskOpenFileName(const QString& title, const QString& filter) {
  QFileDialog dialog(parent_, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that exists can be chosen, unlike when saving, where a new name is allowed.
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool MessageBoxDialogs::AskPrint(QPrinter& printer) { return ShowPrintDialog(printer, parent_); }

// ReplaceFileContents returns a reason only when it fails. With null `dialogs` the false result is
// the only sign of the failure, so such a caller has to look at it.
bool SaveOrSay(Dialogs* dialogs, const QString& path, const std::string& contents) {
  if (std::optional<std::string> failure = ReplaceFileContents(path.toStdString(), contents)) {
    if (dialogs != nullptr) dialogs->ShowMessage(QString::fromStdString(*failure));
    return false;
  }
  return true;
}

}  // namespace pricora
