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

// QSettings rewrites the whole file on the next write and silently drops the
// lines it could not parse. Call after the first read: keeps a copy of a
// damaged file ("<file>.damaged"), so hand-made entries in it can be recovered.
void KeepDamagedFile(const QSettings& s);
