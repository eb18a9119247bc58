#include "DipSwitches.h"

#include <cmath>

#include "Kr713x0Tables.h"

namespace {
template <size_t N>
std::optional<uint8_t> FindCode(const std::array<TRangeEntry, N>& table, TKrModel model,
                                const QString& text, int tag) {
  if (text.isEmpty()) return std::nullopt;
  QString key = text;
  if (tag == 1) {
    // The list shows whole °F; the table holds whole °C.
    bool ok = false;
    const double f = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(f) || std::abs(f) > 1e9) return std::nullopt;
    key = QString::number(static_cast<long long>(std::nearbyint((f - 32.0) / 1.8)));
  }
  const int column = static_cast<int>(model);
  if (column < 0 || column > 3) return std::nullopt;
  for (const TRangeEntry& e : table) {
    if (e.Text[column] && e.Text[column][0] != '\0' && key == QLatin1String(e.Text[column])) return e.Dip;
  }
  return std::nullopt;
}
}  // namespace

std::optional<uint8_t> KrStartCode(TKrModel model, const QString& text, int tag) {
  return FindCode(Kr713x0StartRanges(), model, text, tag);
}
std::optional<uint8_t> KrEndCode(TKrModel model, const QString& text, int tag) {
  return FindCode(Kr713x0EndRanges(), model, text, tag);
}

uint32_t ComputeDipWord(const TKrDipSelection& s) {
  uint32_t w = 0;
  if (s.SensorDip >= 0) w |= static_cast<uint32_t>(s.SensorDip) & 0x1Fu;
  const bool kty = s.Model == TKrModel::Kr71700;
  switch (s.Model) {
    case TKrModel::Kr71300:
    case TKrModel::Kr71500:
      if (s.ConnectionIndex >= 0 && s.ConnectionIndex <= 2) w |= uint32_t(s.ConnectionIndex) << 3;
      break;
    case TKrModel::Kr71700:
      if (s.ConnectionIndex >= 0 && s.ConnectionIndex <= 1) w |= uint32_t(s.ConnectionIndex) << 5;
      break;
    case TKrModel::Kr71900:
      if (s.ConnectionIndex == 1) w |= 0x10u;  // "aus": no cold-junction compensation
      break;
  }
  if (const auto c = KrStartCode(s.Model, s.StartText, s.StartTag)) w |= uint32_t(*c) << (kty ? 6 : 5);
  if (const auto c = KrEndCode(s.Model, s.EndText, s.EndTag)) w |= uint32_t(*c) << 10;
  // The radio groups only offer these values; masking keeps a stray index from
  // spilling into the neighbouring switches.
  w |= (uint32_t(s.Output) & 3u) << 16;
  w |= (uint32_t(s.Kennlinie) & 1u) << 18;
  w |= (uint32_t(s.Fehler) & 1u) << 19;
  return w;
}
