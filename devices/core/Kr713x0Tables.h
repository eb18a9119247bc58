#pragma once
// Model data of the temperature transmitters KR71300 (Pt), KR71500 (Ni),
// KR71700 (KTY) and KR71900 (thermocouples): one window design, one register
// map, one step machine; what differs is the data below.

#include <QString>
#include <array>
#include <cstdint>
#include <span>

class ResourceUnit;

enum class TKr713x0Model : uint8_t { Kr71300, Kr71500, Kr71700, Kr71900 };

// One entry of a model's sensor list.
struct TSensorEntry {
  const char* NameDe;  // UTF-8
  const char* NameEn;
  const char* NameFr;
  uint8_t Code;      // sensor code in register 5100
  uint8_t Dip;       // DIP-switch code of the sensor
  float MinTemp;     // °C
  float MaxTemp;     // °C
  float MinSpan;     // K
  const char* Hint;  // long description for the hover hint, or nullptr
  // Name in the user-interface language (first two letters of the tag).
  QString Name(const QString& language) const;
};

std::span<const TSensorEntry> Kr71300Sensors();
std::span<const TSensorEntry> Kr71500Sensors();
std::span<const TSensorEntry> Kr71700Sensors();
std::span<const TSensorEntry> Kr71900Sensors();

// One value of the range tables: a decimal text per model column, empty when
// the model does not offer it, and the DIP code common to all columns.
struct TRangeEntry {
  std::array<const char*, 4> Text;
  uint8_t Dip;
};
const std::array<TRangeEntry, 32>& Kr713x0StartRanges();
const std::array<TRangeEntry, 64>& Kr713x0EndRanges();

// One entry of the connection / cold-junction compensation list.
struct TConnectionItem {
  const char* Key;      // resource string of the item text
  uint8_t Code;         // value stored in Connection and register 5101
  const char* Picture;  // wiring picture shown for it
};

// How a model treats the connection list where the models differ.
enum class TConnectionRule : uint8_t {
  Wires,         // KR71300, KR71500: 4-, 3-, 2-wire, code = list index
  KtyWires,      // KR71700: 3-, 2-wire, code = list index + 1
  Compensation,  // KR71900: internal cold junction (0) or none (2)
};

struct TKr713x0ModelInfo {
  TKr713x0Model Model;
  int DeviceRow;           // row of the device table
  const char* UnitName;    // model name handed to the tools, "kr71300"
  const char* HelpFolder;  // folder of the help pages ("KR71900" is upper case)
  uint8_t CodeLo;
  uint8_t CodeHi;
  int RangeColumn;  // column of the range tables
  std::span<const TSensorEntry> Sensors;
  std::span<const TConnectionItem> Connections;
  TConnectionRule ConnectionRule;
  const char* ConnectionLabelKey;  // label of the list after a sensor change
  const char* FormTitle;           // title in the form, replaced at run time
};

const TKr713x0ModelInfo& Kr713x0Info(TKr713x0Model model);
// The family member whose device code this is, or nullptr.
const TKr713x0ModelInfo* FindKr713x0Info(uint8_t codeLo, uint8_t codeHi);

// Output codes (radio index = code), their fixed texts and the two error
// items each output offers (output goes high, output goes low).
inline constexpr std::array<const char*, 4> kKr713x0Outputs = {"0 ... 20 mA", "4 ... 20 mA",
                                                               "0 ... 10 V", "0 ... 5 V"};
inline constexpr std::array<std::array<const char*, 2>, 4> kKr713x0ErrorItems = {{
    {"22 mA", "0 mA"},
    {"22 mA", "4 mA"},
    {"11 V", "0 V"},
    {"5,5 V", "0 V"},
}};
// An output code outside 0 ... 3 counts as 0 ... 20 mA.
inline int Kr713x0OutputIndex(int code) { return code >= 1 && code <= 3 ? code : 0; }

// --- Connection rules -----------------------------------------------------

// Connection code taken from the low byte of register 5101 when reading.
uint8_t ConnectionFromDevice(const TKr713x0ModelInfo& info, uint8_t value);
// List index that shows a stored connection code; -1 = no selection.
int ConnectionIndexForCode(const TKr713x0ModelInfo& info, uint8_t code);
// Code stored for a list selection (index -1 = no selection).
uint8_t ConnectionCodeForIndex(const TKr713x0ModelInfo& info, int index);
// Wiring picture for a list selection.
const char* ConnectionPicture(const TKr713x0ModelInfo& info, int index);

// After a sensor change refilled the connection list: the index to select
// again and the connection code to store, or no code when the stored value
// stays as it is.
struct TConnectionRestore {
  int Index = -1;
  bool SetCode = false;
  uint8_t Code = 0;
};
TConnectionRestore RestoreConnection(const TKr713x0ModelInfo& info, int rememberedIndex);

// Index of the sensor with this device code, or -1.
int SensorIndexForCode(const TKr713x0ModelInfo& info, uint8_t code);
