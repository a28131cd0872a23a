#include "platform/gui/imagelist.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

// The resource file lives in a static library; its registration code is only
// linked in when something refers to it, which this does.
static void InitPricoraResources() { Q_INIT_RESOURCE(pricora); }

namespace pricora {

namespace {

// Rendered pixmaps by (list, index, logical size, pixel ratio). The lists are
// few and long-lived, so one cache for all keeps ImageList itself copyable.
QHash<QString, QPixmap>& PixmapCache() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

qreal ScreenRatio() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}

}  // namespace

void InitResources() {
  static const bool done = [] {
    InitPricoraResources();
    return true;
  }();
  (void)done;
}

ImageList::ImageList(int size, std::vector<QString> svg_resources)
    : size_(size), svg_(std::move(svg_resources)) {
  InitResources();
}

QPixmap ImageList::Pixmap(int index, int px) const {
  if (index < 0 || index >= Count()) return QPixmap();
  if (px <= 0) px = size_;
  const qreal ratio = ScreenRatio();
  const QString& file = svg_[static_cast<size_t>(index)];
  const QString key = QStringLiteral("%1|%2|%3").arg(file).arg(px).arg(ratio);
  auto& cache = PixmapCache();
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;

  // Render into a transparent image at device pixels so that the artwork stays
  // sharp on high-density screens.
  const int device_px = qRound(px * ratio);
  QImage image(device_px, device_px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(file);
  if (renderer.isValid()) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, device_px, device_px));
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(ratio);
  cache.insert(key, pixmap);
  return pixmap;
}

QIcon ImageList::Icon(int index) const {
  QIcon icon;
  if (index < 0 || index >= Count()) return icon;
  for (int px : {16, 24, 32, 48, size_}) {
    if (px <= size_) icon.addPixmap(Pixmap(index, px));
  }
  return icon;
}

void ImageList::Draw(QPainter& painter, int x, int y, int index) const {
  QPixmap pixmap = Pixmap(index);
  if (!pixmap.isNull()) painter.drawPixmap(x, y, pixmap);
}

// clang-format off
const ImageList& ImageList1() {
  static const ImageList list(64, {
      QStringLiteral(":/icons/vat.svg"),
      QStringLiteral(":/icons/recalculate.svg"),
      QStringLiteral(":/icons/fetch.svg"),
      QStringLiteral(":/icons/about.svg"),
      QStringLiteral(":/icons/productpage.svg"),
      QStringLiteral(":/icons/reload.svg"),
      QStringLiteral(":/icons/wiki.svg"),
      QStringLiteral(":/icons/offline_on.svg"),
      QStringLiteral(":/icons/offline_off.svg"),
      QStringLiteral(":/icons/save.svg"),
      QStringLiteral(":/icons/zorvane_mark.svg"),
      // The flags, in the order of the VAT country menu.
      QStringLiteral(":/icons/flag_fi.svg"),
      QStringLiteral(":/icons/flag_fr.svg"),
      QStringLiteral(":/icons/flag_de.svg"),
      QStringLiteral(":/icons/flag_gr.svg"),
      QStringLiteral(":/icons/flag_ie.svg"),
      QStringLiteral(":/icons/flag_es.svg"),
      QStringLiteral(":/icons/flag_se.svg"),
      QStringLiteral(":/icons/flag_uk.svg"),
  });
  return list;
}

const ImageList& SmallImageList() {
  static const ImageList list(16, {
      QStringLiteral(":/icons/net_online.svg"),
      QStringLiteral(":/icons/net_offline.svg"),
      QStringLiteral(":/icons/service_up.svg"),
      QStringLiteral(":/icons/service_down.svg"),
  });
  return list;
}

// clang-format on

QString LogoResource() {
  InitResources();
  return QStringLiteral(":/icons/logo.svg");
}

QIcon ProgramIcon() {
  // Rendered here rather than loaded as an SVG icon so that it needs no image
  // plugin at run time, like the rest of the artwork.
  return ImageList(256, {LogoResource()}).Icon(0);
}

}  // namespace pricora
