#pragma once
// The "Price changes" window: what the last fetch changed, list by list,
// warnings first. It only shows a report; it changes no file of the data
// folder ("Save as CSV" writes where the user chooses).
#include <QWidget>
#include <vector>

#include "pricing/pricechanges.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace pricora {

class Dialogs;

class PriceChangesForm : public QWidget {
  Q_OBJECT
 public:
  explicit PriceChangesForm(Dialogs* dialogs, QWidget* owner = nullptr);

  // Shows `changes` (replacing what was shown), grouped per list; none says
  // that the last fetch changed nothing.
  void ShowChanges(const std::vector<PriceChange>& changes);
  const std::vector<PriceChange>& Changes() const { return changes_; }

  void CopyAsText();
  void SaveAsCsv();

  QLabel* SummaryLabel;
  QTreeWidget* ChangesTree;
  QPushButton* CopyButton;
  QPushButton* SaveButton;
  QPushButton* CloseButton;

 protected:
  // Opened from the program: centred over the main window.
  void showEvent(QShowEvent* event) override;
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Dialogs* dialogs_;
  std::vector<PriceChange> changes_;
};

}  // namespace pricora
