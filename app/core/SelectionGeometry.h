#pragma once
// Geometry of the selection window: where a restored window may stand and
// how its list, buttons and status panels follow the window size.
#include <QRect>
#include <QSize>

// The window (frame position and size) counts as on the monitor unless its
// right edge lies left of the monitor, its left edge within 40 pixels of the
// monitor's right edge or beyond, its top above the monitor, or its top within
// 60 pixels of the monitor's bottom or beyond: enough of the title bar must
// stay reachable to drag the window back.
bool IsOnMonitor(const QRect& window, const QRect& monitor);

struct TSelectionLayout {
  QRect List;
  QRect ButtonStart;
  QRect ButtonAutoStart;
  QRect ButtonClose;
  int Panel0Width = 0;
};

// `client` is the window's client area including the status bar; the list
// leaves 100 pixels below it for the button row and the status bar.
TSelectionLayout LayoutSelectionWindow(QSize client, int windowWidth, QSize startSize,
                                       QSize autoStartSize, QSize closeSize, int panel1Width);
