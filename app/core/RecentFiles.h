#pragma once
// The selection window's list of the four dataset files used last (newest
// first) and the short form of a path shown in the menu.
#include <QString>
#include <array>

using TRecentFiles = std::array<QString, 4>;

// Puts `current` at the top. A file that is already entry 1 leaves the list
// unchanged; entry 2 or 3 moves up and the ones above it move down one place;
// any other file pushes every entry down and the oldest drops out (a file
// equal to entry 4 thereby leaves no duplicate). An empty `current` changes
// nothing.
void RotateRecentFiles(TRecentFiles& entries, const QString& current);

// Short form of a path for a menu entry: its anchor, " ... " and the file
// name, with native separators. The anchor is the drive ("C:") or UNC share
// of a Windows path; a Unix path has no drive, so its first folder takes that
// place ("/home/ ... /Kessel_3.dat"). A path that has nothing to leave out
// (file in the root or in that first folder) is shown as it is. Empty for an
// empty path.
QString ShortenPath(const QString& path);
