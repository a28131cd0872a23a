#include "widgets/imagelist.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>
#include <utility>

#include "widgets/embeddedimages.h"

// The resource file lives in a static library; its registration code is only
// linked in when something refers to it, which this does.
static void InitPricoraResources() { Q_INIT_RESOURCE(pricora); }

namespace pricora {

namespace {

// Rendered pixmaps by (SVG file, logical size, pixel ratio). The pictures are
// few and long-lived, so one cache for all keeps ImageList itself copyable.
QHash<QString, QPixmap>& PixmapCache() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

qreal ScreenRatio() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}

// SVG `file` rendered at `px` logical pixels for a device pixel ratio,
// through the cache.
QPixmap RenderSvg(const QString& file, int px, qreal ratio) {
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

// An icon that renders its picture only when something asks for it at a size:
// a menu that never opens, or a window icon that the platform never shows,
// costs nothing at start-up. QIcon asks in device pixels; the picture is drawn
// at exactly that many, never larger than the list's own size allows.
class SvgIconEngine : public QIconEngine {
 public:
  SvgIconEngine(QString file, int size) : file_(std::move(file)), size_(size) {}

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int px : {16, 24, 32, 48, size_}) {
      if (px <= size_ && !sizes.contains(QSize(px, px))) sizes.append(QSize(px, px));
    }
    return sizes;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int px = std::min({size.width(), size.height(), size_});
    return QSize(px, px);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    return Rendered(size, 1.0, mode);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    return Rendered(size, scale, mode);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, Rendered(rect.size() * ratio, ratio, mode));
  }
  QIconEngine* clone() const override { return new SvgIconEngine(file_, size_); }
  QString key() const override { return QStringLiteral("pricora-svg"); }

 private:
  // `size` in device pixels, `scale` device pixels per logical pixel.
  QPixmap Rendered(const QSize& size, qreal scale, QIcon::Mode mode) const {
    if (scale <= 0) scale = 1.0;
    const int device_px = std::min({size.width(), size.height(), qRound(size_ * scale)});
    if (device_px <= 0) return QPixmap();
    QPixmap pixmap = RenderSvg(file_, device_px, 1.0);
    if (mode == QIcon::Disabled) {
      // Greyed the way Qt greys an icon it was handed as pictures.
      QStyleOption option;
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    return pixmap;
  }

  QString file_;
  int size_;
};

// An icon of pictures compiled into the program as bare pixels, for sizes in
// between the nearest larger one scaled down. A size beyond them all is
// rendered from `svg` when asked for: a desktop that shows large icons finds
// them among the installed icon files, so the window does not offer them.
class EmbeddedIconEngine : public QIconEngine {
 public:
  EmbeddedIconEngine(const EmbeddedImage* images, int count, QString svg)
      : images_(images), count_(count), svg_(std::move(svg)) {}

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int i = 0; i < count_; ++i) sizes.append(QSize(images_[i].px, images_[i].px));
    return sizes;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int px = std::min(size.width(), size.height());
    return QSize(px, px);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    return Picture(std::min(size.width(), size.height()), mode);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
    return Picture(std::min(size.width(), size.height()), mode);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, Picture(qRound(std::min(rect.width(), rect.height()) * ratio), mode));
  }
  QIconEngine* clone() const override { return new EmbeddedIconEngine(images_, count_, svg_); }
  QString key() const override { return QStringLiteral("pricora-embedded"); }

 private:
  QPixmap Picture(int px, QIcon::Mode mode) const {
    if (px <= 0) return QPixmap();
    // The smallest picture at least as large as asked.
    const EmbeddedImage* best = nullptr;
    for (int i = 0; i < count_; ++i) {
      if (images_[i].px >= px && (best == nullptr || images_[i].px < best->px)) best = &images_[i];
    }
    QPixmap pixmap;
    if (best == nullptr) {
      pixmap = RenderSvg(svg_, px, 1.0);
    } else if (const QString key = QStringLiteral("embedded|%1|%2").arg(best->px).arg(px);
               PixmapCache().contains(key)) {
      pixmap = PixmapCache().value(key);
    } else {
      // The pixels are read where they lie in the program; the pixmap copies them.
      const QImage image(best->bytes, best->px, best->px, best->px * 4, QImage::Format_ARGB32);
      pixmap = QPixmap::fromImage(
          best->px == px ? image
                         : image.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      PixmapCache().insert(key, pixmap);
    }
    if (mode == QIcon::Disabled) {
      QStyleOption option;
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    return pixmap;
  }

  const EmbeddedImage* images_;
  int count_;
  QString svg_;
};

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
  return RenderSvg(svg_[static_cast<size_t>(index)], px > 0 ? px : size_, ScreenRatio());
}

QIcon ImageList::Icon(int index) const {
  if (index < 0 || index >= Count()) return QIcon();
  return QIcon(new SvgIconEngine(svg_[static_cast<size_t>(index)], size_));
}

void ImageList::Draw(QPainter& painter, int x, int y, int index) const {
  QPixmap pixmap = Pixmap(index);
  if (!pixmap.isNull()) painter.drawPixmap(x, y, pixmap);
}

void ImageList::DrawInk(QPainter& painter, int x, int y, int index, const QColor& ink) const {
  QPixmap pixmap = Pixmap(index);
  if (pixmap.isNull()) return;
  QPainter tint(&pixmap);
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(pixmap.rect(), ink);
  tint.end();
  painter.drawPixmap(x, y, pixmap);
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
  // The logo as pictures rendered when the program was built, at the sizes of
  // title bars and task bars: a desktop that asks for every size as the first
  // window shows gets them as they are, not the SVG with its text rendered for
  // each.
  return QIcon(new EmbeddedIconEngine(kWindowIcon, kWindowIconCount, LogoResource()));
}

}  // namespace pricora
