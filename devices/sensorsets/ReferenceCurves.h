#pragma once
// The published reference curves the sensor-set tables are computed from:
// input value (Ohm or mV, cold junction at 0 °C) as a function of the
// temperature in °C. Plain C++ so the generator and the tests share them.

#include <string_view>

namespace sensorsets {

// Every curve a table of the three sets follows.
enum class Curve {
  Linear,  // the straight line of the mV / Ohm / potentiometer inputs
  Pt100,   // IEC 60751, R0 = 100 Ohm
  Ni100,   // DIN 43760
  TypeB,   // IEC 60584-1 (ITS-90) ...
  TypeE,
  TypeJ,
  TypeK,
  TypeN,
  TypeR,
  TypeS,
  TypeT,
  TypeC,  // tungsten-rhenium W5Re/W26Re
  TypeD,  // tungsten-rhenium W3Re/W25Re
  TypeL,  // DIN 43710 Fe-CuNi
  TypeU,  // DIN 43710 Cu-CuNi
  SiliconK1,
  SiliconK2,
  SiliconK3,
  SiliconK4,
  SiliconK5,
  SiliconK6,
};

// Short name for reports ("Pt", "K", "K1", ...).
std::string_view CurveName(Curve curve);

// Value of the curve at `celsius`; the straight line has no physical value
// and gives 0. Outside a curve's published range the nearest sub-range's
// function is continued.
double ReferenceValue(Curve curve, double celsius);

// The quadratic model of a silicon sensor: R(T) = R25 (1 + a (T - 25) + b (T - 25)^2).
struct SiliconModel {
  double r25;
  double a;
  double b;
};
// The model of K1 ... K6 (see ReferenceCurves.cpp for how it is fitted).
SiliconModel SiliconCoefficients(Curve curve);

}  // namespace sensorsets
