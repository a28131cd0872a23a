#pragma once
// The Customers dialog: the customers the reseller keeps in the quote store,
// listed by name, and one of them in the fields under the list to change,
// together with "New", "Save" and "Delete". A customer for whom a quote was
// made is not deleted (its quotes name it): the dialog offers to rename it.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quotes/customers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace pricora {

class Dialogs;
class QuoteStore;

class CustomersDialog : public QDialog {
  Q_OBJECT
 public:
  // `store` gives the Quote window's store each time it is used (null when
  // it cannot be used), so that the dialog follows a change of store;
  // `dialogs` must outlive the dialog.
  CustomersDialog(std::function<QuoteStore*()> store, Dialogs* dialogs,
                  QWidget* parent = nullptr);

  // Reads the customers again, and shows the first (or the one of `id`).
  bool Load(int64_t id = 0);
  // Empties the fields for a new customer.
  void NewCustomer();
  // Keeps the fields as the customer shown (a new one when it has no id);
  // false when refused, which the dialog then says.
  bool SaveCustomer();
  // Deletes the customer shown, after asking; a refusal of the store is
  // said, with renaming offered instead.
  bool DeleteCustomer();
  // True when the fields differ from the customer shown.
  bool Modified() const;
  const std::vector<Customer>& Customers() const { return customers_; }

  // Name, contact, country, VAT ID, e-mail: one row a customer.
  QTableWidget* List;
  QLineEdit* NameEdit;
  QLineEdit* ContactEdit;
  QPlainTextEdit* AddressEdit;
  // The VAT table's countries, or any other typed in.
  QComboBox* CountryCombo;
  QLineEdit* VatEdit;
  QLabel* VatProblem;
  QLineEdit* EmailEdit;
  QLabel* Note;
  QPushButton* NewButton;
  QPushButton* SaveButton;
  QPushButton* DeleteButton;
  QPushButton* CloseButton;

  enum Column { kNameCol, kContactCol, kCountryCol, kVatCol, kEmailCol, kColumnCount };

 signals:
  // A customer was kept, renamed or deleted.
  void CustomersChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;

 private:
  // The store, when it can be used and is the one listed; else null, and the
  // list is read again from the store of now.
  QuoteStore* UsableStore();
  void FillList(int64_t select);
  void RowChosen();
  void Show(const Customer& customer);
  Customer OnPage() const;
  // The VAT ID's problem for the country chosen, beside its field.
  bool CheckVat();
  void Edited();
  void Say(const QString& text, bool problem);
  // Asks what becomes of changes not saved; false when the user cancels.
  bool SettleChanges();

  std::function<QuoteStore*()> store_;
  Dialogs* dialogs_;
  // The store the list was read from, and where it is.
  QuoteStore* listed_from_ = nullptr;
  std::string listed_where_;
  std::vector<Customer> customers_;
  Customer shown_;
  // Set while the list's selection is changed by the dialog itself.
  bool filling_ = false;
};

}  // namespace pricora
