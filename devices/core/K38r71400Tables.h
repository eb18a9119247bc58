#pragma once
// Model data of the temperature transmitter K38R71400 (the older DIP-switch
// series): its five sensors, the fixed start and end lists per sensor with
// their codes, the compensation and error items, and the 20-bit
// configuration word that is at the same time the setting of the switch
// banks S1 and S2. Plain logic the window sits on; nothing here touches a
// widget.
//
// Configuration word (bit 0 = S1-1 ... bit 9 = S1-10, bit 10 = S2-1 ...
// bit 19 = S2-10; a set bit = switch ON):
//   0-2 sensor item, 3-4 compensation item, 5-9 start code, 10-15 end code,
//   16-17 output item, 18 characteristic, 19 behaviour on error.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kK38SensorCount = 5;  // "Pt 100", "Pt 1000", "Ni 100", "Typ J", "Typ K"
inline constexpr int kK38TypeJ = 3;
inline constexpr int kK38TypeK = 4;
// Code of the entry that ends every range list (its text is empty).
inline constexpr uint8_t kK38EndOfList = 255;

// Resource-string keys (unit "k38r71400") of the sensor items, in item order.
inline constexpr std::array<const char*, kK38SensorCount> kK38SensorKeys = {
    "rspt100", "rspt1000", "rsni100", "rstypj", "rstypk"};
// Compensation items: resistance thermometers (and no sensor) / thermocouples.
inline constexpr std::array<const char*, 3> kK38WireKeys = {"rs4leiter", "rs3leiter",
                                                            "rs2leiter"};
inline constexpr std::array<const char*, 3> kK38ThermocoupleKeys = {"rsintern", "rsextern",
                                                                    "rsaus"};
// Output items (the same texts in every language) and the two error items of
// each output.
inline constexpr std::array<const char*, 4> kK38Outputs = {"0 ... 20 mA", "4 ... 20 mA",
                                                           "0 ... 10 V", "0 ... 5 V"};
inline constexpr std::array<std::array<const char*, 2>, 4> kK38ErrorItems = {{
    {"22 mA", "0 mA"},
    {"22 mA", "4 mA"},
    {"11 V", "0 V"},
    {"5,5 V", "0 V"},
}};

inline bool K38IsThermocouple(int sensor) { return sensor == kK38TypeJ || sensor == kK38TypeK; }
// Keys of the compensation items for a sensor item (-1 = none selected).
const std::array<const char*, 3>& K38CompensationKeys(int sensor);

// One entry of a range list: the text ("-25 °C") and its code.
struct TK38RangeEntry {
  QString Text;
  uint8_t Code;
};
// The start and end lists of a sensor item (-1 or any other value: no sensor),
// each ending with the entry {"", 255}.
std::vector<TK38RangeEntry> K38StartList(int sensor);
std::vector<TK38RangeEntry> K38EndList(int sensor);
// The texts of a list without its end entry, as the combo box shows them.
QStringList K38ListTexts(const std::vector<TK38RangeEntry>& list);
// Code of the entry whose text equals `text`, walking from the first entry;
// 0 when the walk reaches the end entry.
uint8_t K38CodeOfText(const std::vector<TK38RangeEntry>& list, const QString& text);
// Index (in the combo box) of the entry with `code`; 0 when none has it.
int K38IndexOfCode(const std::vector<TK38RangeEntry>& list, uint8_t code);

// What the window's controls hold; -1 = no selection.
struct TK38Selection {
  int Sensor = -1;
  int Compensation = -1;
  QString StartText;
  QString EndText;
  int Output = 0;
  int Kennlinie = 0;
  int Fehler = 0;
};
// The configuration word of a selection ("ComputeConfigWord").
uint32_t K38ConfigWord(const TK38Selection& s);

// The fields of a word as ShowRecord selects them: sensor -1 for the fields
// 5-7, compensation -1 for 3.
struct TK38WordFields {
  int Sensor = -1;
  int Compensation = -1;
  uint8_t StartCode = 0;
  uint8_t EndCode = 0;
  int Output = 0;
  int Kennlinie = 0;
  int Fehler = 0;
};
TK38WordFields K38DecodeWord(uint32_t word);
// The word the window shows: the switch setting when any switch is ON.
inline uint32_t K38ShownWord(uint32_t info20, uint32_t dipWord) {
  return info20 != 0 ? info20 : dipWord;
}

// The integer before the first blank of a range text, or `fallback` when
// that is no number.
int K38RangeValue(const QString& text, int fallback);
// Span check: end - start >= 50 (start 0 and end 100 for texts that are no
// numbers).
inline constexpr int kK38MinSpan = 50;
bool K38SpanValid(const QString& startText, const QString& endText);

// Name of the connection picture for a sensor and compensation item.
const char* K38ConnectionPicture(int sensor, int compensation);
