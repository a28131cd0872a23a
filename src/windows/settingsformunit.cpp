#include "windows/settingsformunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/folders.h"
#include "pricing/vat.h"
#include "widgets/checkgroup.h"
#include "widgets/dialogs.h"
#include "widgets/placement.h"
#include "widgets/userconfig.h"

namespace pricora {

namespace {

// Each box of "Startup", in order: its caption, its key in the config file,
// its tick on a first start, and a tooltip where the box needs one.
struct StartupOption {
  const char* caption;
  const char* key;
  bool first_tick;
  const char* tooltip;
};
const StartupOption kStartupOptions[] = {
    {"Check for update", "startup/check_for_update", true,
     "Zorvane publishes no update service yet: the tick is remembered, and nothing is checked"},
    {"Download Price Lists (API)", "startup/download_price_lists", false,
     "Fetch the eight price lists once at start, when the price-list service answers"},
    {"Update VAT (API)", "startup/update_vat", false,
     "No service publishes VAT rates yet: the tick is remembered, and the built-in rates are used"},
    {"Last Used Tab", "startup/last_used_tab", false,
     "Open on the page that showed when the program was last closed"},
};
constexpr const char* kHomeCountryKey = "vat/home_country";
constexpr const char* kUserNameKey = "quotes/user_name";

}  // namespace

Tsettingsform::Tsettingsform(QWidget* owner, const QString& config_path)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint),
      config_(UserConfigAt(config_path)) {
  // A title bar without buttons: no close, minimise or maximise box and no
  // window menu. The window has an owner, so it stays out of the task bar.
  setObjectName("settingsform");
  setWindowTitle("Settings");
  setFixedSize(480, 320);
  setModal(false);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(rect());

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "General");

  Startup = new CheckGroup("Startup", TabSheet1);
  Startup->setObjectName("Startup");
  Startup->setFixedWidth(224);
  const UserConfig& remembered = *config_;
  for (const StartupOption& option : kStartupOptions) {
    QCheckBox* box =
        Startup->AddItem(option.caption, remembered.value(option.key, option.first_tick).toBool());
    box->setToolTip(option.tooltip);
    const char* key = option.key;
    connect(box, &QCheckBox::toggled, this,
            [this, key](bool on) { config_->setValue(key, on); });
  }

  auto* vat = new QGroupBox("VAT", TabSheet1);
  vat->setObjectName("VatGroup");
  auto* vat_layout = new QVBoxLayout(vat);
  HomeCountryCombo = new QComboBox(vat);
  HomeCountryCombo->setObjectName("HomeCountryCombo");
  HomeCountryCombo->setToolTip("Your own country: \"Local VAT\" charges its rate");
  for (const std::string& country : VATCountryNames()) {
    HomeCountryCombo->addItem(QString::fromStdString(country));
  }
  const int home = HomeCountryCombo->findText(remembered.value(kHomeCountryKey).toString());
  HomeCountryCombo->setCurrentIndex(home >= 0 ? home : HomeCountryCombo->findText(kDefaultVatCountry));
  auto* home_label = new QLabel("&Home country", vat);
  home_label->setBuddy(HomeCountryCombo);
  vat_layout->addWidget(home_label);
  vat_layout->addWidget(HomeCountryCombo);
  vat_layout->addStretch(1);

  // The name another window shows when it finds this one's save.
  auto* quotes = new QGroupBox("Quotes", TabSheet1);
  quotes->setObjectName("QuotesGroup");
  auto* quotes_layout = new QVBoxLayout(quotes);
  UserNameEdit = new QLineEdit(quotes);
  UserNameEdit->setObjectName("UserNameEdit");
  UserNameEdit->setAccessibleName("Your name");
  UserNameEdit->setToolTip("Kept with every quote you save, so that others see who saved it");
  UserNameEdit->setPlaceholderText(QString::fromStdString(LoginName()));
  UserNameEdit->setMaxLength(100);
  UserNameEdit->setText(remembered.value(kUserNameKey).toString());
  auto* name_label = new QLabel("Your &name", quotes);
  name_label->setBuddy(UserNameEdit);
  quotes_layout->addWidget(name_label);
  quotes_layout->addWidget(UserNameEdit);
  quotes_layout->addStretch(1);
  connect(UserNameEdit, &QLineEdit::textEdited, this, [this](const QString& name) {
    config_->setValue(kUserNameKey, name.trimmed());
    emit UserNameChanged(name.trimmed());
  });
  connect(HomeCountryCombo, &QComboBox::currentTextChanged, this, [this](const QString& country) {
    config_->setValue(kHomeCountryKey, country);
    emit HomeCountryChanged(country);
  });

  auto* page = new QHBoxLayout(TabSheet1);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(Startup);
  auto* right = new QVBoxLayout;
  right->addWidget(vat);
  right->addWidget(quotes);
  page->addLayout(right);
  page->addStretch(1);

  BuildStorePage();
  BuildCompanyPage();

  // Over the tab row, at its right end.
  SaveSettingsButton = new QPushButton("Save", this);
  SaveSettingsButton->setObjectName("SaveSettingsButton");
  SaveSettingsButton->setGeometry(404, 1, 75, 22);
  SaveSettingsButton->raise();
  connect(SaveSettingsButton, &QPushButton::clicked, this, &Tsettingsform::SaveSettingsButtonClick);
}

Tsettingsform::~Tsettingsform() = default;

void Tsettingsform::SaveSettingsButtonClick() {
  // A company that cannot be kept keeps the window open on its page.
  if (CompanyModified() && !ApplyCompany()) {
    PageControl1->setCurrentWidget(TabSheet3);
    return;
  }
  // Closing only hides the window; its ticks stay for the next opening.
  close();
}

void Tsettingsform::reject() {
  if (CompanyModified()) {
    switch (CompanyDialogs()->AskSaveDiscardCancel(
        "Your company has changes that are not kept. Keep them?")) {
      case Dialogs::SaveAnswer::kSave:
        if (!ApplyCompany()) {
          PageControl1->setCurrentWidget(TabSheet3);
          return;
        }
        break;
      case Dialogs::SaveAnswer::kDiscard:
        // Read again from the store when the page next shows.
        company_loaded_ = false;
        break;
      case Dialogs::SaveAnswer::kCancel:
        return;
    }
  }
  QDialog::reject();
}

void Tsettingsform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  CentreOverOwner(this);
  // Someone of the team may have changed the company since the page last
  // showed: it is read again, after the window has shown.
  if (!CompanyModified()) company_loaded_ = false;
  if (PageControl1->currentWidget() == TabSheet3) {
    QTimer::singleShot(0, this, [this] {
      if (!company_loaded_ && isVisible()) LoadCompany();
    });
  }
}

}  // namespace pricora
