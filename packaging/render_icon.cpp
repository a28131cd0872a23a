// Build tool: renders the program's SVG icon as the square PNG files of the
// hicolor icon theme, so the PNGs never drift from the artwork they come from.
//
//   pricora_render_icon SOURCE.svg OUTPUT_DIR NAME SIZE...
//
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for every size. Exits non-zero,
// naming the file, when the SVG cannot be read or a PNG cannot be written, so
// a broken icon stops the build instead of installing an empty picture.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  // A build runs without a display; the offscreen platform still gives text
  // its fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT_DIR NAME SIZE...\n", argv[0]);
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
    const QString file = dir + QLatin1Char('/') + args[3] + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
