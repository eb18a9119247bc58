// Renders the program's icon, an SVG drawing, as the PNG files of an icon
// theme, so that desktops which only take pixel icons show the same picture:
//
//   vestrin-icon-renderer SOURCE.svg OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/<SIZE>x<SIZE>/apps/NAME.png for every SIZE. Ends with
// 1 and a message when the drawing cannot be read or a file not written.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  // Runs during the build, where no display may exist.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 5) {
    std::fputs("usage: vestrin-icon-renderer SOURCE.svg OUTPUT_FOLDER NAME SIZE...\n", stderr);
    return 1;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "vestrin-icon-renderer: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  for (const QString& sizeText : args.mid(4)) {
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    if (!ok || size <= 0 || size > 1024) {
      std::fprintf(stderr, "vestrin-icon-renderer: bad size %s\n", qPrintable(sizeText));
      return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter, QRectF(0, 0, size, size));
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
    const QString file = folder + '/' + args[3] + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "vestrin-icon-renderer: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
