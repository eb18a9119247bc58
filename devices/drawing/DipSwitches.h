#pragma once
// DIP-switch word of the KR713x0 family: which positions of the two switch
// banks S1 and S2 give the configuration on screen.
//
// Word layout (bit 0 = switch 1 of S1 ... bit 19 = switch 10 of S2, set = ON):
//   KR71300/KR71500: sensor 0-2, connection 3-4, start 5-9
//   KR71700:         sensor 0-4, connection 5,   start 6-10
//   KR71900:         sensor 0-3, "aus" 4,        start 5-9
//   all:             end 10-15, output 16-17, characteristic 18, error 19

#include <QString>
#include <cstdint>
#include <optional>

// The four models; the value is also the column of the range tables
// (Kr713x0StartRanges / Kr713x0EndRanges of the model data).
enum class TKrModel { Kr71300 = 0, Kr71500 = 1, Kr71700 = 2, Kr71900 = 3 };

// The selection on screen, as the window's controls hold it.
struct TKrDipSelection {
  TKrModel Model = TKrModel::Kr71300;
  int SensorDip = -1;        // DIP code of the selected sensor entry; -1 = none
  int ConnectionIndex = -1;  // item index of the connection list; -1 = none
  QString StartText;         // text of the selected start entry; empty = none
  int StartTag = 0;          // the start list's Tag: 1 = filled in °F
  QString EndText;
  int EndTag = 0;
  int Output = 0;            // 0 ... 3
  int Kennlinie = 0;         // 0 rising, 1 falling
  int Fehler = 0;            // 0 high, 1 low
};

// DIP code of a range text of the given list (starts or ends); the text is
// in °F when tag is 1 and is converted back to whole °C before the lookup.
// Nothing when the text matches no entry of the model's column.
std::optional<uint8_t> KrStartCode(TKrModel model, const QString& text, int tag);
std::optional<uint8_t> KrEndCode(TKrModel model, const QString& text, int tag);

// The switch word of the selection. Inside a class that has its own
// ComputeDipWord() member, call it as ::ComputeDipWord(selection).
uint32_t ComputeDipWord(const TKrDipSelection& s);

// Switch bits of bank 0 (S1) or 1 (S2), and the bank's highlight: the word 7
// marks a configuration that the switches cannot express and lights switches
// 1-3 of S1.
inline uint32_t DipBankSwitches(uint32_t word, int bank) { return (word >> (10 * bank)) & 0x3FFu; }
inline uint32_t DipBankHighlight(uint32_t word, int bank) { return bank == 0 && word == 7 ? 7u : 0u; }
