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

// Form of a path for a menu entry, with native separators: as it is when it
// has at most `maxLength` characters; otherwise its anchor, " ... " and as
// many of its last folders as fit beside the file name. The anchor is the
// drive ("C:") or UNC share of a Windows path; a Unix path has no drive, so
// its first folder takes that place ("/home/ ... /Anlagen/Kessel_3.dat"). A
// path that has nothing to leave out (file in the root or in that first
// folder) is shown as it is. Empty for an empty path.
inline constexpr int kRecentPathLength = 50;
QString ShortenPath(const QString& path, int maxLength = kRecentPathLength);
