#pragma once
// The selection window keeps one state per file dialog (folder, last name,
// filter) that the model windows and the report reuse. Tests replace the modal
// dialog with a hook that picks the file.
#include <QString>
#include <functional>

class QWidget;

struct TFileDialog {
  QString InitialDir;
  QString FileName;    // full path of the last choice (also a proposal for the next one)
  QString Filter;      // "Geraetedaten (*.dat)|*.dat|Alle Dateien (*.*)|*.*" style
  QString DefaultExt;  // ".dat", ".pdf"
  QString Title;
};

enum class FileDialogKind { Open, Save };

// Runs the dialog; on OK stores the chosen path in FileName and its folder in
// InitialDir and returns true. Open accepts only existing files; Save asks
// before overwriting and appends DefaultExt when the name has no extension.
bool ExecuteOpenDialog(QWidget* parent, TFileDialog& dialog);
bool ExecuteSaveDialog(QWidget* parent, TFileDialog& dialog);

// While set, the hook decides instead of a dialog: it returns the chosen path,
// or an empty string for Cancel.
using FileDialogHook = std::function<QString(FileDialogKind kind, const TFileDialog& dialog)>;
void SetFileDialogHook(FileDialogHook hook);

// Where the dialog opens: the proposed name in the remembered folder, or in
// the nearest existing folder above it when that one is gone, so that the
// dialog never takes a missing folder's name for the file name.
QString DialogStartPath(const TFileDialog& dialog);

// Converts "Text (*.dat)|*.dat|All (*.*)|*.*" into Qt's ";;"-separated filter.
QString ToQtFilter(const QString& pipeFilter);
