// The main window's side of the network checks (NetworkCheck): the icons and
// what they say, the Offline Mode toggle and Fetch enabled as the checks
// allow, the status bar while the first check runs and after the toggle's.
#include <QTimer>

#include "app/networkcheck.h"
#include "app/pricefetch.h"
#include "app/pricoraunit.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"

namespace pricora {

namespace {

// What the status bar says while the first check runs.
const QString kCheckingMessage = QStringLiteral("Checking the network\u2026");

}  // namespace

void TpricoraForm::WireNetworkCheck() {
  network_ = std::make_unique<NetworkCheck>(*prober_, settings_, program_, session_);
  connect(network_.get(), &NetworkCheck::ValuesChanged, this, [this] {
    StatusBar1->RedrawPanel(1);
    DescribeNetworkPanel();
  });
  connect(network_.get(), &NetworkCheck::CheckingChanged, this, &TpricoraForm::UpdateOnlineButtons);
  connect(network_.get(), &NetworkCheck::FirstEnded, this, [this] {
    if (status_ == StatusMessage{kCheckingMessage.toStdString(), 0}) ClearStatus();
    FinishStartUp();
    emit StartUpFinished();
  });
  connect(network_.get(), &NetworkCheck::ToggleEnded, this, [this] {
    UpdateStatus(network_->Values().NetworkAvailable ? "True" : "False", 3);
  });
  connect(network_.get(), &NetworkCheck::TimerApplied, this, &TpricoraForm::TimerCheckApplied);
  connect(network_.get(), &NetworkCheck::CheckEnded, this, &TpricoraForm::NetworkCheckEnded);
}

bool TpricoraForm::StartingUp() const { return network_->StartingUp(); }

bool TpricoraForm::NetworkCheckRunning() const { return network_->Running(); }

void TpricoraForm::DescribeNetworkPanel() {
  const NetworkValues& v = network_->Values();
  QString state = "Offline";
  if (v.NetworkAvailable) state = v.ApiReachable ? "Online, service reachable" : "Online";
  StatusBar1->SetPanelAccessibleText(1, state, "Network");
  // The two icons in words for the mouse as well.
  StatusBar1->PanelAt(1).tooltip =
      !v.NetworkAvailable ? "Network: offline. Price-list service: not reachable"
      : v.ApiReachable    ? "Network: online. Price-list service: reachable"
                          : "Network: online. Price-list service: not answering";
}

void TpricoraForm::UpdateOnlineButtons() {
  const bool checking = network_->Checking();
  SpkToolbar1->OfflineModeButton->setEnabled(!checking);
  SpkToolbar1->FetchButton->setEnabled(!checking && !session_.Offline() && !fetch_->Running());
}

void TpricoraForm::StartFirstNetworkCheck() {
  UpdateStatus(kCheckingMessage, 0);
  network_->StartFirst();
}

void TpricoraForm::CheckNetwork() { network_->ModeSwitched(); }

void TpricoraForm::Timer30STimer() { network_->Tick(); }

void TpricoraForm::OfflineModeButtonClick() {
  const bool offline = SpkToolbar1->OfflineModeButton->isChecked();
  session_.SetOffline(offline);
  SpkToolbar1->OfflineModeButton->SetImageIndex(offline ? 7 : 8);
  UpdateOnlineButtons();
  CheckNetwork();
}

}  // namespace pricora
