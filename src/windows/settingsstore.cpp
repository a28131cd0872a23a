// The Settings window's page "Quote store".
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "store/storelocation.h"
#include "widgets/plaintext.h"
#include "widgets/userconfig.h"
#include "windows/settingsformunit.h"

namespace pricora {

namespace {

// The value is the connection string itself; an empty value and "local" both stand for this
// computer.
constexpr const char* kStoreKey = "quotes/store";

}  // namespace

// Called once from the constructor, after the tab widget and config_ exist, since it uses both.
// The kept choice is put into the widgets before their signals are connected, so restoring it
// neither writes the config nor emits QuoteStoreChanged.
void Tsettingsform::BuildStorePage() {
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  PageControl1->addTab(TabSheet2, "Quote store");

  ThisComputerRadio = new QRadioButton("This &computer", TabSheet2);
  ThisComputerRadio->setObjectName("ThisComputerRadio");
  ThisComputerRadio->setToolTip("Quotes are kept in quotes.sqlite in the data folder");
  SharedServerRadio = new QRadioButton("Shared &server", TabSheet2);
  SharedServerRadio->setObjectName("SharedServerRadio");
  SharedServerRadio->setToolTip("Quotes are kept on a PostgreSQL server that a sales team shares");
  StoreUriEdit = new QLineEdit(TabSheet2);
  StoreUriEdit->setObjectName("StoreUriEdit");
  StoreUriEdit->setAccessibleName("Connection string");
  StoreUriEdit->setPlaceholderText("postgresql://sales@db.example:5432/pricora?sslmode=verify-full");
  StoreUriEdit->setMaxLength(1000);
  UseStoreButton = new QPushButton("&Use this store", TabSheet2);
  UseStoreButton->setObjectName("UseStoreButton");
  auto* passwords = new QLabel(
      "Passwords stay in ~/.pgpass or PGPASSWORD: Pricora keeps none. For a server outside "
      "the office, use sslmode=verify-full.",
      TabSheet2);
  passwords->setWordWrap(true);
  // It shows what libpq and the environment say: plain text.
  StoreNote = NewPlainLabel(QString(), TabSheet2);
  StoreNote->setObjectName("StoreNote");
  StoreNote->setWordWrap(true);
  StoreNote->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* page = new QVBoxLayout(TabSheet2);
  page->addWidget(ThisComputerRadio);
  page->addWidget(SharedServerRadio);
  auto* uri_row = new QHBoxLayout;
  uri_row->setContentsMargins(20, 0, 0, 0);
  uri_row->addWidget(StoreUriEdit, 1);
  uri_row->addWidget(UseStoreButton);
  page->addLayout(uri_row);
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(20, 0, 0, 0);
  indented->addWidget(passwords);
  page->addLayout(indented);
  page->addWidget(StoreNote);
  page->addStretch(1);

  // A kept " local " trims to "local", so This computer is ticked and the address field stays
  // empty and disabled. Any other text that is not blank ticks Shared server and is shown as it
  // was kept.
  const QString kept = config_->value(kStoreKey).toString().trimmed();
  const bool shared = !kept.isEmpty() && kept != "local";
  (shared ? SharedServerRadio : ThisComputerRadio)->setChecked(true);
  StoreUriEdit->setText(shared ? kept : QString());
  StoreUriEdit->setEnabled(shared);
  UseStoreButton->setEnabled(shared);
  // The page only tells of the variable here: the radio buttons stay usable and still write the
  // config key.
  if (const char* variable = std::getenv(kQuoteStoreVariable)) {
    ShowStoreNote(QString("%1 is set: quotes are kept in \"%2\" whatever is chosen here.")
                      .arg(kQuoteStoreVariable, QString::fromLocal8Bit(variable)),
                  false);
  }

  // Ticking Shared server only opens the field for typing. The config keeps its former store until
  // UseSharedStore accepts a string.
  connect(SharedServerRadio, &QRadioButton::toggled, this, [this](bool on) {
    StoreUriEdit->setEnabled(on);
    UseStoreButton->setEnabled(on);
    if (on) StoreUriEdit->setFocus();
  });
  // clicked, unlike toggled, comes from the user's action and not from setChecked in code. The
  // choice takes effect at once, as there is nothing more to type.
  connect(ThisComputerRadio, &QRadioButton::clicked, this, [this] {
    config_->setValue(kStoreKey, QString());
    ShowStoreNote("Quotes are kept on this computer.", false);
    emit QuoteStoreChanged(QString());
  });
  connect(UseStoreButton, &QPushButton::clicked, this, [this] { UseSharedStore(); });
  connect(StoreUriEdit, &QLineEdit::returnPressed, this, [this] { UseSharedStore(); });
}

// Blank text never reaches the parser, and a refusal leaves the config as it was and emits
// nothing.
bool Tsettingsform::UseSharedStore() {
  const QString uri = StoreUriEdit->text().trimmed();
  std::string why;
  const std::optional<StoreLocation> location =
      uri.isEmpty() ? std::nullopt : ParseStoreLocation(uri.toStdString(), &why, true);
  // A string that parses but names a store that is not shared is refused too, so this page cannot
  // keep a local location as a server.
  if (!location || !location->shared) {
    ShowStoreNote(uri.isEmpty() ? QString("Type the server's connection string first.")
                                : QString::fromStdString("Not used: " + why + "."),
                  true);
    return false;
  }
  // Kept before the signal goes out, so that a slot reading the config finds the new store. Both
  // get the same trimmed text.
  config_->setValue(kStoreKey, uri);
  ShowStoreNote("Quotes are kept on the shared server from now on.", false);
  emit QuoteStoreChanged(uri);
  return true;
}

void Tsettingsform::ShowStoreNote(const QString& text, bool problem) {
  StoreNote->setText(text);
  // The empty style sheet takes the red of an earlier problem away again.
  StoreNote->setStyleSheet(problem ? "color: #b00020;" : "");
}

}  // namespace pricora
