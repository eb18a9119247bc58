#pragma once
// The program's own settings: what the selection window loads at start and
// saves at the end besides the communication values (those belong to the
// communication window).
#include <QSettings>
#include <QString>

#include "ProgramState.h"
#include "RecentFiles.h"
#include "SettingsStore.h"

// --- The selection window's values ---------------------------------------------
// What LoadSettings/SaveSettings exchange with the selection window besides
// the program-wide state: geometry, recent files and the dialogs' folders.
struct TSelectionSettings {
  int PosX = 10;
  int PosY = 10;
  int DimX = 600;
  int DimY = 400;
  TRecentFiles RecentFiles;  // newest first
  QString LoadPath;          // read into both dataset dialogs; written from the save dialog
  QString PDFPath;           // folder of the report dialog
};

// Reads the selection window's values, the flags, the language, the unit and
// the OEM customisation (company lines, model overrides) in their fixed order.
// Values that are absent or unreadable leave what the caller put into `sel`
// and `state` before. When the stored version is missing or differs from this
// program's, `state.SettingsOutdated` is set and the full set is written at
// once, so the store always holds every value a user may want to edit.
void LoadSettings(QSettings& s, TProgramState& state, TSelectionSettings& sel);

// Writes PosX, PosY, DimX, DimY, File1..File4, LoadPath, PDFPath, Language,
// TempMWZ, Version, StartInfo. Never touches ComAutoStart, company, address,
// the model overrides or the communication values: those belong to whoever
// brands the program and to the communication window.
void SaveSettings(QSettings& s, const TProgramState& state, const TSelectionSettings& sel);

// Applies an OEM override "Name|TextDe|TextEn" to a device-table row. Missing
// fields read as empty; the French text is never overridden.
void ApplyModelOverride(TDeviceRow& row, const QString& text);
