#pragma once
// The Markups dialog: the default markup of each service that sells at cost
// plus a markup, and the price lists' currency, kept in the quotes database.
// A new quote line takes its service's default; a line can override it.
#include <QDialog>
#include <array>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pricora {

class Dialogs;
class QuoteStore;

class MarkupsDialog : public QDialog {
  Q_OBJECT
 public:
  // `store` and `dialogs` must outlive the dialog.
  MarkupsDialog(QuoteStore* store, Dialogs* dialogs, QWidget* parent = nullptr);

  // The saved values into the fields.
  void Load();
  // Keeps the fields' values; false (after a message) when one is refused.
  bool SaveValues();

  // Stravo, Mailshift, Webnest, Nodefarm: kMarkupServices' order.
  std::array<QDoubleSpinBox*, 4> Percent{};
  QLineEdit* BaseCurrency;
  // The rates kept for other currencies, and why those set against another
  // price-list currency are not offered.
  QLabel* RatesNote;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 signals:
  void Saved();

 private:
  // RatesNote for the price-list currency typed now.
  void ShowRates();

  QuoteStore* store_;
  Dialogs* dialogs_;
};

}  // namespace pricora
