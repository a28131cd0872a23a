// The main window fetching the price lists: the downloads run as a
// PriceFetch, and what the fetch changed is told when the lists have been
// loaded again.
#include <QCloseEvent>

#include "app/networkcheck.h"
#include "app/pricefetch.h"
#include "app/pricoraunit.h"
#include "online/fetch.h"
#include "online/fetchsummary.h"
#include "pages/dashboardpage.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "widgets/ribbon.h"
#include "widgets/workprogress.h"
#include "windows/pricechangesform.h"

namespace pricora {

bool TpricoraForm::FetchWorkerRunning() const { return fetch_->WorkerRunning(); }

void TpricoraForm::DownloadDataFiles() {
  // One fetch at a time.
  if (fetch_->Running()) return;
  PriceListFetchRequest request =
      PriceListFetchRequestFor(settings_, session_.Offline(),
                               network_->Values().NetworkAvailable, DataDir());
  PriceListFetchOutcome outcome;
  if (request.offline_mode || !request.network_available) {
    outcome = DownloadPriceLists(request);  // refused at once, nothing is sent
  } else if (std::optional<PriceListFetchOutcome> done = fetch_->Run(std::move(request))) {
    outcome = std::move(*done);
  } else {
    closing_ = true;
    return;  // the window closed meanwhile
  }

  if (outcome.refusal) {
    UpdateStatus(QString::fromStdString(outcome.refusal->text), outcome.refusal->code);
    return;
  }
  const std::vector<std::string> userdata =
      ReadLineList(DataDir() + kUserDataFileName).value_or(std::vector<std::string>{});
  std::optional<std::vector<PriceChange>> changes = CollectPriceChanges(outcome, userdata);
  // Every fetch replaces what an earlier one said, so the bar never tells of
  // another fetch than the report does.
  UpdateStatus(QString::fromStdString(FetchStatusText(outcome, changes)), 1);
  if (changes) pending_changes_ = std::move(*changes);
  // A list that did not arrive keeps its copy silently (the dashboard shows
  // its date); one that arrived but did not replace its copy is told.
  const std::string message = FetchClosingMessage(outcome);
  if (!message.empty()) ShowError(message);
}

void TpricoraForm::PresentPriceChanges() {
  std::vector<PriceChange> changes = std::move(*pending_changes_);
  pending_changes_.reset();
  if (changes.empty()) {
    UpdateStatus("No price changes", 1);
    // The report of an earlier fetch is no longer what the last one did.
    if (PriceChangesWindow.Made()) PriceChangesWindow->ShowChanges(changes);
    DashboardSheet->SetPriceChangesAvailable(false);
    return;
  }
  PriceChangesWindow->ShowChanges(changes);
  DashboardSheet->SetPriceChangesAvailable(true);
  PriceChangesWindow->show();
  PriceChangesWindow->raise();
}

void TpricoraForm::FetchButtonClick() {
  // The fetch ends with a reload, which replaces the price table.
  if (!ConfirmDropPriceEdits()) return;
  DownloadDataFiles();
  if (closing_) return;
  DoLoadPrices();
  UpdateDashboard();
}

void TpricoraForm::closeEvent(QCloseEvent* event) {
  // Unsaved price edits and a changed quote are not thrown away without asking.
  if (!MayClose()) {
    event->ignore();
    return;
  }
  SetPricesEdited(false);
  RememberWindow();
  closing_ = true;
  // Whatever runs on the workers is given up now; the check worker is waited
  // for when the window is destroyed.
  network_->Stop();
  fetch_->GiveUp();
  QMainWindow::closeEvent(event);
}

}  // namespace pricora
