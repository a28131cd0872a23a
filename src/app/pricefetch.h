#pragma once
// A fetch of the price lists on a worker of its own behind a progress window:
// the window's events go on while it runs (the progress window is modal, so
// no second fetch starts), and Cancel gives the downloads up at once.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "online/fetch.h"

class QWidget;

namespace pricora {

struct FetchJob;
class WorkProgressDialog;

class PriceFetch : public QObject {
  Q_OBJECT
 public:
  // The progress window opens over `window`.
  explicit PriceFetch(QWidget* window);
  ~PriceFetch() override;

  // Runs the downloads of `request` and waits for them, the window's events
  // going on meanwhile. Nothing when the wait ended before the downloads did:
  // the program is closing, and they were given up.
  std::optional<PriceListFetchOutcome> Run(PriceListFetchRequest request);
  // A fetch is under way, from Run until it returns.
  bool Running() const { return job_ != nullptr; }
  // Its worker still runs.
  bool WorkerRunning() const;
  // The window closes: the downloads are given up, and waited for a second at
  // most.
  void GiveUp();

  WorkProgressDialog* ProgressDialog() const { return progress_; }

 signals:
  // List `index` (0 to 7) is being requested, raised on the window's thread
  // from what the worker queued (the worker does not wait for it).
  void Progress(int index, const QString& name);
  // Running() changed.
  void RunningChanged();

 private:
  void ShowProgress(int index, const QString& name);

  WorkProgressDialog* progress_;
  std::shared_ptr<FetchJob> job_;
};

}  // namespace pricora
