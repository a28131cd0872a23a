// What the main window remembers between runs, in the user's config file: the
// VAT country, its mode and the home country, the window's place and size,
// and the page that showed when it closed. Whatever the file holds is checked
// before it is used; a value that is missing or makes no sense leaves the
// default of a first start.
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include "app/pricoraunit.h"
#include "app/vatselection.h"
#include "base/windowplace.h"
#include "pages/debugpage.h"
#include "pricing/vat.h"
#include "widgets/userconfig.h"

namespace pricora {

namespace {

// The Settings window's boxes that the main window acts on at start.
constexpr const char* kLastUsedTabKey = "startup/last_used_tab";
constexpr const char* kDownloadAtStartKey = "startup/download_price_lists";
constexpr const char* kGeometryKey = "window/geometry";

PlaceRect ToPlace(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

std::vector<PlaceRect> AvailableAreas() {
  std::vector<PlaceRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(ToPlace(screen->availableGeometry()));
  }
  return areas;
}

}  // namespace

void TpricoraForm::LoadRememberedChoices() {
  const UserConfig* config = config_.get();
  vat_->LoadRemembered(*config);
  SetUserName(config->value("quotes/user_name").toString().trimmed().toStdString());
  SetQuoteStore(config->value("quotes/store").toString().trimmed().toStdString());

  const QByteArray geometry = config->value(kGeometryKey).toByteArray();
  if (!geometry.isEmpty() && !RestorePlace(geometry)) PlaceAsAtFirstStart();
  if (config->value(kLastUsedTabKey).toBool()) {
    // The Debug page opens only on request, so it is never where a run starts.
    const int page = config->value("window/page", 0).toInt();
    if (page > 0 && page < PageControl1->count() && PageControl1->widget(page) != static_cast<QWidget*>(DebugSheet)) {
      SelectPage(page);
    }
  }
  download_at_start_ = config->value(kDownloadAtStartKey).toBool();
}

bool TpricoraForm::RestorePlace(const QByteArray& blob) {
  const auto place = ReadSavedWindowPlace(std::string_view(blob.constData(), blob.size()));
  if (!place || !PlaceFitsScreens(*place, AvailableAreas())) return false;
  if (!restoreGeometry(blob)) return false;
  // Qt moves a window it finds off the screen by its own rules; a window
  // that did not come back as it was saved starts afresh instead.
  return place->maximized || place->full_screen || ToPlace(geometry()) == place->geometry;
}

void TpricoraForm::PlaceAsAtFirstStart() {
  setWindowState(Qt::WindowNoState);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const PlaceRect area = screen ? ToPlace(screen->availableGeometry()) : PlaceRect{0, 0, 0, 0};
  const PlaceRect place = CentredIn(area, kFirstStartSize.width(), kFirstStartSize.height());
  resize(kFirstStartSize);
  move(static_cast<int>(place.x), static_cast<int>(place.y));  // the frame's corner
}

void TpricoraForm::RememberWindow() {
  UserConfig* config = config_.get();
  config->setValue(kGeometryKey, saveGeometry());
  config->setValue("window/page", PageControl1->currentIndex());
}

}  // namespace pricora
