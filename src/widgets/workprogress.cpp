#include "widgets/workprogress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "widgets/plaintext.h"

namespace pricora {

WorkProgressDialog::WorkProgressDialog(QWidget* parent) : QProgressDialog(parent) {
  // What the work is about may name things from outside (a server, a list):
  // shown as it stands, never as rich text.
  setLabel(NewPlainLabel(QString(), this));
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(0);
  // QProgressDialog hides itself on Cancel; the work is still running then,
  // so the window stays and says so until Finish.
  disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
  connect(this, &QProgressDialog::canceled, this, &WorkProgressDialog::AskToCancel);
  // A new progress dialog shows itself after a moment on its own; reset()
  // stops that, so it shows only while work runs.
  reset();
  hide();
}

void WorkProgressDialog::Begin(const QString& label) {
  running_ = true;
  cancelling_ = false;
  reset();
  if (auto* button = findChild<QPushButton*>()) button->setEnabled(true);
  setLabelText(label);
  setValue(0);
  show();
}

void WorkProgressDialog::Finish() {
  running_ = false;
  cancelling_ = false;
  reset();
  hide();
}

void WorkProgressDialog::AskToCancel() {
  if (!running_ || cancelling_) return;
  cancelling_ = true;
  setLabelText(QStringLiteral("Cancelling\u2026"));
  if (auto* button = findChild<QPushButton*>()) button->setEnabled(false);
  emit CancelRequested();
}

void WorkProgressDialog::closeEvent(QCloseEvent* event) {
  if (!running_) {
    QProgressDialog::closeEvent(event);
    return;
  }
  event->ignore();
  AskToCancel();
}

void WorkProgressDialog::reject() {
  if (running_) {
    AskToCancel();
  } else {
    QProgressDialog::reject();
  }
}

}  // namespace pricora
