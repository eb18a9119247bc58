#pragma once
// Model data of the universal transmitter K38R72100: the 46-row sensor table
// that drives the whole window, the connection / compensation items per
// sensor class with the codes the device expects, the eight outputs with
// their error items and diagram labels, and the span rule. Plain logic the
// window, the transfers and the report sit on; nothing here touches a widget.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

// Sensor classes as the sensor table numbers them.
enum class TK72Class : uint8_t {
  Resistance = 0,  // resistance thermometers and the plain 0 ... 5 kOhm input
  Millivolt = 1,
  Potentiometer = 2,
  Thermocouple = 3,
};

inline constexpr int kK72SensorCount = 46;
inline constexpr int kK72OutputCount = 8;
// Sensor code of the plain resistance input (unit Ohm inside class 0).
inline constexpr uint8_t kK72ResistanceCode = 48;
// Compensation item of a thermocouple that takes the manual cold-junction
// temperature; connection item of a resistance thermometer on two wires.
inline constexpr int kK72ManualCompensation = 3;
inline constexpr int kK72TwoWire = 2;

// One row of the sensor table; the row index is the item index of the
// sensor list.
struct TK72Sensor {
  const char* NameDe;  // UTF-8
  const char* NameEn;
  const char* NameFr;
  uint8_t Code;  // sensor code in register 5100 (low byte)
  TK72Class Class;
  uint8_t SensorSet;  // sensor set the device needs (0: every set serves it)
  float Min;          // lowest range value, in the unit of the class
  float Max;          // highest range value
  float Span;         // smallest allowed end - start
  const char* Hint;   // long text of the hover hint, or nullptr

  // German for a language starting with "de", French for "fr", else English.
  QString Name(const QString& language) const;
};

std::span<const TK72Sensor> K72Sensors();
// Row of `code`, -1 when no row has it (the table is never indexed then).
int K72SensorIndexForCode(uint8_t code);
// The row at `index`, nullptr outside 0 ... 45.
const TK72Sensor* K72SensorAt(int index);

// Resource-string keys of the connection / compensation items of a class.
QStringList K72ConnectionKeys(TK72Class c);
// The code stored for item `item` of the class's list: millivolt inputs are
// always connected on two wires (2), the potentiometer on three (1); the
// other classes store the item index.
uint8_t K72ConnectionCode(TK72Class c, int item);
// The item a stored connection code selects: the code when it is a valid item
// of the class's list, else 0.
int K72ConnectionItem(TK72Class c, uint8_t code);

// Unit of the range values: "mV", "%", "Ohm" for code 48, else "°C".
QString K72RangeUnit(const TK72Sensor& s);

// Range limits of the spin edits: the start may go up to Max - Span, the end
// down to Min + Span.
struct TK72Limits {
  double StartMin, StartMax, EndMin, EndMax;
};
TK72Limits K72RangeLimits(const TK72Sensor& s);
// True when end - start reaches the sensor's span (exactly equal is valid).
bool K72SpanValid(const TK72Sensor& s, double start, double end);

// One output: its item text, the two error items, the diagram's tick labels,
// the extra zero label of a live-zero output, the readout unit and scale
// (percent of full scale times Scale gives the output value).
struct TK72Output {
  const char* Text;
  const char* ErrorHigh;
  const char* ErrorLow;
  const char* Low;
  const char* Middle;
  const char* High;
  const char* Zero;  // nullptr without live zero
  const char* Unit;
  double Scale;
  bool LiveZero() const { return Zero != nullptr; }
};
std::span<const TK72Output> K72Outputs();
// The output a stored code selects: the low four bits, nullptr for 8 ... 15.
const TK72Output* K72OutputForCode(uint8_t code);
