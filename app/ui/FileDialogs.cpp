#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

bool Finish(TFileDialog& d, QString path) {
  if (path.isEmpty()) return false;
  if (!d.DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += d.DefaultExt;
  d.FileName = path;
  d.InitialDir = QFileInfo(path).absolutePath();
  return true;
}

QString StartPath(const TFileDialog& d) {
  if (!d.FileName.isEmpty()) {
    QFileInfo fi(d.FileName);
    if (fi.isAbsolute()) return d.FileName;
    return d.InitialDir.isEmpty() ? d.FileName : d.InitialDir + "/" + d.FileName;
  }
  return d.InitialDir;
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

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
  return Finish(d,
                QFileDialog::getOpenFileName(parent, d.Title, StartPath(d), ToQtFilter(d.Filter)));
}

bool ExecuteSaveDialog(QWidget* parent, TFileDialog& d) {
  if (Hook()) return Finish(d, Hook()(FileDialogKind::Save, d));
  return Finish(d,
                QFileDialog::getSaveFileName(parent, d.Title, StartPath(d), ToQtFilter(d.Filter)));
}
