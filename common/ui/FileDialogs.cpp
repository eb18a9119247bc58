#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

// Completes a chosen name with the default extension. A name that exists as
// typed ("kessel" without extension) is that file and stays as it is; the
// real save dialog has already added the extension itself, so that its
// overwrite question is asked for the file actually written.
bool Finish(TFileDialog& d, QString path) {
  if (path.isEmpty()) return false;
  if (!d.DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path))
    path += d.DefaultExt;
  d.FileName = path;
  d.InitialDir = QFileInfo(path).absolutePath();
  return true;
}

QString RunDialog(QWidget* parent, const TFileDialog& d, FileDialogKind kind) {
  QFileDialog dialog(parent, d.Title, DialogStartPath(d), ToQtFilter(d.Filter));
  if (kind == FileDialogKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds the suffix before it checks for an existing file, so typing
    // "kessel" asks before replacing "kessel.dat".
    QString suffix = d.DefaultExt;
    if (suffix.startsWith('.')) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

namespace {

// A remembered folder may be gone (a removed stick, a deleted folder, a
// documents folder never created): the nearest folder above it that exists,
// else the home folder.
QString ExistingFolder(const QString& folder) {
  QString dir = QFileInfo(folder).absoluteFilePath();
  while (!QFileInfo(dir).isDir()) {
    const QString up = QFileInfo(dir).absolutePath();
    if (up == dir) return QDir::homePath();
    dir = up;
  }
  return dir;
}

}  // namespace

QString DialogStartPath(const TFileDialog& d) {
  if (d.FileName.isEmpty()) return d.InitialDir.isEmpty() ? QString() : ExistingFolder(d.InitialDir);
  const QFileInfo fi(d.FileName);
  if (fi.isAbsolute()) return QDir(ExistingFolder(fi.absolutePath())).filePath(fi.fileName());
  if (d.InitialDir.isEmpty()) return d.FileName;
  return QDir(ExistingFolder(d.InitialDir)).filePath(d.FileName);
}

QString ToQtFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // Qt reads the patterns from the parentheses of the description.
    QString text = parts[i];
    if (!text.contains('(')) text += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    out << text;
  }
  return out.join(";;");
}

bool ExecuteOpenDialog(QWidget* parent, TFileDialog& d) {
  if (Hook()) return Finish(d, Hook()(FileDialogKind::Open, d));
  return Finish(d, RunDialog(parent, d, FileDialogKind::Open));
}

bool ExecuteSaveDialog(QWidget* parent, TFileDialog& d) {
  if (Hook()) return Finish(d, Hook()(FileDialogKind::Save, d));
  return Finish(d, RunDialog(parent, d, FileDialogKind::Save));
}
