#pragma once
// Model data of the universal transmitter KR71100: its firmware-dependent
// sensor table, the connection lists per input kind, the outputs with their
// error choices, the span rules and the DIP-switch code. Plain logic the
// window sits on; nothing here touches a widget.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Input kinds as the sensor table numbers them (2 is not used).
enum class TKr71100Kind : uint8_t {
  Resistance = 0,
  Millivolt = 1,
  Thermocouple = 3,
  Potentiometer = 4
};
// Unit of a row's limits and of the stored range values.
enum class TKr71100Unit : uint8_t { Celsius = 0, Ohm = 1, Millivolt = 2, Percent = 3 };

// The window starts with this firmware word, so a new window lists the
// sensors and outputs of the newer devices.
inline constexpr uint16_t kKr71100NewWindowFirmware = 0x9999;
// From this firmware on the device has the adjustable outputs (8, 9), the
// error items 2 and 3 and the newer sensor rows with their smaller spans.
inline constexpr uint16_t kKr71100NewerFirmware = 0x0200;
// DIP code of a sensor that the switches cannot select.
inline constexpr uint8_t kKr71100NoDip = 0xFF;
// The DIP word that stands for "cannot be set on the switches".
inline constexpr uint32_t kKr71100NotOnSwitches = 7;
// Sensor code of the editable characteristic, of the 0 ... 5 kOhm input.
inline constexpr uint8_t kKr71100CharacteristicCode = 30;
inline constexpr uint8_t kKr71100ResistanceCode = 5;

// One row of the sensor table.
struct TKr71100Sensor {
  const char* NameDe;  // UTF-8
  const char* NameEn;
  const char* NameFr;
  uint8_t Code;  // sensor code in register 5100
  uint8_t Dip;   // DIP-switch code, kKr71100NoDip when none
  TKr71100Kind Kind;
  TKr71100Unit Unit;
  float Min;      // lowest range value, in Unit
  float Max;      // highest range value
  float MinSpan;  // smallest allowed end - start
  // Firmware words the row is listed for: FirmwareFrom <= firmware <
  // FirmwareBelow; 0 = no bound on that side.
  uint16_t FirmwareFrom;
  uint16_t FirmwareBelow;
  const char* Hint;  // long text of the hover hint, or nullptr

  QString Name(const QString& language) const;
  bool IsTemperature() const { return Unit == TKr71100Unit::Celsius; }
  bool ListedFor(uint16_t firmware) const {
    return (FirmwareFrom == 0 || firmware >= FirmwareFrom) &&
           (FirmwareBelow == 0 || firmware < FirmwareBelow);
  }
};

inline constexpr int kKr71100SensorRows = 46;
std::span<const TKr71100Sensor> Kr71100Sensors();
// Row `row` of the table, or nullptr outside 0 ... 45.
const TKr71100Sensor* Kr71100SensorRow(int row);

// The tool buttons beside the sensor list: the characteristic editor for
// the editable characteristic, teach-in for the 0 ... 5 kOhm, millivolt and
// potentiometer inputs (codes 5 to 8).
inline bool Kr71100HasCharacteristicEditor(uint8_t code) {
  return code == kKr71100CharacteristicCode;
}
inline bool Kr71100HasTeachIn(uint8_t code) { return code >= 5 && code <= 8; }

// --- Sensor list ------------------------------------------------------------

// The sensor list for a firmware word: item texts and which table row each
// item shows ("SensorRowMap", 100 entries, -1 = unused).
struct TKr71100SensorList {
  QStringList Names;
  std::array<int, 100> RowMap;
  TKr71100SensorList() { RowMap.fill(-1); }

  // Table row of an item, -1 for no item or an unused one.
  int RowOf(int item) const;
  // Row data of an item, or nullptr.
  const TKr71100Sensor* SensorOf(int item) const { return Kr71100SensorRow(RowOf(item)); }
  // First item whose row carries this sensor code, or -1.
  int ItemForCode(uint8_t code) const;
  int Count() const { return static_cast<int>(Names.size()); }
};
TKr71100SensorList BuildKr71100SensorList(uint16_t firmware, const QString& language);
// After a rebuild: the item to select again, -1 when the list no longer has it.
inline int KeptItem(int index, int count) { return index >= 0 && index < count ? index : -1; }
// The hover hint of a list item: the row's long text, empty for most rows and
// for any item outside the list.
QString Kr71100SensorHint(const TKr71100SensorList& list, int item);

// --- Connection / cold-junction compensation ---------------------------------

struct TKr71100ConnectionItem {
  const char* Key;  // resource string of the item text
  uint8_t Code;     // value stored in Connection and register 5101
};
std::span<const TKr71100ConnectionItem> Kr71100Connections(TKr71100Kind kind);
// Resource key of the label before the list: "rskompensation" for
// thermocouples, else "rsanschluss".
const char* Kr71100ConnectionLabelKey(TKr71100Kind kind);
// Code stored for a list selection: millivolt inputs are always 2-wire (2),
// the potentiometer always 3-wire (3); otherwise the item index, 0 for no
// selection or an index the list does not have.
uint8_t Kr71100ConnectionCode(TKr71100Kind kind, int index);
// Item to select after a sensor change: the stored connection for resistance
// inputs and thermocouples when the new list has it, else item 0.
int Kr71100ConnectionIndex(TKr71100Kind kind, uint8_t connection);

// The wiring picture and the two extra rows below the range.
struct TKr71100InputView {
  const char* Picture;     // bitmap resource for the connection picture
  bool LineResistanceRow;  // 2-wire line resistance (Ofs2Wire)
  bool ColdJunctionRow;    // manual cold-junction temperature (ManTemp)
};
// charInput is the characteristic's input signal (0 Ohm, 1 mV): an editable
// characteristic fed by millivolts is wired as a millivolt input.
TKr71100InputView Kr71100InputViewFor(const TKr71100Sensor& sensor, int connectionIndex,
                                      uint8_t charInput);

// --- Units, limits, span ------------------------------------------------------

// Shown value of a stored one: °F (tempUnit 1) only for temperature rows;
// Ohm, mV and % are shown as stored.
float Kr71100Shown(const TKr71100Sensor& s, float stored, int tempUnit);
float Kr71100Stored(const TKr71100Sensor& s, float shown, int tempUnit);
float Kr71100ShownSpan(const TKr71100Sensor& s, float span, int tempUnit);

// Unit text after the range edits: "mV", "%", "Ohm" or the temperature unit.
QString Kr71100RangeUnitText(const TKr71100Sensor& s, int tempUnit);

// Limits of the two range edits in the shown unit: the start may go from Min
// to Max - MinSpan, the end from Min + MinSpan to Max.
struct TKr71100RangeLimits {
  float StartLow, StartHigh, EndLow, EndHigh, MinSpan;
};
TKr71100RangeLimits Kr71100RangeLimitsFor(const TKr71100Sensor& s, int tempUnit);

// The range edits have one decimal; a span counts as wide enough when, at that
// precision, it reaches the minimum (so a span equal to the minimum is never
// refused because of float noise of a °F conversion).
bool Kr71100SpanOk(float shownStart, float shownEnd, float shownMinSpan);
// The caption of the span error: "min. Spanne = 50 °C !", "... = 5 mV !".
QString Kr71100SpanErrorText(const TKr71100Sensor& s, int tempUnit);

// --- Outputs and the behaviour on error ---------------------------------------

inline constexpr int kKr71100FixedOutputs = 8;
inline constexpr int kKr71100AdjustableVoltage = 8;
inline constexpr int kKr71100AdjustableCurrent = 9;
inline bool Kr71100IsAdjustable(int output) {
  return output == kKr71100AdjustableVoltage || output == kKr71100AdjustableCurrent;
}
// The output list: eight fixed items, and the two adjustable outputs from
// firmware 0x0200 on.
QStringList Kr71100OutputItems(uint16_t firmware);
// The output code the logic works with: 8 and 9 only from firmware 0x0200,
// codes 1 ... 9 stay, anything else is 0.
int Kr71100NormaliseOutput(int code, uint16_t firmware);
// The item that shows a stored output code in a list of itemCount items:
// the low four bits when the list has that item, else item 0.
int Kr71100OutputItem(int code, int itemCount);

// The error list for a (normalised) output; items 2 and 3 only from firmware
// 0x0200 (always for outputs 8 and 9). germanComma writes decimal commas.
QStringList Kr71100ErrorItems(int output, uint16_t firmware, float outBegin, float outEnd,
                              bool germanComma);
// "mA" or "V", the unit label of the adjustable range.
QString Kr71100OutputUnit(int output);
// The item to select after a rebuild: an index the list no longer holds
// selects item 0.
inline int Kr71100ErrorItem(int index, int itemCount) {
  return index >= 0 && index < itemCount ? index : 0;
}
// Whether an error item drives the output to a fault value (items 0 and 2)
// rather than holding it at a range end (items 1 and 3).
inline bool Kr71100ErrorDrives(int item) { return item == 0 || item == 2; }

// The adjustable output edits: 0 ... 10 V or 0 ... 20 mA.
struct TKr71100OutputLimits {
  float Low, High;
};
TKr71100OutputLimits Kr71100OutputLimitsFor(int output);
// The adjustable range must span at least 1 V or 1 mA (edits with three
// decimals, compared at that precision).
bool Kr71100OutputSpanOk(float begin, float end);
// The caption of the adjustable span error: "min. Spanne = 1 V" / "= 1 mA".
QString Kr71100OutputSpanErrorText(int output);

// Whether the save commands are allowed: range span fine and, for the
// adjustable outputs, their span too.
inline bool Kr71100SavingAllowed(bool spanError, bool outputSpanError, int output) {
  return !spanError && !(Kr71100IsAdjustable(output) && outputSpanError);
}

// --- DIP-switch word ----------------------------------------------------------

// The range tables of the switches: one value per unit class, nothing where
// the class has no entry. Code of entry i: start i + 1 for i < 8, 0 for 8, i
// above; end i + 1 for i < 10, 0 for 10, i above.
struct TKr71100DipRange {
  std::array<std::optional<float>, 4> Value;  // by TKr71100Unit
  uint8_t Dip;
};
const std::array<TKr71100DipRange, 32>& Kr71100DipStarts();
const std::array<TKr71100DipRange, 64>& Kr71100DipEnds();
std::optional<uint8_t> Kr71100StartCode(const TKr71100Sensor& s, float stored);
std::optional<uint8_t> Kr71100EndCode(const TKr71100Sensor& s, float stored);

// The configuration on screen, as the controls hold it.
struct TKr71100DipSelection {
  const TKr71100Sensor* Sensor = nullptr;  // nullptr: no selection
  int ConnectionIndex = 0;
  float Start = 0.0f;  // stored unit (°C for temperatures)
  float End = 100.0f;
  int Output = 0;  // normalised output code
  int Kennlinie = 0;
  int Fehler = 0;  // item of the error list
};
// The 20-bit switch word (bit 0 = switch 1 of S1), or kKr71100NotOnSwitches.
uint32_t ComputeKr71100DipWord(const TKr71100DipSelection& s);
