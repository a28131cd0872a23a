#pragma once
// A progress window for work that runs on another thread and cannot end the
// instant the user cancels. Cancel (its button, Escape, closing the window)
// asks the work to stop: the window then says "Cancelling…" and stays up
// until its owner calls Finish, once the work has really ended.
#include <QProgressDialog>

namespace pricora {

class WorkProgressDialog : public QProgressDialog {
  Q_OBJECT
 public:
  explicit WorkProgressDialog(QWidget* parent = nullptr);
  // Shows the window for new work, with `label` and the bar at 0.
  void Begin(const QString& label);
  // The work has ended: hides the window.
  void Finish();
  bool Cancelling() const { return cancelling_; }

 signals:
  // The user asked the work to stop; emitted once per piece of work.
  void CancelRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void AskToCancel();
  bool running_ = false;
  bool cancelling_ = false;
};

}  // namespace pricora
