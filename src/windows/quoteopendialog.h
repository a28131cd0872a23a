#pragma once
// The Open dialog: the saved quotes newest first, narrowed by a search over
// customer, reference and number as the user types. When it becomes active
// it lists again what other windows or programs saved meanwhile.
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pricora {

class QuoteListModel;
class QuoteStore;

class QuoteOpenDialog : public QDialog {
  Q_OBJECT
 public:
  // `store` must outlive the dialog.
  explicit QuoteOpenDialog(QuoteStore* store, QWidget* parent = nullptr);

  // Lists the quotes again for the search as it stands.
  void Refill();
  // The quotes listed, and the key of row `row` (0 when there is none).
  int RowCount() const;
  int64_t IdAt(int row) const;
  // Opens the quote of `row`: QuoteChosen, then the dialog closes.
  void Choose(int row);

  QLineEdit* Search;
  QTableView* Quotes;
  QLabel* Status;
  QPushButton* OpenButton;
  QPushButton* CancelButton;

 signals:
  void QuoteChosen(int64_t id);

 protected:
  void changeEvent(QEvent* event) override;

  QuoteStore* store_;
  QuoteListModel* model_;
  // The database's data version when the list was last filled.
  int64_t listed_version_ = -1;
};

}  // namespace pricora
