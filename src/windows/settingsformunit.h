#pragma once
// The Settings window: four start-up options, the reseller's home country
// and the name quotes are saved under, on the page "General"; where quotes
// are kept, on the page "Quote store"; the reseller's company, on the page
// "Your company". Created once at start-up, hidden; opened from the
// ribbon's settings arrow; "Save" or Escape hides it again. Every change of
// the first two pages is remembered in the user's config file at once, and
// the next start shows it. The company is kept in the quote store when
// "Apply" or "Save" is pressed.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "quotes/customers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace pricora {

class CheckGroup;
class Dialogs;
class QuoteStore;
class UserConfig;

// What the page "Your company" reaches through the program.
struct CompanyAccess {
  // The quote store the Quote window uses, opened when first needed; null
  // when it cannot be used (which the Quote window has then said).
  std::function<QuoteStore*()> store;
  // The data folder, ending in a separator: the logo is copied there.
  std::function<std::string()> data_dir;
  // The file dialog and the questions of the page; null: dialogs over the
  // Settings window itself, which stays on top of the program's others.
  Dialogs* dialogs = nullptr;
};

class Tsettingsform : public QDialog {
  Q_OBJECT
 public:
  // `config_path`: the file the choices are remembered in (UserConfigPath
  // for the program, a temporary file in tests).
  explicit Tsettingsform(QWidget* owner, const QString& config_path);
  ~Tsettingsform() override;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  // "Check for update" (ticked on a first start), "Download Price Lists
  // (API)", "Update VAT (API)", "Last Used Tab". The main window reads the
  // second and the last from the config file when it starts; the other two
  // have no service to ask and say so in their tooltips.
  CheckGroup* Startup;
  // The reseller's own country, whose rate "Local VAT" charges: one of the
  // VAT table's countries, Greece on a first start.
  QComboBox* HomeCountryCombo;
  // Who saves quotes, kept with every quote saved; empty for the login name,
  // which the field shows as its placeholder.
  QLineEdit* UserNameEdit;
  QPushButton* SaveSettingsButton;

  // The page "Quote store": where the quotes are kept. "This computer" (the
  // quotes database in the data folder, the default) or "Shared server", a
  // PostgreSQL server named by a connection string, which "Use this store"
  // (or Return) takes once it is readable and holds no password.
  QWidget* TabSheet2;
  QRadioButton* ThisComputerRadio;
  QRadioButton* SharedServerRadio;
  QLineEdit* StoreUriEdit;
  QPushButton* UseStoreButton;
  QLabel* StoreNote;
  // Takes the connection string as typed; false (and the reason shown) when
  // it cannot be kept.
  bool UseSharedStore();

  // The page "Your company": the letterhead of the customers' sheets, the
  // terms they print and how many days a new quote holds. It is read from
  // the quote store when it shows, and kept there by "Apply" (or the
  // window's "Save"), the logo's bytes with it so that a sales team shares
  // one; the logo is also copied into the data folder as company-logo.png,
  // .jpg or .svg. A VAT ID of a wrong form is said beside its field as it is
  // typed and never kept.
  QWidget* TabSheet3;
  QLineEdit* CompanyNameEdit;
  QPlainTextEdit* CompanyAddressEdit;
  QLineEdit* CompanyVatEdit;
  QLabel* CompanyVatProblem;
  QLineEdit* CompanyPhoneEdit;
  QLineEdit* CompanyEmailEdit;
  QLineEdit* CompanyWebEdit;
  QLabel* LogoPreview;
  QPushButton* ChooseLogoButton;
  QPushButton* RemoveLogoButton;
  QPlainTextEdit* CompanyTermsEdit;
  QSpinBox* ValidityDaysSpin;
  QPushButton* ApplyCompanyButton;
  QLabel* CompanyNote;
  void SetCompanyAccess(CompanyAccess access);
  // Shows the window on the page "Your company", read from the store again
  // unless it holds changes.
  void ShowCompanyPage();
  // The company from the store into the page; false (said on the page) when
  // the store cannot be used or read.
  bool LoadCompany();
  // Keeps the page's company in the store and copies its logo; false (said
  // on the page) when it is refused, and then nothing is kept.
  bool ApplyCompany();
  // Takes the picture at `path` as the logo, kept at the next Apply; false
  // (said on the page) when it is no PNG, JPEG or SVG picture, or over
  // kLogoLimit.
  bool TakeLogo(const QString& path);
  // True when the page holds changes that are not kept.
  bool CompanyModified() const;

  void SaveSettingsButtonClick();

 signals:
  // The user chose another home country.
  void HomeCountryChanged(const QString& country);
  // The user changed "Your name" (empty: the login name).
  void UserNameChanged(const QString& name);
  // The user chose another quote store ("": this computer).
  void QuoteStoreChanged(const QString& store);

 public slots:
  // Escape: a company with changes asks whether they are kept first.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildStorePage();
  void ShowStoreNote(const QString& text, bool problem);
  void BuildCompanyPage();
  void SetCompanyEditable(bool editable);
  Company CompanyOnPage() const;
  void ShowCompany(const Company& company);
  void ShowLogo();
  // The VAT ID's problem beside its field; true when there is none.
  bool CheckCompanyVat();
  void CompanyEdited();
  void ShowCompanyNote(const QString& text, bool problem);
  // The logo's bytes written to the data folder as `name`, the other kinds
  // of company-logo removed; or why not.
  std::optional<std::string> CopyLogo(const std::string& name, const std::string& data) const;
  Dialogs* CompanyDialogs();

  std::shared_ptr<UserConfig> config_;
  CompanyAccess company_access_;
  std::unique_ptr<Dialogs> own_dialogs_;
  // The company as the store holds it, and the page's logo.
  bool company_loaded_ = false;
  Company company_kept_;
  std::string logo_kept_;
  std::string logo_data_;
  std::string logo_kind_;  // "png", "jpg" or "svg"; empty for no logo
};

}  // namespace pricora
