// The Quote window's Customers dialog: customers added, edited and renamed
// in the quote store, a customer with quotes kept (renaming offered), one
// without deleted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>

#include "quotes/dates.h"
#include "window_fixture.h"
#include "windows/customersdialog.h"
#include "windows/quotewindow.h"

namespace pricora::testing {
namespace {

// Works the customers dialog of a started program and checks the outcome in the quote store as
// well as in the list. Open() has to come first in a test, since the other helpers use the store
// and dialog pointers it sets; the fixture does not delete either. Customers arrive in two ways:
// typed into the fields and saved, or put straight into the store, after which the dialog must
// load again to show them. Answers to the dialog's questions are set on the fake dialogs before
// the step that asks.
class CustomersTest : public WindowTest {
 protected:
  CustomersDialog& Open() {
    MakeDocuments();
    Start();
    store = window->QuoteForm->Store();
    EXPECT_NE(store, nullptr);
    dialog = window->QuoteForm->ShowCustomers();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // Types a customer into the dialog's fields: name, contact, country, VAT ID.
  void Type(const QString& name, const QString& contact, const QString& country,
            const QString& vat) {
    // Typed keys are inserted into what a field already holds, so these are emptied first. The
    // address and e-mail fields are left as they are.
    for (QLineEdit* edit : {dialog->NameEdit, dialog->ContactEdit, dialog->VatEdit}) edit->clear();
    QTest::keyClicks(dialog->NameEdit, name);
    QTest::keyClicks(dialog->ContactEdit, contact);
    dialog->CountryCombo->setCurrentText(country);
    QTest::keyClicks(dialog->VatEdit, vat);
  }
  // Callers need the returned customer for its id, which saving fills in.
  Customer Add(const std::string& name) {
    Customer customer;
    customer.name = name;
    EXPECT_EQ(store->SaveCustomer(customer), std::nullopt);
    return customer;
  }
  // Keeps the store's order, so comparisons with it check the sorting too.
  std::vector<std::string> Names() const {
    std::vector<Customer> kept;
    EXPECT_EQ(store->ListCustomers(kept), std::nullopt);
    std::vector<std::string> names;
    for (const Customer& c : kept) names.push_back(c.name);
    return names;
  }
  // The cell must have an item: QTableWidget::item returns null where none was set.
  QString Cell(int row, int column) const { return dialog->List->item(row, column)->text(); }
  void Choose(int row) { dialog->List->setCurrentCell(row, 0); }

  QuoteStore* store = nullptr;
  CustomersDialog* dialog = nullptr;
};

TEST_F(CustomersTest, AddsAndEditsCustomers) {
  CustomersDialog& d = Open();
  EXPECT_EQ(d.List->rowCount(), 0);
  EXPECT_FALSE(d.DeleteButton->isEnabled());

  Type("Veldt Logistics", "Maria Veldt", "Germany", "de 123 456 789");
  d.AddressEdit->setPlainText("Kaiserstr. 1\n60311 Frankfurt");
  QTest::keyClicks(d.EmailEdit, "maria@veldt.example");
  d.SaveButton->click();
  // Starts another customer, so the next save adds a row and leaves Veldt Logistics alone.
  d.NewButton->click();
  Type("Aalto Oy", "", "Finland", "FI12345678");
  ASSERT_TRUE(d.SaveCustomer());
  // Saved second but listed first: the order is by name, not by time of saving.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Aalto Oy", "Veldt Logistics"}));
  ASSERT_EQ(d.List->rowCount(), 2);
  EXPECT_EQ(Cell(0, CustomersDialog::kNameCol), "Aalto Oy");
  EXPECT_EQ(Cell(1, CustomersDialog::kContactCol), "Maria Veldt");
  EXPECT_EQ(Cell(1, CustomersDialog::kCountryCol), "Germany");
  EXPECT_EQ(Cell(1, CustomersDialog::kVatCol), "DE123456789");
  EXPECT_EQ(Cell(1, CustomersDialog::kEmailCol), "maria@veldt.example");

  // The VAT ID must fit the country chosen; a name is taken once.
  Choose(1);
  EXPECT_EQ(d.AddressEdit->toPlainText(), "Kaiserstr. 1\n60311 Frankfurt");
  // The VAT ID stays DE123456789; changing the country alone makes it wrong, and changing it back
  // clears the problem.
  d.CountryCombo->setCurrentText("France");
  EXPECT_TRUE(d.VatProblem->isVisibleTo(&d));
  EXPECT_TRUE(d.VatProblem->text().contains("FR")) << d.VatProblem->text().toStdString();
  EXPECT_FALSE(d.SaveButton->isEnabled());
  EXPECT_FALSE(d.SaveCustomer());
  d.CountryCombo->setCurrentText("Germany");
  EXPECT_FALSE(d.VatProblem->isVisibleTo(&d));
  // Differs from the other customer's name in letter case only, which still counts as the same
  // name.
  d.NameEdit->setText("aalto oy");
  EXPECT_FALSE(d.SaveCustomer());
  EXPECT_TRUE(d.Note->text().startsWith("Not saved")) << d.Note->text().toStdString();

  // Moving to another customer with changes asks first.
  dialogs.save_answer = Dialogs::SaveAnswer::kCancel;
  Choose(0);
  // Cancel puts the list back on the row being edited and leaves the typed name in place.
  EXPECT_EQ(d.List->currentRow(), 1);
  EXPECT_EQ(d.NameEdit->text(), "aalto oy");
  dialogs.save_answer = Dialogs::SaveAnswer::kDiscard;
  Choose(0);
  EXPECT_EQ(d.NameEdit->text(), "Aalto Oy");
  // One question for each of the two moves with unsaved changes. Neither the earlier move without
  // changes nor the jump back after Cancel asked anything.
  EXPECT_EQ(dialogs.save_discard_questions.size(), 2u);

  // Renamed and edited, under the same id.
  const int64_t id = d.Customers()[1].id;
  Choose(1);
  d.NameEdit->setText("Veldt Freight");
  d.ContactEdit->setText("Jonas Veldt");
  ASSERT_TRUE(d.SaveCustomer());
  EXPECT_TRUE(d.Note->text().contains("Renamed"));
  std::vector<Customer> kept;
  ASSERT_EQ(store->ListCustomers(kept), std::nullopt);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].id, id);
  EXPECT_EQ(kept[1].name, "Veldt Freight");
  EXPECT_EQ(kept[1].details.contact, "Jonas Veldt");
  // The address was not touched in this edit and must come through the save unchanged.
  EXPECT_EQ(kept[1].details.address, "Kaiserstr. 1\n60311 Frankfurt");
  // Veldt Freight still sorts after Aalto Oy, so the renamed customer stays chosen in the second
  // row.
  EXPECT_EQ(d.List->currentRow(), 1);
}

TEST_F(CustomersTest, ACustomerWithQuotesIsRenamedNotDeleted) {
  Open();
  const Customer quoted = Add("Brightline Media");
  const Customer unquoted = Add("Corvid Labs");
  Quote quote = NewQuote(TodayIso(), "Germany", VatTreatment::kCountry, "Greece", "EUR");
  quote.header.customer = quoted.name;
  // The quote carries both the customer's name and id; with it saved, this customer counts as one
  // with quotes.
  quote.header.customer_id = quoted.id;
  ASSERT_EQ(store->Save(quote), std::nullopt);
  // Both customers went into the store after the dialog opened, so it has to read them again
  // before it can show this one.
  dialog->Load(quoted.id);
  ASSERT_EQ(dialog->NameEdit->text(), "Brightline Media");

  // Every answer agrees, so the refusal below comes from the quote and not from a declined
  // question.
  dialogs.answer_ok = true;
  dialogs.choice_answer = "Rename";
  EXPECT_FALSE(dialog->DeleteCustomer());
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_TRUE(dialogs.choice_questions[0].text.contains("rename"));
  EXPECT_EQ(dialogs.choice_questions[0].buttons, (QStringList{"Rename", "Cancel"}));
  // Choosing Rename deletes nothing; it selects the whole name, ready to be typed over.
  EXPECT_EQ(dialog->NameEdit->selectedText(), "Brightline Media");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Brightline Media", "Corvid Labs"}));

  // Cancelled, nothing is asked of the store; asked, the other goes.
  dialogs.answer_ok = false;
  dialog->Load(unquoted.id);
  EXPECT_FALSE(dialog->DeleteCustomer());
  EXPECT_EQ(Names().size(), 2u);
  // The same customer is still chosen, so the answer is all that differs from the attempt before.
  dialogs.answer_ok = true;
  dialog->DeleteButton->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Brightline Media"}));
  ASSERT_EQ(dialog->List->rowCount(), 1);
  EXPECT_TRUE(dialog->Note->text().contains("Deleted"));
}

TEST_F(CustomersTest, CustomersDialogSavesPictures) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  CustomersDialog& d = Open();
  window->resize(1024, 768);
  const struct {
    const char *name, *contact, *country, *vat, *email, *address;
  } rows[] = {
      {"Aalto Oy", "Liisa Aalto", "Finland", "FI12345678", "liisa@aalto.example", "Mannerheimintie 5\n00100 Helsinki"},
      {"Brightline Media", "Tom Byrne", "Ireland", "IE1234567T", "tom@brightline.example", "12 Quay St\nDublin 2"},
      {"Veldt Logistics", "Maria Veldt", "Germany", "DE123456789", "maria@veldt.example", "Kaiserstr. 1\n60311 Frankfurt"},
  };
  for (const auto& r : rows) {
    Customer c;
    c.name = r.name;
    // Filled by position: contact, address, country, VAT ID, e-mail. The rows above put the
    // address last, so the two orders differ.
    c.details = {r.contact, r.address, r.country, r.vat, r.email};
    ASSERT_EQ(store->SaveCustomer(c), std::nullopt);
  }
  // The rows were saved without the dialog, so its list is read again before one is chosen.
  d.Load();
  Choose(2);
  QApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString("%1/customers.png").arg(out)));

  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  // Comes after the general colours, which also set the disabled group and would otherwise replace
  // these.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
  }
  // Kept to restore the application's palette at the end, as later tests share it.
  const QPalette light = QApplication::palette();
  QApplication::setPalette(dark);
  QApplication::processEvents();
  // France does not fit the chosen customer's DE123456789, so the dark picture shows the VAT
  // problem too.
  d.CountryCombo->setCurrentText("France");
  QApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString("%1/customers-dark.png").arg(out)));
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace pricora::testing
