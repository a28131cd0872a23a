#pragma once
// The Settings window: four start-up options, the reseller's home country
// and the name quotes are saved under, on the page "General"; where quotes
// are kept, on the page "Quote store". Created once at start-up, hidden; opened from the
// ribbon's settings arrow; "Save" or Escape hides it again. Every change is
// remembered in the user's config file at once, and the next start shows it.
#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QTabWidget;

namespace pricora {

class CheckGroup;
class UserConfig;

class Tsettingsform : public QDialog {
  Q_OBJECT
 public:
  // `config_path`: the file the choices are remembered in (UserConfigPath
  // for the program, a temporary file in tests).
  explicit Tsettingsform(QWidget* owner, const QString& config_path);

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

  void SaveSettingsButtonClick();

 signals:
  // The user chose another home country.
  void HomeCountryChanged(const QString& country);
  // The user changed "Your name" (empty: the login name).
  void UserNameChanged(const QString& name);
  // The user chose another quote store ("": this computer).
  void QuoteStoreChanged(const QString& store);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildStorePage();
  void ShowStoreNote(const QString& text, bool problem);

  std::shared_ptr<UserConfig> config_;
};

}  // namespace pricora
