#pragma once
// Every modal question and message of the program goes through this interface,
// so that window tests can answer them without a person.
#include <QString>

class QWidget;

namespace pricora {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Information dialog with OK and Cancel; true for OK.
  virtual bool AskOkCancel(const QString& text) = 0;
  // Message with an OK button (used for errors that stop an operation).
  virtual void ShowMessage(const QString& text) = 0;
};

// The real dialogs, as message boxes over `parent`.
class MessageBoxDialogs : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  bool AskOkCancel(const QString& text) override;
  void ShowMessage(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace pricora
