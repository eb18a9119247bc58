#include "RecentFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

void RotateRecentFiles(TRecentFiles& e, const QString& c) {
  if (c.isEmpty() || c == e[0]) return;
  if (c == e[1]) {
    e[1] = e[0];
  } else if (c == e[2]) {
    e[2] = e[1];
    e[1] = e[0];
  } else {
    e[3] = e[2];
    e[2] = e[1];
    e[1] = e[0];
  }
  e[0] = c;
}

QString ShortenPath(const QString& path, int maxLength) {
  if (path.isEmpty()) return {};
  // Work on '/' internally: a path may also come from the other system
  // through a hand-edited settings file. Only the display is affected.
  QString p = path;
  p.replace('\\', '/');
  // A path that fits is worth more than any short form of it.
  if (p.size() <= maxLength) return QDir::toNativeSeparators(p);
  const int lastSep = p.lastIndexOf('/');

  int anchorEnd = -1;  // index of the separator that ends the anchor
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
  if (drive.match(p).hasMatch()) {
    anchorEnd = 2;
  } else if (p.startsWith(QLatin1String("//"))) {
    const int server = p.indexOf('/', 2);
    anchorEnd = server < 0 ? -1 : p.indexOf('/', server + 1);
  } else {
    anchorEnd = p.indexOf('/', p.startsWith('/') ? 1 : 0);
  }
  // Nothing lies between the anchor and the file name: show the whole path.
  if (anchorEnd < 0 || anchorEnd >= lastSep) return QDir::toNativeSeparators(p);
  const QString head = p.left(anchorEnd) + QStringLiteral("/ ... /");
  // The file name always; then the folders above it, nearest first, while
  // they fit.
  int tailStart = lastSep + 1;
  while (true) {
    const int previous = p.lastIndexOf('/', tailStart - 2);
    if (previous <= anchorEnd) break;
    if (head.size() + (p.size() - (previous + 1)) > maxLength) break;
    tailStart = previous + 1;
  }
  return QDir::toNativeSeparators(head + p.mid(tailStart));
}
