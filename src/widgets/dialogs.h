#pragma once
// Every modal question and message of the program, and every hand-over of a web
// address to the desktop's browser, goes through this interface, so that window
// tests can answer and watch them without a person or a browser.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace pricora {

// Messages quote file names, library errors and price-list text: every
// implementation shows them as plain text, never as rich text.
class Dialogs {
 public:
  // The answers to a question about changes not yet saved.
  enum class SaveAnswer { kSave, kDiscard, kCancel };

  virtual ~Dialogs() = default;
  // Information dialog with OK and Cancel; true for OK.
  virtual bool AskOkCancel(const QString& text) = 0;
  // Question with Save, Discard and Cancel; closing it counts as Cancel.
  virtual SaveAnswer AskSaveDiscardCancel(const QString& text) = 0;
  // The answer to a question with buttons of its own.
  struct Choice {
    int index = -1;         // the button pressed, from 0; -1 when closed or escaped
    bool remember = false;  // the check box, when one was offered
  };
  // Question `text` with one button per entry of `buttons`, in order; the
  // first is the default and the last is what Escape presses (so put Cancel
  // there). With `remember` not empty, a check box of that text is offered too.
  virtual Choice AskChoice(const QString& text, const QStringList& buttons,
                           const QString& remember = {}) = 0;
  // One field of a small form: a line of text, a choice of `choices` (when
  // there are any), or several lines of text.
  struct FormField {
    QString label;
    QString value;  // what it holds when the form opens
    QStringList choices;
    bool multi_line = false;
  };
  // A form titled `title` with `text` above its fields, OK and Cancel: the
  // values in the order of `fields`, or nothing when cancelled.
  virtual std::optional<QStringList> AskForm(const QString& title, const QString& text,
                                             const std::vector<FormField>& fields) = 0;
  // Message with an OK button (used for errors that stop an operation).
  virtual void ShowMessage(const QString& text) = 0;
  // Hands a URL to the default web browser; an empty URL is never opened.
  // False when no browser could be started for it.
  virtual bool OpenUrl(const QString& url) = 0;
  // Save-file dialog titled `title` that proposes the path `proposed` and lists
  // the files `filter` names ("CSV files (*.csv)"). Returns the chosen path,
  // empty when the user cancels.
  virtual QString AskSaveFileName(const QString& title, const QString& proposed,
                                  const QString& filter) = 0;
  // Open-file dialog titled `title` that lists the files `filter` names
  // ("Pictures (*.png *.svg)"). Returns the chosen path of an existing file,
  // empty when the user cancels.
  virtual QString AskOpenFileName(const QString& title, const QString& filter) = 0;
  // Print dialog over `printer`, which it sets up (printer, pages, paper);
  // true when the user asks to print.
  virtual bool AskPrint(QPrinter& printer) = 0;
};

// The real dialogs, as message boxes over `parent`.
class MessageBoxDialogs : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  bool AskOkCancel(const QString& text) override;
  SaveAnswer AskSaveDiscardCancel(const QString& text) override;
  Choice AskChoice(const QString& text, const QStringList& buttons,
                   const QString& remember = {}) override;
  std::optional<QStringList> AskForm(const QString& title, const QString& text,
                                     const std::vector<FormField>& fields) override;
  void ShowMessage(const QString& text) override;
  bool OpenUrl(const QString& url) override;
  QString AskSaveFileName(const QString& title, const QString& proposed,
                          const QString& filter) override;
  QString AskOpenFileName(const QString& title, const QString& filter) override;
  bool AskPrint(QPrinter& printer) override;

 private:
  QWidget* parent_;
};

// Hands `url` to the browser through `dialogs`; when none can be started, a
// message gives the address so that the user can copy it into one.
void OpenLink(Dialogs* dialogs, const QString& url);

// Replaces the file at `path` whole with `contents` (ReplaceFileContents);
// false, after a message through `dialogs` naming the file and why, when it
// could not.
bool SaveOrSay(Dialogs* dialogs, const QString& path, const std::string& contents);

}  // namespace pricora
