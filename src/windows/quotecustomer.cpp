// Who the quote is for, in the Quote window: the Customer field completing
// from the customers kept, the customer's details, the offer to keep a new
// customer, the question a reverse charge without the customer's VAT ID
// asks, and a line's own words, discount and option.
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

#include "pricing/vat.h"
#include "quotes/customers.h"
#include "quotes/quotesheet.h"
#include "widgets/dialogs.h"
#include "windows/quotewindow.h"

namespace pricora {

namespace {

// Works on a copy, so the address in the quote keeps its line breaks. Each character is replaced
// by itself: a "\r\n" becomes two spaces.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// A number typed as people type it: "12,5" is 12.5. Nothing for no number.
std::optional<double> Percent(const QString& text) {
  bool ok = false;
  const double value = QString(text).replace(',', '.').trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

// Places the Customer field and CustomersButton, which must exist by now, and makes the other
// widgets. CustomerSummary is created here but not put in the row: the caller has to place it.
QLayout* QuoteWindow::BuildCustomerRow(QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(Customer, 1);
  DetailsButton = new QPushButton("Details…", parent);
  DetailsButton->setObjectName("DetailsButton");
  DetailsButton->setAccessibleName("Details…");
  DetailsButton->setToolTip("Contact, address, country, VAT ID and e-mail of the customer");
  DetailsButton->setAutoDefault(false);
  connect(DetailsButton, &QPushButton::clicked, this, [this] { EditCustomerDetails(); });
  row->addWidget(DetailsButton);
  KeepCustomerButton = new QPushButton("Keep as customer", parent);
  KeepCustomerButton->setObjectName("KeepCustomerButton");
  KeepCustomerButton->setAccessibleName("Keep as customer");
  KeepCustomerButton->setToolTip("Keep this customer with its details, for the next quotes");
  KeepCustomerButton->setAutoDefault(false);
  // Stays hidden until ShowCustomerDetails finds a name that can be kept.
  KeepCustomerButton->hide();
  connect(KeepCustomerButton, &QPushButton::clicked, this, [this] { KeepCustomer(); });
  row->addWidget(KeepCustomerButton);
  // Beside the field it fills: the customers kept, to look up or tidy.
  row->addWidget(CustomersButton);
  CustomerSummary = new QLabel(parent);
  CustomerSummary->setObjectName("CustomerSummary");
  CustomerSummary->setTextFormat(Qt::PlainText);
  CustomerSummary->setWordWrap(false);

  // LoadCustomers casts this model back to QStringListModel without a check, so its type must not
  // change alone.
  customer_completer_ = new QCompleter(new QStringListModel(this), this);
  customer_completer_->setCaseSensitivity(Qt::CaseInsensitive);
  // Finds the typed text anywhere in a name: "mill" offers "Old Mill".
  customer_completer_->setFilterMode(Qt::MatchContains);
  Customer->setCompleter(customer_completer_);
  // Comes only when a completion is picked; a name merely typed does not bring in the details of a
  // kept customer.
  connect(customer_completer_, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& name) { CustomerChosen(name); });
  return row;
}

void QuoteWindow::LoadCustomers() {
  // False keeps a store failure already told from being told again. OpenStore itself calls
  // LoadCustomers after opening a store, but store_ is set by then, so that inner call gets the
  // store at once and goes no deeper.
  QuoteStore* store = OpenStore(false);
  if (store == nullptr) return;
  // Read into a local list, so that a failure leaves customers_ and the completions as they were.
  std::vector<::pricora::Customer> read;
  if (store->ListCustomers(read)) return;  // the field then completes nothing new
  customers_ = std::move(read);
  QStringList names;
  for (const ::pricora::Customer& c : customers_) names.push_back(QString::fromStdString(c.name));
  static_cast<QStringListModel*>(customer_completer_->model())->setStringList(names);
  // Whether the quote's customer counts as known depends on the list just read.
  ShowCustomerDetails();
}

// Copies the kept customer of this name into the quote, name, id and details together. The first
// match wins, and a name not in customers_ changes nothing.
void QuoteWindow::CustomerChosen(const QString& name) {
  if (IsReadOnly(quote_.header.status)) return;
  for (const ::pricora::Customer& c : customers_) {
    if (QString::fromStdString(c.name) != name) continue;
    QuoteHeader& h = quote_.header;
    h.customer = c.name;
    h.customer_id = c.id;
    h.customer_details = c.details;
    // The customer's country is where its VAT is charged, when the table has it.
    if (VATCountryIndex(c.details.country) >= 0) h.vat_country = c.details.country;
    ShowHeader();
    Refresh();
    return;
  }
}

void QuoteWindow::ShowCustomerDetails() {
  const QuoteHeader& h = quote_.header;
  const CustomerDetails& d = h.customer_details;
  std::string summary;
  // Empty parts are skipped along with their separator: contact "Purchasing" and country "DE"
  // alone give "Purchasing · DE".
  for (const std::string& part : {d.contact, OneLine(d.address), d.country, d.vat_id, d.email}) {
    if (!part.empty()) summary += (summary.empty() ? "" : " · ") + part;
  }
  CustomerSummary->setText(QString::fromStdString(summary));
  CustomerSummary->setVisible(!summary.empty());
  // A name that no kept customer has can be kept.
  bool known = h.customer_id != 0;
  // A quote without an id still counts as known when its name equals a kept one exactly, capitals
  // included; keeping it is then not offered.
  for (const ::pricora::Customer& c : customers_) known = known || c.name == h.customer;
  KeepCustomerButton->setVisible(!h.customer.empty() && !known && !IsReadOnly(h.status));
}

// Returns true only when new details were put into the quote. A read-only quote, a cancelled form
// or no dialogs gives false and leaves it unchanged.
bool QuoteWindow::EditCustomerDetails() {
  if (context_.dialogs == nullptr || IsReadOnly(quote_.header.status)) return false;
  // The form works on this copy. After a refused VAT ID it opens again with what was typed, and
  // cancelling then drops only the copy.
  CustomerDetails d = quote_.header.customer_details;
  while (true) {
    const std::optional<QStringList> answer = context_.dialogs->AskForm(
        "Customer details",
        QString::fromStdString("The details of " +
                               (quote_.header.customer.empty() ? std::string("the customer")
                                                               : quote_.header.customer) +
                               " as this quote keeps them:"),
        {{"Contact", QString::fromStdString(d.contact)},
         {"Address", QString::fromStdString(d.address), {}, true},
         {"Country", QString::fromStdString(d.country)},
         {"VAT ID", QString::fromStdString(d.vat_id)},
         {"E-mail", QString::fromStdString(d.email)}});
    // Answers are taken by position, so the five fields above, this count and the indices below
    // must change together.
    if (!answer || answer->size() != 5) return false;
    // The address is kept as typed, without trimming. The VAT ID is normalised before it is
    // checked, so the check judges the form that would be kept.
    d = CustomerDetails{(*answer)[0].trimmed().toStdString(), (*answer)[1].toStdString(),
                        (*answer)[2].trimmed().toStdString(),
                        NormalVatId((*answer)[3].toStdString()),
                        (*answer)[4].trimmed().toStdString()};
    // A wrong VAT ID is said where it was typed, and asked again.
    if (auto problem = VatIdProblem(d.vat_id, d.country)) {
      Message("The VAT ID is not kept: " + *problem + ".");
      continue;
    }
    break;
  }
  quote_.header.customer_details = d;
  // A country missing from the VAT table leaves the quote's VAT country as it was.
  if (VATCountryIndex(d.country) >= 0) quote_.header.vat_country = d.country;
  ShowHeader();
  Refresh();
  return true;
}

bool QuoteWindow::KeepCustomer() {
  QuoteStore* store = Store();
  if (store == nullptr || quote_.header.customer.empty()) return false;
  ::pricora::Customer customer{0, quote_.header.customer, quote_.header.customer_details};
  // The customer goes in with id 0, as a new one, and the store must fill in the id that is read
  // from it below.
  if (StoreResult failure = store->SaveCustomer(customer)) {
    Message(failure->message);
    return false;
  }
  // Set before the reload, which ends in ShowCustomerDetails: an id other than 0 takes the "Keep
  // as customer" button away.
  quote_.header.customer_id = customer.id;
  LoadCustomers();
  Refresh();
  return true;
}

// Asked before a quote is saved, and before a customer's sheet is printed or made into a PDF;
// false stops that command. The answer is not remembered, so a later command asks again.
bool QuoteWindow::ReverseChargeReady() {
  const QuoteHeader& h = quote_.header;
  if (h.vat_treatment != VatTreatment::kReverseCharge || !h.customer_details.vat_id.empty()) {
    return true;
  }
  if (context_.dialogs == nullptr) return false;
  const std::string who = h.customer.empty() ? std::string("the customer") : h.customer;
  const Dialogs::Choice choice = context_.dialogs->AskChoice(
      QString::fromStdString("Under reverse charge the customer's VAT ID is what makes the "
                             "charge reverse, and " + who +
                             " has none in this quote. Go on without it?"),
      {"Go on without it", "Enter the VAT ID", "Cancel"});
  // The index follows the order of the buttons above: 1 opens the details, 0 goes on, and any
  // other stops.
  if (choice.index == 1) {
    // Accepting the form is not enough: the VAT ID must also be filled in. For a read-only quote
    // the form does not open, and this gives false.
    return EditCustomerDetails() && !quote_.header.customer_details.vat_id.empty();
  }
  return choice.index == 0;
}

bool QuoteWindow::EditLineOptions(int row) {
  if (context_.dialogs == nullptr || row < 0 || row >= static_cast<int>(quote_.lines.size()) ||
      IsReadOnly(quote_.header.status)) {
    return false;
  }
  QuoteLine& line = quote_.lines[static_cast<size_t>(row)];
  const std::optional<QStringList> answer = context_.dialogs->AskForm(
      "Line options",
      QString::fromStdString("Line " + std::to_string(row + 1) + ": " + line.description),
      {{"Words for the customer", QString::fromStdString(LineWords(line)), {}, true},
       {"Discount %", QString::fromStdString(PercentText(line.discount_percent))},
       {"Optional", line.optional ? "Yes: the customer may add it" : "No",
        {"No", "Yes: the customer may add it"}}});
  if (!answer || answer->size() != 3) return false;
  const std::optional<double> discount = Percent((*answer)[1]);
  // "12,5" passes as 12.5, while "abc" has no value and 150 lies outside the range.
  if (!discount || !IsUsableDiscount(*discount)) {
    Message("The discount must be a number from 0 to 100: nothing was changed.");
    return false;
  }
  // Trimmed before the comparison below, so that a stray space at either end does not turn the
  // line's own description into a rewording.
  std::string words = (*answer)[0].trimmed().toStdString();
  // The size is in bytes of UTF-8, where an accented letter takes two or more.
  if (words.size() > kTextFieldLimit) {
    Message("The words for the customer hold up to 1 KB: nothing was changed.");
    return false;
  }
  // The page's own words are no rewording: re-pricing keeps them up to date.
  line.wording = words == line.description ? std::string() : words;
  line.discount_percent = *discount;
  // Matches the first choice offered above letter by letter; if that text changes here or there
  // alone, every line becomes optional.
  line.optional = (*answer)[2] != "No";
  Refresh();
  return true;
}

}  // namespace pricora
