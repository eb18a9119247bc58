#include "SelectionGeometry.h"

#include <algorithm>

bool IsOnMonitor(const QRect& w, const QRect& m) {
  if (w.left() + w.width() < m.left()) return false;
  if (m.left() + m.width() - 40 < w.left()) return false;
  if (m.top() > w.top()) return false;
  if (m.top() + m.height() - 60 < w.top()) return false;
  return true;
}

TSelectionLayout LayoutSelectionWindow(QSize client, int windowWidth, QSize startSize,
                                       QSize autoStartSize, QSize closeSize, int panel1Width) {
  TSelectionLayout l;
  l.List = QRect(12, 12, std::max(0, client.width() - 24), std::max(0, client.height() - 100));
  const int buttonTop = l.List.bottom() + 1 + 12;
  l.ButtonStart = QRect(QPoint(l.List.left(), buttonTop), startSize);
  l.ButtonAutoStart = QRect(QPoint(l.ButtonStart.right() + 1 + 6, buttonTop), autoStartSize);
  l.ButtonClose = QRect(QPoint(l.List.right() + 1 - closeSize.width(), buttonTop), closeSize);
  l.Panel0Width = std::max(0, windowWidth - panel1Width - 30);
  return l;
}
