#pragma once
// The three sensor sets of the universal transmitter as data: which sensors
// each set serves, which tables it carries in which order, and the building
// of the set's memory image (the bytes the device holds from 0x086000 on).
//
// Image layout, little-endian, floats IEEE-754 single:
//   0   "TAB\0"
//   4   u16 set number
//   6   entries of 10 bytes: u16 sensor identifier, f32 scale factor,
//       u32 device address of the table's start marker
//   ... tables: start marker (0, 1.0e37), points (i16 °C, f32 Ohm or mV) in
//       rising temperature, end marker (0, 1.0e37); the first start marker's
//       leading 0 also ends the entry list
//   end zero bytes up to a multiple of 4

#include <cstdint>
#include <span>
#include <vector>

#include "ReferenceCurves.h"

namespace sensorsets {

inline constexpr uint32_t kDeviceBase = 0x086000;  // where the image starts in device memory
inline constexpr float kMarkerValue = 1.0e37f;     // value of the start and end marker

struct Point {
  int16_t celsius;
  float value;
};

// A table: its curve, its point count and the end points it must carry.
struct TableDefinition {
  Curve curve;
  int points;
  Point first;
  Point last;
};

struct SetEntry {
  uint16_t sensor;
  float factor;
  Curve table;
};

struct SetDefinition {
  uint16_t number;
  std::span<const SetEntry> entries;
  std::span<const Curve> tables;           // in stored order
  std::span<const uint16_t> tableOffsets;  // where each table must start
  size_t size;
};

std::span<const TableDefinition> AllTables();
const TableDefinition& TableFor(Curve curve);
std::span<const SetDefinition> AllSets();

// The points of a table: the fixed end points, interior points on whole
// degrees placed so that the largest linear-interpolation error against the
// reference curve is as small as the point count allows. Computed once.
const std::vector<Point>& TablePoints(Curve curve);

// The largest error, in °C, of reading a temperature back from the table by
// linear interpolation, against the reference curve, and where it occurs.
struct InterpolationError {
  double celsius = 0.0;
  double at = 0.0;
};
InterpolationError TableError(Curve curve, std::span<const Point> points);

// The memory image of a set. Empty when the layout comes out different from
// the offsets or size the device expects (a programming error in the tables).
std::vector<uint8_t> BuildSetImage(const SetDefinition& set);

}  // namespace sensorsets
