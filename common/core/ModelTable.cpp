/*
 * Keeps the fixed facts of the seven models in one compile-time array and hands them out without
 * copying. ModelTable() gives the whole array, ModelForRow() indexes it and ModelForCode()
 * searches it by the two device-code bytes. The results point into that array, which lives for the
 * whole run and is never written, so callers must not free them. The entries have to stand in Row
 * order, because the lookup by row goes by position and does not compare the Row field.
 */
#include "ModelTable.h"

#include <array>

namespace {

// In member order: Fahrenheit, diagnosis and simulation yes, teach-in and characteristic editor
// no. The rows using it leave out Write, so the defaults of TWriteRules apply, both true as in
// kAsksAndWarns.
constexpr TModelOffers kKr713x0Offers{true, true, true, false, false};
// The K38R transmitters write without the start question and have no PC mode.
constexpr TWriteRules kAsksAndWarns{true, true};
constexpr TWriteRules kWritesAtOnce{false, false};

// clang-format off
constexpr std::array<TModelDescriptor, 7> kModels = {{
  // Row            Number   German / English / French description
  //                                                             CodeLo CodeHi  picture             name         help folder  payload  offers                              ExtHi rule, write
  {kRowK38R71400, "71400", "Temperatur-Messumformer",     "Temperature Transmitter",     "Transmetteur de température",
                                                                 0,     0,      "IDB_K38R71400_64", "k38r71400", "k38r71400", 57,      {false, true, false, false, false}, -1, kWritesAtOnce},
  {kRowK38R72100, "72100", "Universal-Messumformer",      "Universal Transmitter",       "Transmetteur universel",
                                                                 0,     1,      "IDB_K38R72100_64", "k38r72100", "k38r72100", 74,      {false, true, true, false, false},  -1, kWritesAtOnce},
  {kRowKR71100,   "71100", "Temperatur-Messumformer",     "Temperature Transmitter",     "Transmetteur de température",
                                                                 2,     0,      "IDB_KR71100_64",   "kr71100",   "kr71100",   268,     {true, true, true, true, true},     -1, kAsksAndWarns},
  {kRowKR71300,   "71300", "Pt-Temperatur-Messumformer",  "Pt Temperature Transmitter",  "Pt Transmetteur de température",
                                                                 2,     2,      "IDB_KR71100_64",   "kr71300",   "kr71300",   260,     kKr713x0Offers,                     -1},
  {kRowKR71500,   "71500", "Ni-Temperatur-Messumformer",  "Ni Temperature Transmitter",  "Ni Transmetteur de température",
                                                                 2,     4,      "IDB_KR71100_64",   "kr71500",   "kr71500",   260,     kKr713x0Offers,                     -1},
  {kRowKR71700,   "71700", "KTY-Temperatur-Messumformer", "KTY Temperature Transmitter", "KTY Transmetteur de température",
                                                                 2,     6,      "IDB_KR71100_64",   "kr71700",   "kr71700",   260,     kKr713x0Offers,                     -1},
  {kRowKR71900,   "71900", "Thermoelement-Messumformer",  "TC Temperature Transmitter",  "TC Transmetteur de température",
                                                                 2,     8,      "IDB_KR71100_64",   "kr71900",   "KR71900",   260,     kKr713x0Offers,                     -1},
}};
// clang-format on

}  // namespace

std::span<const TModelDescriptor> ModelTable() { return kModels; }

const TModelDescriptor* ModelForRow(int row) {
  // Tested while still signed, since -1 cast to size_t would become a huge index. Row 6 is the
  // last one accepted.
  if (row < 0 || row >= static_cast<int>(kModels.size())) return nullptr;
  return &kModels[static_cast<size_t>(row)];
}

const TModelDescriptor* ModelForCode(uint8_t codeLo, uint8_t codeHi) {
  // Both bytes must match, because CodeLo 2 alone fits five rows: 2 and 4 find the 71500, 2 and 1
  // find nothing.
  for (const TModelDescriptor& m : kModels)
    if (m.CodeLo == codeLo && m.CodeHi == codeHi) return &m;
  return nullptr;
}
