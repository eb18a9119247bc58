#pragma once
// Program-wide state shared by the selection window, the device link, the model
// windows, the tools and the report. One instance for the whole run: every
// window reads and writes it directly, exactly like the device firmware expects
// one conversation at a time.

#include <QString>
#include <array>
#include <cstdint>

#include "DeviceTable.h"

// Program title and version, shown in captions and stored with the settings.
inline constexpr char kProgramTitle[] = "VESTRIN";
// The version is the build's project version (CMakeLists.txt).
inline constexpr char kProgramVersion[] = VESTRIN_VERSION;

// Identification of the connected device, filled by the presence check.
// Initial values are those of "no device seen yet": CodeLo 255 matches no model.
struct TDeviceIdent {
  uint8_t CodeLo = 255;
  uint8_t CodeHi = 0;
  uint8_t ExtHi = 0;
  uint8_t ExtLo = 32;
  uint16_t Firmware = 0;
  uint16_t PcMode = 1;  // register 22: 0 = DIP switches active, 1 = PC settings
};

// Where a model window's device transfer stands. The values are the
// design's, kept for comparison with its step tables.
enum class TTransferState : int32_t {
  Idle = 0,
  Running = 1,       // a read or write chain is under way (a write stays here)
  ReadFinished = 3,  // the read chain's last answer arrived; the window shows it
};

struct TProgramState {
  std::array<TDeviceRow, 7> DeviceTable = BuiltInDeviceTable();
  int32_t SelectedDevice = -1;
  bool FileModified = false;
  bool DeviceModified = false;
  int32_t ComStep = 0;        // step code of the Modbus transaction in flight, 0 = none
  TTransferState TransferState = TTransferState::Idle;
  TDeviceIdent DeviceIdent;
  // The device was last seen simulating (the simulation window found a
  // simulation running, started one, or was closed without ending it) and
  // nobody has seen it end since. The model and diagnosis windows warn
  // while it is set: the values they show may be simulated ones.
  bool SimulationActive = false;
  bool ComConfirmed = false;
  bool ComAutoStart = true;
  bool ShowStartInfo = true;
  QString OemCompany;
  QString OemAddress;

  // Fields of the selection window that every other window reads.
  QString CurrentFile;
  bool OpenFromFile = false;
  QString Language;  // "de_DE", "en_EN", "fr_FR" or the system's tag
  bool SettingsOutdated = false;
  int32_t TempUnit = 0;  // 0 = degrees Celsius, 1 = degrees Fahrenheit

  // Resets to the values the selection window sets when it is created.
  void Reset();
};

// The one instance.
TProgramState& State();

// The language of the program's catalogs and help folders that a tag selects:
// its first two letters, lower case, when that is "de", "en" or "fr". Any
// other language (Italian, or the "C" locale's empty tag) reads English, the
// program's international language, rather than the German source texts
// with their placeholders.
QString LanguagePrefix(const QString& language);
