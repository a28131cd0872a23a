// Build tool: renders the program's SVG icon as the square PNG files of the
// hicolor icon theme, so the PNGs never drift from the artwork they come from.
//
//   pricora_render_icon [--pixels] SOURCE.svg OUTPUT_DIR NAME SIZE...
//
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for every size, or with
// --pixels NAME.argb: the bare pixels (32-bit ARGB in the machine's byte
// order, row after row) that the program compiles in as its window icon, so
// that nothing is decoded when a desktop asks for it. Exits non-zero,
// naming the file, when the SVG cannot be read or a PNG cannot be written, so
// a broken icon stops the build instead of installing an empty picture.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QFile>
#include <cstdio>

namespace {

bool SavePixels(const QImage& image, const QString& file) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
    const qint64 bytes = qint64(image.width()) * 4;
    if (out.write(row, bytes) != bytes) return false;
  }
  return out.flush();
}

}  // namespace

int main(int argc, char** argv) {
  // A build runs without a display; the offscreen platform still gives text
  // its fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  const bool pixels = args.size() > 1 && args[1] == QLatin1String("--pixels");
  if (pixels) args.removeAt(1);
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: %s [--pixels] SOURCE.svg OUTPUT_DIR NAME SIZE...\n", argv[0]);
    return 2;
  }
  QSvgRenderer renderer(args[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s: not a readable SVG picture\n", qPrintable(args[1]));
    return 1;
  }
  for (qsizetype i = 4; i < args.size(); ++i) {
    bool ok = false;
    const int px = args[i].toInt(&ok);
    if (!ok || px < 1 || px > 1024) {
      std::fprintf(stderr, "%s: not an icon size\n", qPrintable(args[i]));
      return 2;
    }
    QImage image(px, px, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      renderer.render(&painter, QRectF(0, 0, px, px));
    }
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(px);
    const QString file =
        dir + QLatin1Char('/') + args[3] + (pixels ? QStringLiteral(".argb") : QStringLiteral(".png"));
    if (!QDir().mkpath(dir) || !(pixels ? SavePixels(image, file) : image.save(file, "PNG"))) {
      std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
