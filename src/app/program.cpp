#include "app/program.h"

#include "platform/appdata.h"
#include "platform/folders.h"
#include "widgets/imagelist.h"
#include "widgets/userconfig.h"
#include "windows/quotewindow.h"

namespace pricora {

void SetUpApplication(QApplication& app, const QString& desktop_id, const std::string& program) {
  // The program's title is its file's name, as its folders are: a renamed
  // program file is a program of that new name.
  app.setApplicationName(QString::fromStdString(GetAppTitle(program)));
  // The main, About and Settings windows all show the program's icon. Wayland
  // desktops take a window's icon from its desktop entry instead, found by this
  // name (the installed entry's).
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(desktop_id);
}

ProgramWindows::ProgramWindows(const DeploymentSettings& deployment, const std::string& program,
                               Dialogs* dialogs, NetworkProber* prober)
    : main(deployment, program, dialogs, prober),
      company_site_host_(deployment.CompanySiteHost),
      program_(program),
      dialogs_(dialogs) {
  main.SetSecondaryWindows([this] { return &About(); }, [this] { return &Settings(); });
}

ProgramWindows::~ProgramWindows() = default;

TAboutForm& ProgramWindows::About() {
  if (!about_) {
    about_ = std::make_unique<TAboutForm>(
        AppDataSource(ShippedAppDataBlock(company_site_host_), program_), dialogs_, &main);
  }
  return *about_;
}

Tsettingsform& ProgramWindows::Settings() {
  if (!settings_) {
    settings_ = std::make_unique<Tsettingsform>(&main, UserConfigPath());
    QObject::connect(settings_.get(), &Tsettingsform::HomeCountryChanged, &main,
                     [this](const QString& country) {
                       main.SetHomeCountry(country.toStdString());
                     });
    QObject::connect(settings_.get(), &Tsettingsform::UserNameChanged, &main,
                     [this](const QString& name) { main.SetUserName(name.toStdString()); });
    QObject::connect(settings_.get(), &Tsettingsform::QuoteStoreChanged, &main,
                     [this](const QString& store) { main.SetQuoteStore(store.toStdString()); });
    // The company is kept in the Quote window's store; the file dialog and the
    // questions of its page open over the Settings window, which stays on top.
    settings_->SetCompanyAccess({[this] { return main.QuoteForm->Store(); },
                                 [this] { return GetDataDir(program_); }, nullptr});
  }
  return *settings_;
}

}  // namespace pricora
