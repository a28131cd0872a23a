/*
 * Lists the customers of a quote store in a table and lets the user add, change, rename or delete
 * one through the fields below it. Load reads the store into customers_, FillList puts that into
 * the table, and Show copies one customer into shown_ and the fields, where id 0 means a new
 * customer. Every edit runs Edited, which compares the fields with shown_ to set the buttons.
 * Before the dialog moves to another row, starts a new customer or closes, SettleChanges deals
 * with unsaved edits. Saving and deleting first go through UsableStore, since the store may have
 * changed since it was listed, and then reload the list.
 */
#include "windows/customersdialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pricing/vat.h"
#include "store/quotestore.h"
#include "widgets/dialogs.h"
#include "widgets/plaintext.h"

namespace pricora {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Outer spaces are cut from what is typed, so "Acme " and "Acme" give the same value and a stray
// space does not count as a change.
std::string Kept(const QString& text) { return text.trimmed().toStdString(); }

// "a customer needs a name" as the start of a sentence.
QString Sentence(const std::string& words) {
  QString text = Text(words);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A problem in red that reads on a light face and on a dark one.
QString ProblemStyle(const QWidget* widget) {
  // Lightness runs from 0 to 255: a white window (255) gets the dark red, a window of #202020 (32)
  // the pale one.
  return widget->palette().color(QPalette::Window).lightness() < 128 ? "color: #ff8a80;"
                                                                     : "color: #b00020;";
}

QString Quoted(const std::string& name) { return "\u201c" + Text(name) + "\u201d"; }

}  // namespace

// Reads nothing from the store: the table stays empty until Load is called. `store` is a function
// rather than a pointer because it is asked again at each load, save and delete, and may then give
// another store or null. Without `dialogs` no question can be asked: deleting does nothing, and
// leaving a changed customer goes ahead without saving.
CustomersDialog::CustomersDialog(std::function<QuoteStore*()> store, Dialogs* dialogs,
                                 QWidget* parent)
    : QDialog(parent), store_(std::move(store)), dialogs_(dialogs) {
  setObjectName("CustomersDialog");
  setWindowTitle("Customers");

  List = new QTableWidget(0, kColumnCount, this);
  List->setObjectName("CustomerList");
  List->setAccessibleName("Customers");
  List->setHorizontalHeaderLabels({"Name", "Contact", "Country", "VAT ID", "E-mail"});
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setAlternatingRowColors(true);
  List->verticalHeader()->hide();
  List->horizontalHeader()->setStretchLastSection(true);
  List->horizontalHeader()->setHighlightSections(false);
  // E-mail has no width here because the last column stretches over what is left.
  for (const auto& [column, width] :
       {std::pair{kNameCol, 190}, {kContactCol, 130}, {kCountryCol, 90}, {kVatCol, 120}}) {
    List->setColumnWidth(column, width);
  }

  auto field = [this](QLineEdit*& edit, const char* name, const QString& accessible) {
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    // 1 KB is kept, whatever the characters take.
    edit->setMaxLength(static_cast<int>(kTextFieldLimit / 4));
    connect(edit, &QLineEdit::textChanged, this, [this] { Edited(); });
  };
  field(NameEdit, "NameEdit", "Name");
  field(ContactEdit, "ContactEdit", "Contact");
  ContactEdit->setToolTip("The person the quotes are for");
  field(VatEdit, "VatEdit", "VAT ID");
  VatEdit->setPlaceholderText("DE123456789");
  field(EmailEdit, "EmailEdit", "E-mail");
  AddressEdit = new QPlainTextEdit(this);
  AddressEdit->setObjectName("AddressEdit");
  AddressEdit->setAccessibleName("Address");
  AddressEdit->setTabChangesFocus(true);
  connect(AddressEdit, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
  CountryCombo = new QComboBox(this);
  CountryCombo->setObjectName("CountryCombo");
  CountryCombo->setAccessibleName("Country");
  CountryCombo->setEditable(true);
  CountryCombo->setInsertPolicy(QComboBox::NoInsert);
  CountryCombo->addItem(QString());
  for (const std::string& country : VATCountryNames()) CountryCombo->addItem(Text(country));
  CountryCombo->lineEdit()->setMaxLength(static_cast<int>(kTextFieldLimit / 4));
  CountryCombo->setToolTip("A country of the VAT table checks the VAT ID's prefix");
  // Connected only after the items are in: filling the box may change its current text, and Edited
  // needs VatProblem and the buttons, which are made further down.
  connect(CountryCombo, &QComboBox::currentTextChanged, this, [this] { Edited(); });
  // What it says quotes what was typed: plain text.
  VatProblem = NewPlainLabel(QString(), this);
  VatProblem->setObjectName("VatProblem");
  VatProblem->setWordWrap(true);
  VatProblem->hide();
  Note = NewPlainLabel(QString(), this);
  Note->setObjectName("CustomersNote");
  Note->setWordWrap(true);

  auto label = [this](const QString& text, QWidget* buddy) {
    auto* made = new QLabel(text, this);
    made->setBuddy(buddy);
    return made;
  };
  auto* left = new QFormLayout;
  left->addRow(label("&Name", NameEdit), NameEdit);
  left->addRow(label("C&ontact", ContactEdit), ContactEdit);
  left->addRow(label("Co&untry", CountryCombo), CountryCombo);
  left->addRow(label("&VAT ID", VatEdit), VatEdit);
  left->addRow(QString(), VatProblem);
  left->addRow(label("&E-mail", EmailEdit), EmailEdit);
  auto* right = new QFormLayout;
  right->addRow(label("&Address", AddressEdit), AddressEdit);
  auto* fields = new QHBoxLayout;
  fields->addLayout(left, 1);
  fields->addSpacing(12);
  fields->addLayout(right, 1);

  auto button = [this](QPushButton*& made, const char* name, const QString& text,
                       const QString& tip) {
    made = new QPushButton(text, this);
    made->setObjectName(name);
    made->setToolTip(tip);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a text field would then
    // press one of them.
    made->setAutoDefault(false);
  };
  button(NewButton, "NewCustomerButton", "&New", "Empty fields for a new customer");
  button(DeleteButton, "DeleteCustomerButton", "&Delete",
         "Delete the customer shown: one with quotes can be renamed only");
  button(SaveButton, "SaveCustomerButton", "&Save", "Keep the customer as the fields show it");
  button(CloseButton, "CloseButton", "Close", QString());
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NewButton);
  buttons->addWidget(DeleteButton);
  buttons->addStretch(1);
  buttons->addWidget(SaveButton);
  buttons->addWidget(CloseButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List, 1);
  layout->addLayout(fields);
  layout->addWidget(Note);
  layout->addLayout(buttons);
  resize(760, 520);

  connect(List, &QTableWidget::currentCellChanged, this, [this] { RowChosen(); });
  connect(NewButton, &QPushButton::clicked, this, [this] {
    if (SettleChanges()) NewCustomer();
  });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveCustomer(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteCustomer(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it ends in Edited, which uses the fields, the VAT message and the Save and
  // Delete buttons.
  Show(Customer{});
}

// Reads the customers anew and shows the one with `id`, or the first when none has it. The old
// list is dropped before reading, so a failure does not leave customers of an earlier store on
// show. Load sets or clears the note itself, so a caller with something to say must call Say
// afterwards.
bool CustomersDialog::Load(int64_t id) {
  QuoteStore* store = store_ ? store_() : nullptr;
  customers_.clear();
  // The pointer and Where() are kept together for UsableStore to compare later; the pointer is not
  // used here to reach the store.
  listed_from_ = store;
  listed_where_ = store != nullptr ? store->Where() : std::string();
  bool read = store != nullptr;
  if (store == nullptr) {
    Say("The quote store cannot be used, so no customer can be read or kept.", true);
  } else if (StoreResult failure = store->ListCustomers(customers_)) {
    Say(Text(failure->message), true);
    read = false;
  } else {
    Say(QString(), false);
  }
  // For Save this is provisional: FillList ends in Edited, which sets Save again, and Delete too,
  // from what the fields hold.
  for (QWidget* control : std::initializer_list<QWidget*>{NewButton, SaveButton}) {
    control->setEnabled(read);
  }
  FillList(id);
  return read;
}

void CustomersDialog::FillList(int64_t select) {
  // While filling_ is set, RowChosen ignores the row changes made here, which would otherwise be
  // taken for the user's choice and could ask about unsaved edits.
  filling_ = true;
  List->setRowCount(static_cast<int>(customers_.size()));
  // With ids 4, 9 and 12, selecting 9 gives row 1 and selecting 30 falls back to row 0. An empty
  // list gives -1, which means no current row and blank fields.
  int chosen = customers_.empty() ? -1 : 0;
  for (int row = 0; row < static_cast<int>(customers_.size()); ++row) {
    const Customer& c = customers_[row];
    const std::string* cells[] = {&c.name, &c.details.contact, &c.details.country,
                                  &c.details.vat_id, &c.details.email};
    for (int column = 0; column < kColumnCount; ++column) {
      // The table takes ownership of the item and deletes it when it is replaced or its row goes.
      auto* item = new QTableWidgetItem(Text(*cells[column]));
      item->setToolTip(column == kNameCol ? Text(c.details.address) : QString());
      List->setItem(row, column, item);
    }
    if (c.id == select) chosen = row;
  }
  List->setCurrentCell(chosen, kNameCol);
  filling_ = false;
  Show(chosen >= 0 ? customers_[chosen] : Customer{});
}

// Follows the user to another row, once unsaved edits are settled. If they are not, because the
// user cancelled or the save failed, the selection goes back to the customer in the fields and the
// edits stay as typed.
void CustomersDialog::RowChosen() {
  if (filling_) return;
  const int row = List->currentRow();
  const int64_t wanted = row >= 0 && row < static_cast<int>(customers_.size()) ? customers_[row].id : 0;
  if (wanted == shown_.id) return;
  // A save on the way reads the list again: the row is found by its id.
  const bool settled = SettleChanges();
  // shown_ is read only now, as SettleChanges may have reloaded the list and put another customer
  // there.
  const int64_t show = settled ? wanted : shown_.id;
  filling_ = true;
  int found = -1;
  for (int i = 0; i < static_cast<int>(customers_.size()); ++i) {
    if (customers_[i].id == show) found = i;
  }
  List->setCurrentCell(found, kNameCol);
  filling_ = false;
  if (settled) Show(found >= 0 ? customers_[found] : Customer{});
}

// Makes `customer` the one being edited. shown_ is set first because Edited compares the fields
// with it.
void CustomersDialog::Show(const Customer& customer) {
  shown_ = customer;
  // Without the blockers each setter would run Edited on a mix of old and new fields; instead it
  // runs once, at the end.
  const QSignalBlocker blocks[] = {QSignalBlocker(NameEdit),   QSignalBlocker(ContactEdit),
                                   QSignalBlocker(AddressEdit), QSignalBlocker(CountryCombo),
                                   QSignalBlocker(VatEdit),    QSignalBlocker(EmailEdit)};
  NameEdit->setText(Text(customer.name));
  ContactEdit->setText(Text(customer.details.contact));
  AddressEdit->setPlainText(Text(customer.details.address));
  CountryCombo->setCurrentText(Text(customer.details.country));
  VatEdit->setText(Text(customer.details.vat_id));
  EmailEdit->setText(Text(customer.details.email));
  Edited();
}

// Does not ask about unsaved edits: the New button calls SettleChanges first. filling_ keeps
// RowChosen from treating the cleared row as a choice.
void CustomersDialog::NewCustomer() {
  filling_ = true;
  List->setCurrentCell(-1, kNameCol);
  List->clearSelection();
  filling_ = false;
  Show(Customer{});
  NameEdit->setFocus();
}

// The customer as it would be saved, under the id of the one shown. Modified compares this tidied
// form, not the raw text, with shown_.
Customer CustomersDialog::OnPage() const {
  Customer customer;
  customer.id = shown_.id;
  customer.name = Kept(NameEdit->text());
  customer.details.contact = Kept(ContactEdit->text());
  // Only the end of the address is trimmed; its line breaks and any leading spaces are kept.
  QString address = AddressEdit->toPlainText();
  while (!address.isEmpty() && address.back().isSpace()) address.chop(1);
  customer.details.address = address.toStdString();
  customer.details.country = Kept(CountryCombo->currentText());
  customer.details.vat_id = NormalVatId(Kept(VatEdit->text()));
  customer.details.email = Kept(EmailEdit->text());
  return customer;
}

bool CustomersDialog::Modified() const { return OnPage() != shown_; }

bool CustomersDialog::CheckVat() {
  const Customer customer = OnPage();
  const std::optional<std::string> problem =
      VatIdProblem(customer.details.vat_id, customer.details.country);
  VatProblem->setText(problem ? Sentence(*problem) : QString());
  VatProblem->setStyleSheet(ProblemStyle(this));
  VatProblem->setVisible(problem.has_value());
  return !problem;
}

void CustomersDialog::Edited() {
  const bool vat_fine = CheckVat();
  // A blank new customer has id 0 but no name, so Save stays off until one is typed. A stored
  // customer also needs a real change.
  SaveButton->setEnabled(listed_from_ != nullptr && vat_fine &&
                         (Modified() || shown_.id == 0) && !OnPage().name.empty());
  DeleteButton->setEnabled(listed_from_ != nullptr && shown_.id != 0);
}

bool CustomersDialog::SaveCustomer() {
  QuoteStore* store = UsableStore();
  if (store == nullptr) return false;
  Customer customer = OnPage();
  if (!CheckVat()) {
    Say("Not saved: " + VatProblem->text() + ".", true);
    VatEdit->setFocus();
    return false;
  }
  if (std::optional<std::string> problem = CustomerProblem(customer)) {
    // An empty name sends the focus to the name; any other problem sends it to the VAT ID.
    Say(Text("Not saved: " + *problem + "."), true);
    (customer.name.empty() ? NameEdit : static_cast<QWidget*>(VatEdit))->setFocus();
    return false;
  }
  // Worked out before Load, which replaces shown_. Changing stored "Acme" to "Acme Ltd" is a
  // rename; a new customer, with id 0, is not.
  const bool renamed = shown_.id != 0 && customer.name != shown_.name;
  if (StoreResult failure = store->SaveCustomer(customer)) {
    Say(Text("Not saved: " + failure->message), true);
    return false;
  }
  Load(customer.id);
  Say(renamed ? "Renamed " + Quoted(customer.name) +
                    ": the quotes made for it keep the name they were saved with."
              : "Saved " + Quoted(customer.name) + ".",
      false);
  emit CustomersChanged();
  return true;
}

bool CustomersDialog::DeleteCustomer() {
  if (shown_.id == 0 || dialogs_ == nullptr) return false;
  // A copy, because Load replaces shown_ before the closing message names the customer.
  const Customer customer = shown_;
  if (!dialogs_->AskOkCancel("Delete the customer " + Quoted(customer.name) + "?")) return false;
  // Fetched after the question, not before, so that a store changed while the question was open is
  // noticed.
  QuoteStore* store = UsableStore();
  if (store == nullptr) return false;
  if (StoreResult failure = store->DeleteCustomer(customer.id)) {
    // Only a refusal by the store leads to the offer to rename; other failures end with the note.
    if (failure->fault != StoreFault::kRefused) {
      Say(Text("Not deleted: " + failure->message), true);
      return false;
    }
    Say(Text("Not deleted: " + failure->message), true);
    const Dialogs::Choice choice = dialogs_->AskChoice(
        Text(failure->message) + "\n\nYou can rename " + Quoted(customer.name) +
            " instead: its quotes keep the name they were saved with.",
        {"Rename", "Cancel"});
    // Index 0 is "Rename", the first choice in the list. Nothing is stored yet: the user types the
    // name and saves as usual.
    if (choice.index == 0) {
      NameEdit->setFocus();
      NameEdit->selectAll();
      Say("Type the new name, then Save.", false);
    }
    return false;
  }
  Load();
  Say("Deleted " + Quoted(customer.name) + ".", false);
  emit CustomersChanged();
  return true;
}

// The store to write to, or null after saying why. Callers must stop on null, as the list and
// shown_ may have been replaced by then.
QuoteStore* CustomersDialog::UsableStore() {
  QuoteStore* store = store_ ? store_() : nullptr;
  if (store == nullptr) {
    Say("The quote store cannot be used: nothing was changed.", true);
    return nullptr;
  }
  if (store != listed_from_ || store->Where() != listed_where_) {
    // The list belongs to the store of before: its ids mean nothing here.
    Load();
    Say("The quote store was changed: its customers are listed now, and nothing was changed.",
        true);
    return nullptr;
  }
  return store;
}

// True when the caller may go on and replace the fields. A save that fails counts as a cancel, so
// the edits are not lost; discarding puts shown_ back into the fields.
bool CustomersDialog::SettleChanges() {
  if (!Modified() || dialogs_ == nullptr) return true;
  const QString name = shown_.id == 0 ? QString("The new customer") : Quoted(shown_.name);
  switch (dialogs_->AskSaveDiscardCancel(name + " has changes that are not saved.")) {
    case Dialogs::SaveAnswer::kSave:
      return SaveCustomer();
    case Dialogs::SaveAnswer::kDiscard:
      Show(shown_);
      return true;
    case Dialogs::SaveAnswer::kCancel:
      return false;
  }
  return false;
}

void CustomersDialog::Say(const QString& text, bool problem) {
  Note->setText(text);
  Note->setStyleSheet(problem ? ProblemStyle(this) : QString());
}

void CustomersDialog::reject() {
  if (SettleChanges()) QDialog::reject();
}

// QDialog::closeEvent calls reject for a visible dialog, so SettleChanges runs again there; it
// asks a second time only if the fields still differ from shown_.
void CustomersDialog::closeEvent(QCloseEvent* event) {
  if (SettleChanges()) {
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace pricora
