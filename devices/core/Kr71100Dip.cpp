// DIP-switch code of the KR71100: which switch positions give the
// configuration on screen. The switches know only fixed range values, one
// table column per unit class; a value that is not in the column, a sensor
// without a DIP code, an adjustable output, the error items 2 and 3 or the
// manual cold junction cannot be set on the switches, which the word 7 tells.
//
// Word layout (bit 0 = switch 1 of S1 ... bit 19 = switch 10 of S2):
//   sensor 0-4 (connection 3-4 ORed in for resistance inputs and
//   thermocouples), start 5-9, end 10-15, output 16-17, characteristic 18,
//   error 19.
#include "Kr71100Tables.h"

namespace {

constexpr std::nullopt_t kNone = std::nullopt;
// "TIN": the switch setting that takes the taught-in values; never a range value.
constexpr std::nullopt_t kTeachIn = std::nullopt;

// The ±1000 mV input shares the ±100 mV switch values at a tenth of the scale.
constexpr uint8_t kWideMillivoltDip = 0x16;

// clang-format off
const std::array<TKr71100DipRange, 32> kStarts = {{
//       °C       Ohm        mV          %   DIP
  {{{ -200.0f,     0.0f,  -100.0f,      0.0f}},  1},  // 0
  {{{ -175.0f,    50.0f,   -90.0f,      1.0f}},  2},  // 1
  {{{ -150.0f,   100.0f,   -80.0f,      2.0f}},  3},  // 2
  {{{ -125.0f,   150.0f,   -70.0f,      3.0f}},  4},  // 3
  {{{ -100.0f,   200.0f,   -60.0f,      4.0f}},  5},  // 4
  {{{  -75.0f,   250.0f,   -50.0f,      5.0f}},  6},  // 5
  {{{  -50.0f,   300.0f,   -45.0f,      6.0f}},  7},  // 6
  {{{  -25.0f,   350.0f,   -40.0f,      7.0f}},  8},  // 7
  {{{    0.0f,   400.0f,   -35.0f,      8.0f}},  0},  // 8
  {{{   25.0f,   450.0f,   -30.0f,      9.0f}},  9},  // 9
  {{{   50.0f,   500.0f,   -25.0f,     10.0f}}, 10},  // 10
  {{{   75.0f,   550.0f,   -20.0f,     11.0f}}, 11},  // 11
  {{{  100.0f,   600.0f,   -15.0f,     12.0f}}, 12},  // 12
  {{{  125.0f,   650.0f,   -10.0f,     13.0f}}, 13},  // 13
  {{{  150.0f,   700.0f,    -5.0f,     14.0f}}, 14},  // 14
  {{{  175.0f,   750.0f,     0.0f,     15.0f}}, 15},  // 15
  {{{  200.0f,   800.0f,     5.0f,     20.0f}}, 16},  // 16
  {{{  225.0f,   850.0f,    10.0f,     25.0f}}, 17},  // 17
  {{{  250.0f,   900.0f,    15.0f,     30.0f}}, 18},  // 18
  {{{  275.0f,   950.0f,    20.0f,     35.0f}}, 19},  // 19
  {{{  300.0f,  1000.0f,    25.0f,     40.0f}}, 20},  // 20
  {{{  350.0f,  1500.0f,    30.0f,     45.0f}}, 21},  // 21
  {{{  400.0f,  2000.0f,    35.0f,     50.0f}}, 22},  // 22
  {{{  450.0f,  2500.0f,    40.0f,     55.0f}}, 23},  // 23
  {{{  500.0f,  3000.0f,    45.0f,     60.0f}}, 24},  // 24
  {{{  550.0f,  3500.0f,    50.0f,     65.0f}}, 25},  // 25
  {{{  600.0f,  4000.0f,    60.0f,     70.0f}}, 26},  // 26
  {{{  650.0f,  4500.0f,    70.0f,     75.0f}}, 27},  // 27
  {{{  700.0f,    kNone,    80.0f,     80.0f}}, 28},  // 28
  {{{  800.0f,    kNone,    90.0f,     85.0f}}, 29},  // 29
  {{{  900.0f,    kNone,    kNone,     90.0f}}, 30},  // 30
  {{{ 1000.0f,    kNone,    kNone,  kTeachIn}}, 31},  // 31
}};

const std::array<TKr71100DipRange, 64> kEnds = {{
//       °C       Ohm        mV          %   DIP
  {{{ -150.0f,   100.0f,    kNone,     10.0f}},  1},  // 0
  {{{ -125.0f,   150.0f,    kNone,     15.0f}},  2},  // 1
  {{{ -100.0f,   200.0f,    kNone,     20.0f}},  3},  // 2
  {{{  -75.0f,   250.0f,    kNone,     25.0f}},  4},  // 3
  {{{  -50.0f,   300.0f,    kNone,     30.0f}},  5},  // 4
  {{{  -25.0f,   350.0f,    kNone,     35.0f}},  6},  // 5
  {{{    0.0f,   400.0f,    kNone,     40.0f}},  7},  // 6
  {{{   25.0f,   450.0f,    kNone,     45.0f}},  8},  // 7
  {{{   50.0f,   500.0f,    kNone,     46.0f}},  9},  // 8
  {{{   75.0f,   550.0f,    kNone,     47.0f}}, 10},  // 9
  {{{  100.0f,   600.0f,   100.0f,     48.0f}},  0},  // 10
  {{{  125.0f,   650.0f,    95.0f,     49.0f}}, 11},  // 11
  {{{  150.0f,   700.0f,    90.0f,     50.0f}}, 12},  // 12
  {{{  175.0f,   750.0f,    85.0f,     51.0f}}, 13},  // 13
  {{{  200.0f,   800.0f,    80.0f,     52.0f}}, 14},  // 14
  {{{  225.0f,   850.0f,    75.0f,     53.0f}}, 15},  // 15
  {{{  250.0f,   900.0f,    70.0f,     54.0f}}, 16},  // 16
  {{{  275.0f,   950.0f,    65.0f,     55.0f}}, 17},  // 17
  {{{  300.0f,  1000.0f,    60.0f,     56.0f}}, 18},  // 18
  {{{  325.0f,  1050.0f,    55.0f,     57.0f}}, 19},  // 19
  {{{  350.0f,  1100.0f,    50.0f,     58.0f}}, 20},  // 20
  {{{  375.0f,  1150.0f,    45.0f,     59.0f}}, 21},  // 21
  {{{  400.0f,  1200.0f,    40.0f,     60.0f}}, 22},  // 22
  {{{  425.0f,  1250.0f,    35.0f,     61.0f}}, 23},  // 23
  {{{  450.0f,  1300.0f,    30.0f,     62.0f}}, 24},  // 24
  {{{  475.0f,  1400.0f,    25.0f,     63.0f}}, 25},  // 25
  {{{  500.0f,  1500.0f,    20.0f,     64.0f}}, 26},  // 26
  {{{  525.0f,  1600.0f,    15.0f,     65.0f}}, 27},  // 27
  {{{  550.0f,  1700.0f,    10.0f,     66.0f}}, 28},  // 28
  {{{  575.0f,  1800.0f,     5.0f,     67.0f}}, 29},  // 29
  {{{  600.0f,  1900.0f,     0.0f,     68.0f}}, 30},  // 30
  {{{  625.0f,  2000.0f,    -5.0f,     69.0f}}, 31},  // 31
  {{{  650.0f,  2100.0f,   -10.0f,     70.0f}}, 32},  // 32
  {{{  675.0f,  2200.0f,   -15.0f,     71.0f}}, 33},  // 33
  {{{  700.0f,  2300.0f,   -20.0f,     72.0f}}, 34},  // 34
  {{{  725.0f,  2400.0f,   -25.0f,     73.0f}}, 35},  // 35
  {{{  750.0f,  2500.0f,   -30.0f,     74.0f}}, 36},  // 36
  {{{  775.0f,  2600.0f,   -35.0f,     75.0f}}, 37},  // 37
  {{{  800.0f,  2700.0f,   -40.0f,     76.0f}}, 38},  // 38
  {{{  825.0f,  2800.0f,   -45.0f,     77.0f}}, 39},  // 39
  {{{  850.0f,  2900.0f,   -50.0f,     78.0f}}, 40},  // 40
  {{{  875.0f,  3000.0f,   -55.0f,     79.0f}}, 41},  // 41
  {{{  900.0f,  3100.0f,   -60.0f,     80.0f}}, 42},  // 42
  {{{  925.0f,  3200.0f,   -65.0f,     81.0f}}, 43},  // 43
  {{{  950.0f,  3300.0f,   -70.0f,     82.0f}}, 44},  // 44
  {{{  975.0f,  3400.0f,   -75.0f,     83.0f}}, 45},  // 45
  {{{ 1000.0f,  3500.0f,   -80.0f,     84.0f}}, 46},  // 46
  {{{ 1025.0f,  3600.0f,   -85.0f,     85.0f}}, 47},  // 47
  {{{ 1050.0f,  3700.0f,   -90.0f,     86.0f}}, 48},  // 48
  {{{ 1075.0f,  3800.0f,    kNone,     87.0f}}, 49},  // 49
  {{{ 1100.0f,  3900.0f,    kNone,     88.0f}}, 50},  // 50
  {{{ 1125.0f,  4000.0f,    kNone,     89.0f}}, 51},  // 51
  {{{ 1150.0f,  4100.0f,    kNone,     90.0f}}, 52},  // 52
  {{{ 1175.0f,  4200.0f,    kNone,     91.0f}}, 53},  // 53
  {{{ 1200.0f,  4300.0f,    kNone,     92.0f}}, 54},  // 54
  {{{ 1225.0f,  4400.0f,    kNone,     93.0f}}, 55},  // 55
  {{{ 1250.0f,  4500.0f,    kNone,     94.0f}}, 56},  // 56
  {{{ 1275.0f,  4600.0f,    kNone,     95.0f}}, 57},  // 57
  {{{ 1300.0f,  4700.0f,    kNone,     96.0f}}, 58},  // 58
  {{{ 1325.0f,  4800.0f,    kNone,     97.0f}}, 59},  // 59
  {{{ 1350.0f,  4900.0f,    kNone,     98.0f}}, 60},  // 60
  {{{ 1375.0f,  5000.0f,    kNone,     99.0f}}, 61},  // 61
  {{{ 1400.0f,    kNone,    kNone,    100.0f}}, 62},  // 62
  {{{ 1425.0f,    kNone,    kNone,  kTeachIn}}, 63},  // 63
}};
// clang-format on

template <size_t N>
std::optional<uint8_t> Lookup(const std::array<TKr71100DipRange, N>& table, const TKr71100Sensor& s,
                              float stored) {
  // The switches of the ±1000 mV input count in tens of millivolts.
  const float v = s.Dip == kWideMillivoltDip ? stored / 10.0f : stored;
  const auto column = static_cast<size_t>(s.Unit);
  for (const TKr71100DipRange& e : table) {
    if (column < e.Value.size() && e.Value[column] && *e.Value[column] == v) return e.Dip;
  }
  return std::nullopt;
}

}  // namespace

const std::array<TKr71100DipRange, 32>& Kr71100DipStarts() { return kStarts; }
const std::array<TKr71100DipRange, 64>& Kr71100DipEnds() { return kEnds; }

std::optional<uint8_t> Kr71100StartCode(const TKr71100Sensor& s, float stored) {
  return Lookup(kStarts, s, stored);
}
std::optional<uint8_t> Kr71100EndCode(const TKr71100Sensor& s, float stored) {
  return Lookup(kEnds, s, stored);
}

uint32_t ComputeKr71100DipWord(const TKr71100DipSelection& sel) {
  const TKr71100Sensor* s = sel.Sensor;
  if (s == nullptr || s->Dip == kKr71100NoDip) return kKr71100NotOnSwitches;
  uint32_t p = s->Dip;
  if (s->Kind != TKr71100Kind::Millivolt && s->Kind != TKr71100Kind::Potentiometer) {
    // Two bits hold the connection; the manual cold junction (3) has none.
    if (sel.ConnectionIndex < 0 || sel.ConnectionIndex > 2) return kKr71100NotOnSwitches;
    p |= static_cast<uint32_t>(sel.ConnectionIndex) << 3;
  }
  const auto start = Kr71100StartCode(*s, sel.Start);
  const auto end = Kr71100EndCode(*s, sel.End);
  if (!start || !end) return kKr71100NotOnSwitches;
  p |= uint32_t{*start} << 5;
  p |= uint32_t{*end} << 10;
  if (sel.Output < 0 || sel.Output > 3) return kKr71100NotOnSwitches;
  p |= static_cast<uint32_t>(sel.Output) << 16;
  p |= static_cast<uint32_t>(sel.Kennlinie & 1) << 18;
  if (sel.Fehler < 0 || sel.Fehler > 1) return kKr71100NotOnSwitches;
  p |= static_cast<uint32_t>(sel.Fehler) << 19;
  return p;
}
