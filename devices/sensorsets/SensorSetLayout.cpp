#include "SensorSetLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ByteCodec.h"

namespace sensorsets {
namespace {

using enum Curve;

// clang-format off
// Table       curve      points  first point        last point
const TableDefinition kTables[] = {
  {Linear,     2,  {-270, -1000.0f},  {2500, 1000.0f}},
  {Pt100,     59,  {-200, 18.52f},    {850, 390.48f}},
  {Ni100,     29,  {-60, 69.52f},     {180, 223.25f}},
  {TypeJ,     33,  {-210, -8.095f},   {1200, 69.553f}},
  {TypeK,     48,  {-270, -6.458f},   {1372, 54.886f}},
  {TypeB,    113,  {250, 0.291f},     {1820, 13.82f}},
  {TypeC,     51,  {0, 0.0f},         {2315, 37.07f}},
  {TypeD,     56,  {0, 0.0f},         {2315, 39.508f}},
  {TypeE,     42,  {-270, -9.835f},   {1000, 76.373f}},
  {TypeL,     26,  {-200, -8.15f},    {900, 53.1399f}},
  {TypeN,     55,  {-270, -4.345f},   {1300, 47.513f}},
  {TypeR,     51,  {-50, -0.226f},    {1768, 21.101f}},
  {TypeS,     49,  {-50, -0.236f},    {1768, 18.693f}},
  {TypeT,     42,  {-270, -6.258f},   {400, 20.866f}},
  {TypeU,     31,  {-200, -5.7f},     {600, 34.31f}},
  {SiliconK1, 22,  {-50, 518.0f},     {150, 2235.0f}},
  {SiliconK2, 24,  {-55, 490.0f},     {150, 2211.0f}},
  {SiliconK3, 27,  {-55, 500.0f},     {175, 2535.0f}},
  {SiliconK4, 36,  {-40, 359.0f},     {300, 2624.0f}},
  {SiliconK5, 22,  {-50, 1036.0f},    {150, 4470.0f}},
  {SiliconK6, 24,  {-55, 980.0f},     {150, 4280.0f}},
};

// Set 1: Pt, Ni and the thermocouples J and K.
const SetEntry kSet1Entries[] = {
  {0x0350, 1.0f, Pt100}, {0x0058, 0.1f, Pt100}, {0x034D, 1.0f, Ni100},
  {0x0031, 0.5f, Pt100}, {0x0032, 0.2f, Pt100}, {0x0333, 0.5f, Ni100},
  {0x0034, 0.2f, Ni100}, {0x0035, 0.1f, Ni100}, {0x03CA, 1.0f, TypeJ},
  {0x03CB, 1.0f, TypeK}, {0x0300, 1.0f, Linear},
};
const Curve kSet1Tables[] = {Linear, TypeJ, TypeK, Pt100, Ni100};
const uint16_t kSet1Offsets[] = {0x74, 0x8C, 0x15E, 0x28A, 0x3F8};

// Set 2: the other thermocouples.
const SetEntry kSet2Entries[] = {
  {0x0350, 1.0f, Pt100}, {0x0058, 0.1f, Pt100}, {0x03C2, 1.0f, TypeB},
  {0x03C3, 1.0f, TypeC}, {0x03C4, 1.0f, TypeD}, {0x03C5, 1.0f, TypeE},
  {0x03CC, 1.0f, TypeL}, {0x03CE, 1.0f, TypeN}, {0x03D2, 1.0f, TypeR},
  {0x03D3, 1.0f, TypeS}, {0x03D4, 1.0f, TypeT}, {0x03D5, 1.0f, TypeU},
  {0x0300, 1.0f, Linear},
};
const Curve kSet2Tables[] = {Linear, TypeB, TypeC, TypeD, TypeE, TypeL,
                             TypeN,  TypeR, TypeS, TypeT, TypeU, Pt100};
const uint16_t kSet2Offsets[] = {0x88,  0xA0,  0x352, 0x490, 0x5EC, 0x6F4,
                                 0x79C, 0x8F2, 0xA30, 0xB62, 0xC6A, 0xD30};

// Set 3: the silicon sensors; the factors cover the tolerance grades.
const SetEntry kSet3Entries[] = {
  {0x0350, 1.0f, Pt100},       {0x0058, 0.1f, Pt100},
  {0x0061, 1.0f, SiliconK1},   {0x0062, 0.985f, SiliconK1}, {0x0063, 1.015f, SiliconK1},
  {0x0064, 1.0f, SiliconK2},   {0x0065, 0.99f, SiliconK2},  {0x0066, 1.01f, SiliconK2},
  {0x0067, 1.0f, SiliconK3},   {0x0068, 0.99f, SiliconK3},  {0x0069, 1.01f, SiliconK3},
  {0x006A, 0.975f, SiliconK3}, {0x006B, 1.025f, SiliconK3},
  {0x006C, 1.0f, SiliconK4},   {0x006D, 0.975f, SiliconK4}, {0x006E, 1.025f, SiliconK4},
  {0x006F, 1.0f, SiliconK5},   {0x0070, 0.985f, SiliconK5}, {0x0071, 1.015f, SiliconK5},
  {0x0072, 1.0f, SiliconK6},   {0x0073, 0.99f, SiliconK6},  {0x0074, 1.01f, SiliconK6},
  {0x0075, 0.975f, SiliconK6}, {0x0076, 1.025f, SiliconK6},
  {0x0300, 1.0f, Linear},
};
const Curve kSet3Tables[] = {Linear, Pt100, SiliconK1, SiliconK2, SiliconK3,
                             SiliconK4, SiliconK5, SiliconK6};
const uint16_t kSet3Offsets[] = {0x100, 0x118, 0x286, 0x316, 0x3B2, 0x460, 0x544, 0x5D4};

const SetDefinition kSets[] = {
  {1, kSet1Entries, kSet1Tables, kSet1Offsets, 1204},
  {2, kSet2Entries, kSet2Tables, kSet2Offsets, 3744},
  {3, kSet3Entries, kSet3Tables, kSet3Offsets, 1648},
};
// clang-format on

// Temperatures are sampled this finely (1/8 °C, exact in binary) when the
// error of a segment is measured.
constexpr double kSampleStep = 0.125;

// The value stored for a whole-degree temperature: the fixed end points of the table,
// otherwise the reference curve rounded to single precision.
float StoredValue(const TableDefinition& def, int t) {
  if (t == def.first.celsius) return def.first.value;
  if (t == def.last.celsius) return def.last.value;
  return static_cast<float>(ReferenceValue(def.curve, t));
}

// Largest |T' - T| over [a, b], where T' is the temperature read back by
// interpolating between the stored values at a and b.
InterpolationError SegmentError(const TableDefinition& def, int a, int b, float va, float vb) {
  InterpolationError worst;
  const double span = static_cast<double>(vb) - static_cast<double>(va);
  const int steps = static_cast<int>((b - a) / kSampleStep);
  for (int i = 0; i <= steps; ++i) {
    const double t = a + i * kSampleStep;
    const double v = ReferenceValue(def.curve, t);
    const double back = a + (v - va) / span * (b - a);
    const double e = std::abs(back - t);
    if (e > worst.celsius) worst = {e, t};
  }
  return worst;
}

double SegmentError(const TableDefinition& def, int a, int b) {
  return SegmentError(def, a, b, StoredValue(def, a), StoredValue(def, b)).celsius;
}

// Breakpoints from the first to the last temperature, each segment as long
// as it can be without exceeding `limit` (at least one degree).
std::vector<int> GreedyBreakpoints(const TableDefinition& def, double limit) {
  const int end = def.last.celsius;
  std::vector<int> points{def.first.celsius};
  int a = def.first.celsius;
  while (a < end) {
    int b = a + 1;
    while (b < end && SegmentError(def, a, b + 1) <= limit) ++b;
    points.push_back(b);
    a = b;
  }
  return points;
}

// Minimax placement: the smallest error limit for which the greedy walk needs
// no more than the available segments (bisection), then the spare points, if
// any, split the worst segments.
std::vector<int> PlaceBreakpoints(const TableDefinition& def) {
  const auto segments = static_cast<size_t>(def.points - 1);
  if (segments == 1) return {def.first.celsius, def.last.celsius};
  double lo = 0.0, hi = SegmentError(def, def.first.celsius, def.last.celsius);
  for (int i = 0; i < 50; ++i) {
    const double mid = 0.5 * (lo + hi);
    (GreedyBreakpoints(def, mid).size() - 1 <= segments ? hi : lo) = mid;
  }
  std::vector<int> points = GreedyBreakpoints(def, hi);
  while (points.size() - 1 < segments) {
    size_t worst = 0;
    double worstError = -1.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (points[i + 1] - points[i] < 2) continue;
      const double e = SegmentError(def, points[i], points[i + 1]);
      if (e > worstError) worstError = e, worst = i;
    }
    points.insert(points.begin() + static_cast<long>(worst) + 1,
                  (points[worst] + points[worst + 1]) / 2);
  }
  return points;
}

void PutMarker(TByteWriter& w) {
  w.U16(0);
  w.F32(kMarkerValue);
}

}  // namespace

std::span<const TableDefinition> AllTables() { return kTables; }

const TableDefinition& TableFor(Curve curve) {
  for (const TableDefinition& t : kTables)
    if (t.curve == curve) return t;
  return kTables[0];
}

std::span<const SetDefinition> AllSets() { return kSets; }

const std::vector<Point>& TablePoints(Curve curve) {
  static std::map<Curve, std::vector<Point>> cache;
  auto it = cache.find(curve);
  if (it != cache.end()) return it->second;
  const TableDefinition& def = TableFor(curve);
  std::vector<Point> points;
  for (int t : PlaceBreakpoints(def))
    points.push_back({static_cast<int16_t>(t), StoredValue(def, t)});
  return cache.emplace(curve, std::move(points)).first->second;
}

InterpolationError TableError(Curve curve, std::span<const Point> points) {
  const TableDefinition& def = TableFor(curve);
  InterpolationError worst;
  if (curve == Linear) return worst;  // no curve to depart from
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const InterpolationError e = SegmentError(def, points[i].celsius, points[i + 1].celsius,
                                              points[i].value, points[i + 1].value);
    if (e.celsius > worst.celsius) worst = e;
  }
  return worst;
}

std::vector<uint8_t> BuildSetImage(const SetDefinition& set) {
  TByteWriter w(TByteOrder::LittleEndian);
  // Table offsets follow from the entry count and the point counts.
  std::map<Curve, uint32_t> offsets;
  uint32_t at = 6 + 10 * static_cast<uint32_t>(set.entries.size());
  for (size_t i = 0; i < set.tables.size(); ++i) {
    if (at != set.tableOffsets[i]) return {};
    offsets[set.tables[i]] = at;
    at += 6 * static_cast<uint32_t>(TableFor(set.tables[i]).points + 2);
  }

  for (char c : {'T', 'A', 'B', '\0'}) w.U8(static_cast<uint8_t>(c));
  w.U16(set.number);
  for (const SetEntry& e : set.entries) {
    w.U16(e.sensor);
    w.F32(e.factor);
    w.U32(kDeviceBase + offsets.at(e.table));
  }
  for (Curve c : set.tables) {
    PutMarker(w);
    for (const Point& p : TablePoints(c)) {
      w.U16(static_cast<uint16_t>(p.celsius));
      w.F32(p.value);
    }
    PutMarker(w);
  }
  while (w.Bytes().size() % 4 != 0) w.U8(0);
  if (w.Bytes().size() != set.size) return {};
  return w.Take();
}

}  // namespace sensorsets
