#pragma once
// Replacing a file so that whatever happens to the program (a full disk, a
// pulled cable to a network folder, a kill at any instruction), the file is
// afterwards either the complete old one or the complete new one.
//
// The content is written into an unnamed file in the target's folder
// (O_TMPFILE), flushed to disk, given the name ".<name>.saving" and renamed
// over the target. Only a kill between those last two steps leaves a name
// behind: that file is complete, and the next save of the same target
// removes it first. Without O_TMPFILE (some network file systems) a named
// temporary file takes its place, as QSaveFile writes it.
#include <QString>
#include <span>

enum class TAtomicWriteResult {
  Ok,
  CreateFailed,  // the folder does not let us create a file there
  WriteFailed,   // the content could not be written or put in place
};

// Permissions of an existing target are kept; a symbolic link is followed,
// so its target is replaced and the link stays. On failure `reason` (when
// given) receives the system's description and the target is untouched.
TAtomicWriteResult WriteFileAtomically(const QString& path, std::span<const char> bytes,
                                       QString* reason = nullptr);

// The name a save in progress gives the finished content just before it
// renames it over `path`.
QString SavingFileName(const QString& path);
