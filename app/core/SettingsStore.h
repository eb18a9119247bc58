#pragma once
// Persistent settings of the program: one QSettings store per user,
// organisation "OEM", application "VESTRIN" (on Linux
// $XDG_CONFIG_HOME/OEM/VESTRIN.conf, on Windows the registry key
// HKEY_CURRENT_USER\Software\OEM\VESTRIN).
//
// Integers are stored as numbers and booleans as 0/1, the way the registry
// kept them, so settings written by older installations read back unchanged.
// Every reader treats a value it cannot interpret (wrong type, garbage text)
// exactly like an absent value: the default stays in place.

#include <QSettings>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "ProgramState.h"
#include "RecentFiles.h"

inline constexpr char kSettingsOrganisation[] = "OEM";
inline constexpr char kSettingsApplication[] = "VESTRIN";

// Opens the program's store. Each reader or writer opens its own, like every
// registry access did; a missing store is created on the first write.
std::unique_ptr<QSettings> OpenSettings();

// --- Typed access, shared by every window that keeps a setting ---------------
// Integer: a whole number in 32-bit range (text "12" or a native number).
std::optional<int> ReadIntValue(const QSettings& s, const QString& key);
// Boolean: a number (not 0 = true) or the text "true"/"false" (any case).
std::optional<bool> ReadBoolValue(const QSettings& s, const QString& key);
// String: text as stored. An unquoted INI value with commas, which QSettings
// hands back as a list, is joined again with ", " so hand-edited OEM lines
// ("Street 1, Town") survive.
std::optional<QString> ReadStringValue(const QSettings& s, const QString& key);

int ReadInt(const QSettings& s, const QString& key, int def);
bool ReadBool(const QSettings& s, const QString& key, bool def);
QString ReadString(const QSettings& s, const QString& key, const QString& def);

void WriteInt(QSettings& s, const QString& key, int value);
void WriteBool(QSettings& s, const QString& key, bool value);  // as 0 / 1
void WriteString(QSettings& s, const QString& key, const QString& value);

// Default folder of the file dialogs: the user's "Documents" folder.
QString DefaultDocumentsFolder();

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
