// What the main window remembers between runs, in the user's config file: the
// VAT country, its mode and the home country, the window's place and size,
// and the page that showed when it closed. Whatever the file holds is checked
// before it is used; a value that is missing or makes no sense leaves the
// default of a first start.
#include <QByteArray>
#include <QTabWidget>

#include "app/pricoraunit.h"
#include "app/vatselection.h"
#include "pages/debugpage.h"
#include "pricing/vat.h"
#include "widgets/userconfig.h"

namespace pricora {

namespace {

// The Settings window's boxes that the main window acts on at start.
constexpr const char* kLastUsedTabKey = "startup/last_used_tab";
constexpr const char* kDownloadAtStartKey = "startup/download_price_lists";


}  // namespace

void TpricoraForm::LoadRememberedChoices() {
  auto config = OpenUserConfig(config_path_);
  vat_->LoadRemembered(*config);
  SetUserName(config->value("quotes/user_name").toString().trimmed().toStdString());

  const QByteArray geometry = config->value("window/geometry").toByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  if (config->value(kLastUsedTabKey).toBool()) {
    // The Debug page opens only on request, so it is never where a run starts.
    const int page = config->value("window/page", 0).toInt();
    if (page > 0 && page < PageControl1->count() && PageControl1->widget(page) != static_cast<QWidget*>(DebugSheet)) {
      SelectPage(page);
    }
  }
  download_at_start_ = config->value(kDownloadAtStartKey).toBool();
}

void TpricoraForm::RememberWindow() {
  auto config = OpenUserConfig(config_path_);
  config->setValue("window/geometry", saveGeometry());
  config->setValue("window/page", PageControl1->currentIndex());
}

}  // namespace pricora
