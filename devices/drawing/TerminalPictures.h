#pragma once
// Terminal blocks, their hover regions and the wiring pictures.
//
// The regions are in pixels of the 125 x 140 terminal-block picture, bounds
// inclusive, tested in table order. Each names the terminal number and the
// resource string (of the window's own unit) that describes it; the window
// supplies the translated text.

#include <QPoint>
#include <QString>
#include <span>

struct TTerminalRegion {
  int Terminal;        // 1 ... 8
  int Left, Right;     // inclusive
  int Top, Bottom;     // inclusive
  const char* String;  // resource string name, e.g. "rshilfsenergieminus"
  bool Contains(QPoint p) const {
    return p.x() >= Left && p.x() <= Right && p.y() >= Top && p.y() <= Bottom;
  }
};

// KR71100 and KR713x0 block ("IDB_KR71100"): terminals 8 ... 5 along the top
// from right to left, 4 ... 1 along the bottom.
std::span<const TTerminalRegion> KrTerminalRegions();
// K38R71400 and K38R72100 blocks ("IDB_K38R71400", "IDB_K38R72100").
std::span<const TTerminalRegion> K38rTerminalRegions();

// First region containing p, or nullptr.
const TTerminalRegion* FindTerminal(std::span<const TTerminalRegion> regions, QPoint p);
// "(8) " + text.
QString TerminalHint(const TTerminalRegion& region, const QString& text);

// Names of the pictures.
inline constexpr char kKrBlockPicture[] = "IDB_KR71100";
inline constexpr char kKrBlockOverlay[] = "IDB_KRKLEMMEN";     // 98 x 164
inline constexpr char kK38rBlockOverlay[] = "IDB_KLEMMENNR";   // 125 x 140
// Top-left corner of the KR overlay in block pixels: the window places the
// 98 x 164 overlay 7 px right of and 16 px above the 125 x 140 block, so an
// overlay pixel is the block pixel minus this offset.
inline constexpr QPoint kKrOverlayOffset{7, -16};

