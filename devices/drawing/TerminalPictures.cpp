#include "TerminalPictures.h"

#include <array>

namespace {
// Block seen from the front at a slant: the top row rises to the right, the
// bottom row falls to the left, so each region is shifted a little.
constexpr std::array<TTerminalRegion, 8> kKr{{
    {8, 84, 104, 2, 31, "rshilfsenergieminus"},
    {7, 63, 82, 10, 38, "rshilfsenergieplus"},
    {6, 41, 61, 17, 45, "rsausgangminus"},
    {5, 19, 39, 28, 54, "rsausgangplus"},
    {4, 84, 104, 96, 125, "rseingang"},
    {3, 63, 82, 103, 131, "rseingang"},
    {2, 41, 61, 108, 136, "rseingang"},
    {1, 19, 39, 114, 140, "rseingang"},
}};

// The older housing numbers its terminals from the left; the last region
// reaches below the picture on purpose (the pointer never gets there).
constexpr std::array<TTerminalRegion, 8> kK38r{{
    {8, 24, 45, 2, 27, "rshilfsenergieminus"},
    {7, 46, 70, 7, 34, "rshilfsenergieplus"},
    {6, 71, 93, 14, 41, "rsausgangminus"},
    {5, 94, 123, 20, 48, "rsausgangplus"},
    {4, 24, 45, 110, 128, "rseingang"},
    {3, 46, 70, 115, 133, "rseingang"},
    {2, 71, 93, 120, 138, "rseingang"},
    {1, 94, 123, 120, 142, "rseingang"},
}};
}  // namespace

std::span<const TTerminalRegion> KrTerminalRegions() { return kKr; }
std::span<const TTerminalRegion> K38rTerminalRegions() { return kK38r; }

const TTerminalRegion* FindTerminal(std::span<const TTerminalRegion> regions, QPoint p) {
  for (const TTerminalRegion& r : regions) {
    if (r.Contains(p)) return &r;
  }
  return nullptr;
}

QString TerminalHint(const TTerminalRegion& region, const QString& text) {
  return QStringLiteral("(%1) ").arg(region.Terminal) + text;
}

