#pragma once
// The Settings window: four start-up options on the page "General". Created once
// at start-up, hidden; opened from the ribbon's settings arrow; "Save" or Escape
// hides it again. The ticks last for the run only: nothing stores or reads them,
// and start-up behaves the same whatever they show.
#include <QDialog>

class QPushButton;
class QTabWidget;

namespace pricora {

class CheckGroup;

class Tsettingsform : public QDialog {
  Q_OBJECT
 public:
  explicit Tsettingsform(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  // "Check for update" (ticked at start), "Download Price Lists (API)",
  // "Update VAT (API)", "Last Used Tab".
  CheckGroup* Startup;
  QPushButton* SaveSettingsButton;

  void SaveSettingsButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace pricora
